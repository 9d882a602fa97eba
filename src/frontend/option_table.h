// The options and subcommands of qzalbum: one table for the window and the
// headless front end. A new option is one more row in option_table.cc.
#pragma once

#include "frontend/option_parser.h"

namespace qz {

/// Rows of the subcommand table; bit (1 << row) in OptionSpec::commands.
enum QzSubcommand : int {
  kWindowCommand = 0,  ///< no subcommand: the window
  kAlbumsCommand = 1,
  kDownloadCommand = 2,
  kPhotosCommand = 3,
};

inline constexpr unsigned kForWindow = 1u << kWindowCommand;
inline constexpr unsigned kForAlbums = 1u << kAlbumsCommand;
inline constexpr unsigned kForDownload = 1u << kDownloadCommand;
inline constexpr unsigned kForPhotos = 1u << kPhotosCommand;
inline constexpr unsigned kForHeadless = kForAlbums | kForDownload | kForPhotos;
inline constexpr unsigned kForAll = kForWindow | kForHeadless;

/// The command line of qzalbum, with the help of today's dialect (the
/// default).
const CommandLineSpec& QzalbumCommandLine();

/// The same rows as --help shows them for the classic dialect: --login
/// by password.
const CommandLineSpec& ClassicDialectCommandLine();

}  // namespace qz
