// A small reader rather than a general INI library: the file holds a handful
// of flat keys, and every fault must name its line.
#include "frontend/settings_file.h"

#include <cstdlib>
#include <sstream>

#include "frontend/bounded_file.h"
#include "frontend/settings_text.h"

namespace qz {
namespace {

// A handful of keys; anything near this is no settings file.
constexpr size_t kSettingsFileBound = 256 * 1024;

std::string Trim(const std::string& s) {
  const char* blanks = " \t\r";
  size_t begin = s.find_first_not_of(blanks);
  if (begin == std::string::npos) return "";
  return s.substr(begin, s.find_last_not_of(blanks) - begin + 1);
}

bool Contains(const std::vector<std::string>& names, const std::string& name) {
  for (const std::string& n : names) {
    if (n == name) return true;
  }
  return false;
}

/// A value in matching quotes ('...' or "...") loses them; a value that
/// opens a quote it does not close is refused. Quotes elsewhere are kept.
bool Unquote(std::string* value, std::string* err) {
  if (value->empty() || (value->front() != '"' && value->front() != '\'')) return true;
  const char quote = value->front();
  if (value->size() < 2 || value->back() != quote) {
    *err = std::string("the quote ") + quote + " is not closed at the end of the value";
    return false;
  }
  *value = value->substr(1, value->size() - 2);
  return true;
}

std::string KnownList(const std::vector<std::string>& known) {
  std::string list;
  for (const std::string& k : known) list += (list.empty() ? "" : ", ") + k;
  return list;
}

}  // namespace

bool ParseSettings(const std::string& text, const std::vector<std::string>& known,
                   std::vector<Setting>* settings, std::string* err) {
  // Notepad starts a UTF-8 file with a byte order mark.
  const std::string bom = "\xEF\xBB\xBF";
  std::istringstream in(text.compare(0, bom.size(), bom) == 0 ? text.substr(bom.size()) : text);
  std::string raw;
  for (int number = 1; std::getline(in, raw); ++number) {
    const std::string line = Trim(raw);
    if (line.empty() || line[0] == '#' || line[0] == ';') continue;
    const std::string where = "line " + std::to_string(number) + ": ";
    size_t equals = line.find('=');
    if (equals == std::string::npos) {
      *err = where + "expected key = value, found \"" + line + "\"";
      return false;
    }
    Setting setting{Trim(line.substr(0, equals)), Trim(line.substr(equals + 1)), number};
    if (!Contains(known, setting.key)) {
      *err = where + "unknown key \"" + setting.key + "\" (known: " + KnownList(known) + ")";
      return false;
    }
    std::string quoteFault;
    if (!Unquote(&setting.value, &quoteFault)) {
      *err = where + setting.key + ": " + quoteFault;
      return false;
    }
    for (const Setting& earlier : *settings) {
      if (earlier.key == setting.key) {
        *err = where + "\"" + setting.key + "\" is already set on line " +
               std::to_string(earlier.line);
        return false;
      }
    }
    settings->push_back(std::move(setting));
  }
  return true;
}

bool ReadSettingsFile(const std::string& path, const std::vector<std::string>& known,
                      std::vector<Setting>* settings, std::string* err, bool mustExist) {
  std::string text, why;
  bool missing = false;
  if (!ReadRegularFile(path, kSettingsFileBound, &text, &why, &missing)) {
    if (missing && !mustExist) return true;
    *err = path + ": cannot read: " + why;
    return false;
  }
  if (!ParseSettings(SettingsTextAsUtf8(text), known, settings, err)) {
    // "line N: ..." becomes "path:N: ...", the form editors jump to.
    *err = path + ":" + err->substr(5);
    return false;
  }
  return true;
}

}  // namespace qz
