// The settings file qzalbum.conf: lines of key = value that give the defaults
// of command-line options. Reading checks the form and the keys; the values
// are checked by whoever applies them, with the line to blame.
#pragma once

#include <string>
#include <vector>

namespace qz {

struct Setting {
  std::string key;
  std::string value;
  int line = 0;
};

/// The settings file's path (UTF-8). Linux: $XDG_CONFIG_HOME/qzalbum/qzalbum.conf,
/// or ~/.config/qzalbum/qzalbum.conf when XDG_CONFIG_HOME is unset, empty or
/// relative; Windows: %APPDATA%\qzalbum\qzalbum.conf. Empty without a home.
/// One implementation per system (settings_path_*.cc).
std::string SettingsFilePath();

/// Parses the text of a settings file: blank lines, comments starting with
/// '#' or ';', and "key = value" lines (blanks around both trimmed), after a
/// UTF-8 byte order mark when the text starts with one. A value in quotes,
/// '...' or "...", loses them (blanks inside kept); a value that starts with
/// a quote and does not end with the same one is refused. Every key must be
/// one of known and appear once. On a fault returns false with *err
/// naming the line ("line 3: ...").
bool ParseSettings(const std::string& text, const std::vector<std::string>& known,
                   std::vector<Setting>* settings, std::string* err);

/// Reads and parses the file at path (UTF-8). A missing file is no settings (true)
/// unless mustExist (a file the user named);
/// an unreadable one, one that is no regular file (a FIFO, a device, a folder)
/// or one larger than 256 KiB is an error ("path: cannot read: ..."). Errors
/// of the text start with "path:line: ".
bool ReadSettingsFile(const std::string& path, const std::vector<std::string>& known,
                      std::vector<Setting>* settings, std::string* err, bool mustExist = false);

}  // namespace qz
