// Names and folders of saved photos, as the file system sees them.
#pragma once

#include <string>

namespace qz {

/// ToFileNamePart of title, checked again after the conversion to the file
/// system's encoding: an invalid double-byte sequence must not turn into a
/// separator there. Local code page in and out.
std::string SafeNamePart(const std::string& title);

/// prefix + stem + suffix (local code page) as one file name that every
/// system keeps as it is, so that a folder copied between systems holds the
/// same names: stem shortened at a character boundary (FitFileName) so that
/// the whole fits; trailing dots and spaces (which Windows drops) each
/// become "_"; a name Windows takes for a device (CON PRN AUX NUL CONIN$
/// CONOUT$, COM and LPT with one of 0-9 or a superscript 1-3, in any case of
/// ASCII letters, alone or before a dot; spaces before that dot do not
/// count) gets "_" after the device's letters: "nul.txt" is "nul_.txt",
/// "Con .x" is "Con_ .x".
std::string PortableFileName(const std::string& prefix, const std::string& stem,
                             const std::string& suffix);

/// The folder name of an album (local code page in and out): SafeNamePart
/// of its name, as PortableFileName makes it. A name that is empty, or
/// that the account folder's own files use (the archive and its journal,
/// log and shared memory, the lock, the failure list, in any case of ASCII
/// letters), gets a "_" before it; every other name stays as it is.
std::string AlbumFolderName(const std::string& albumName);

/// The folder name AlbumFolderName gave before it made names portable
/// (trailing dots and spaces, device names kept as they were).
std::string EarlierAlbumFolderName(const std::string& albumName);

/// The folder (local code page) of an album in accountFolder: the one
/// AlbumFolderName gives, unless the name the album had before
/// (EarlierAlbumFolderName) reaches a folder (IsFolderOnTheWay): the photos
/// an earlier run saved there, and the archive's rows of them, stay.
std::string AlbumFolderIn(const std::string& accountFolder, const std::string& albumName);

/// A local-code-page path as a file-system path (UTF-8, "/" separators;
/// the bytes of a path given as bytes, LocalToFileSystem).
std::string ToFileSystemPath(const std::string& localPath);

}  // namespace qz
