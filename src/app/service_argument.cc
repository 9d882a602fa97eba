// The --service setting of the window.
#include "app/service_argument.h"

#include <cstring>

#include "web/endpoints.h"

namespace qz {

// Reads the service setting from argv and applies it over the environment's. The scan runs to the
// end, so a later flag replaces an earlier value, even with an empty one.
std::string ServiceArgument(int argc, char** argv) {
  static constexpr char kFlag[] = "--service";
  static constexpr size_t kFlagLength = sizeof kFlag - 1;
  std::string value;
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    if (std::strcmp(arg, kFlag) == 0) {
      // ++i consumes the value, so it is not examined as a flag itself.
      value = i + 1 < argc ? argv[++i] : "";
    } else if (std::strncmp(arg, kFlag, kFlagLength) == 0 && arg[kFlagLength] == '=') {
      value = arg + kFlagLength + 1;
    }
  }
  return value;
}

void ApplyServiceSetting(int argc, char** argv) {
  LoadServiceFromEnvironment();
  const std::string service = ServiceArgument(argc, argv);
  // An empty value leaves the environment's setting in place.
  if (!service.empty()) SetServiceOverride(service);
}

}  // namespace qz
