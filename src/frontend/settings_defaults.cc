// Each value from the file goes through the command-line parser, as
// "SUBCOMMAND --key=value" for a subcommand that takes the option, so that the
// file accepts exactly what the command line does.
#include "frontend/settings_defaults.h"

#include <vector>

#include "frontend/home_folder.h"
#include "frontend/thread_count_text.h"
#include "ui/engine_requests.h"
#include "frontend/settings_file.h"

namespace qz {
namespace {

/// The options a settings file may set, where the table has them.
constexpr const char* kSettable[] = {"out", "threads", "names", "api", "proxy", "cookies"};

/// Keys of the file that are no option's long name: "metadata = no" stands
/// for --no-metadata ("yes" for its absence), as a flag takes no value.
struct FlagKey {
  const char* key;
  const char* option;  // the flag that the value "no" gives
};
constexpr FlagKey kFlagKeys[] = {{"metadata", "no-metadata"}};

/// yes/no (also true/false, on/off, 1/0, in any case) as a bool; false when
/// value is none of them.
bool YesNo(std::string value, bool* yes) {
  for (char& c : value) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  for (const char* word : {"yes", "true", "on", "1"})
    if (value == word) return *yes = true;
  for (const char* word : {"no", "false", "off", "0"}) {
    if (value == word) {
      *yes = false;
      return true;
    }
  }
  return false;
}

/// The settable options whose values name files: "~" is the home folder there.
bool IsPathKey(const std::string& key) { return key == "out" || key == "cookies"; }

const OptionSpec* FindOption(const CommandLineSpec& grammar, const std::string& name) {
  for (const OptionSpec& option : grammar.options)
    if (name == option.longName) return &option;
  return nullptr;
}

bool IsDigits(const std::string& s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

/// Checks value as the command line would; false with *err when refused.
bool CheckValue(const CommandLineSpec& grammar, const OptionSpec& option, const std::string& value,
                std::string* err) {
  size_t row = 0;
  while ((option.commands & (1u << row)) == 0) ++row;
  const std::string assignment = std::string("--") + option.longName + "=" + value;
  std::vector<const char*> argv = {grammar.program};
  if (*grammar.subcommands[row].name != '\0') argv.push_back(grammar.subcommands[row].name);
  argv.push_back(assignment.c_str());
  ParsedCommandLine scratch;
  if (!ParseCommandLine(grammar, static_cast<int>(argv.size()), argv.data(), &scratch, err))
    return false;
  if (std::string(option.valueName) == "N" && !IsDigits(value)) {
    *err = std::string("--") + option.longName + " needs a number, not '" + value + "'";
    return false;
  }
  // The same bound the command line's --threads has.
  const int threads = IsDigits(value) ? ParseThreadCount(value) : 0;
  if (std::string(option.longName) == "threads" && (threads < 1 || threads > kThreadCountBound)) {
    *err = "--threads needs a number from 1 to " + std::to_string(kThreadCountBound);
    return false;
  }
  return true;
}

}  // namespace

bool ApplySettingsFile(const CommandLineSpec& grammar, const std::string& path,
                       ParsedCommandLine* parsed, std::string* err, bool mustExist) {
  if (path.empty()) return true;
  std::vector<std::string> known;
  for (const char* name : kSettable)
    if (FindOption(grammar, name) != nullptr) known.push_back(name);
  for (const FlagKey& flag : kFlagKeys)
    if (FindOption(grammar, flag.option) != nullptr) known.push_back(flag.key);
  std::vector<Setting> settings;
  if (!ReadSettingsFile(path, known, &settings, err, mustExist)) return false;
  std::string home;
  for (Setting& setting : settings) {
    const FlagKey* flag = nullptr;
    for (const FlagKey& candidate : kFlagKeys)
      if (setting.key == candidate.key) flag = &candidate;
    if (flag != nullptr) {
      bool yes = true;
      if (!YesNo(setting.value, &yes)) {
        *err = path + ":" + std::to_string(setting.line) + ": " + setting.key +
               ": needs yes or no, not '" + setting.value + "'";
        return false;
      }
      const OptionSpec& option = *FindOption(grammar, flag->option);
      const bool taken = (option.commands & (1u << parsed->subcommand)) != 0;
      if (taken && !yes && !parsed->has(flag->option)) {
        parsed->values[flag->option] = {};
        parsed->fromSettings.insert(flag->option);
      }
      continue;
    }
    if (IsPathKey(setting.key)) {
      if (home.empty()) home = HomeFolder();
      setting.value = ExpandHome(setting.value, home);
    }
    const OptionSpec& option = *FindOption(grammar, setting.key);
    std::string refused;
    if (!CheckValue(grammar, option, setting.value, &refused)) {
      *err = path + ":" + std::to_string(setting.line) + ": " + setting.key + ": " + refused;
      return false;
    }
    const bool taken = (option.commands & (1u << parsed->subcommand)) != 0;
    if (taken && !parsed->has(setting.key)) {
      parsed->values[setting.key] = {setting.value};
      parsed->fromSettings.insert(setting.key);
    }
  }
  return true;
}

bool ApplyChosenSettings(const CommandLineSpec& grammar, ParsedCommandLine* parsed,
                         std::string* err) {
  if (parsed->has("no-settings")) {
    if (!parsed->has("settings")) return true;
    *err = "--settings and --no-settings exclude each other";
    return false;
  }
  if (parsed->has("settings")) {
    const std::string path = parsed->value("settings");
    if (path.empty()) {
      *err = "--settings needs a file";
      return false;
    }
    return ApplySettingsFile(grammar, path, parsed, err, true);
  }
  return ApplySettingsFile(grammar, SettingsFilePath(), parsed, err);
}

}  // namespace qz
