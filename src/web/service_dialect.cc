// The dialect setting.
#include "web/service_dialect.h"

#include <atomic>
#include <cstdlib>

namespace qz {
namespace {

std::atomic<ServiceDialect> g_dialect{ServiceDialect::kClassic};

}  // namespace

bool ParseServiceDialect(const std::string& text, ServiceDialect* dialect) {
  if (text == "current") {
    *dialect = ServiceDialect::kCurrent;
  } else if (text == "classic") {
    *dialect = ServiceDialect::kClassic;
  } else {
    return false;
  }
  return true;
}

ServiceDialect CurrentServiceDialect() { return g_dialect.load(); }
void SetServiceDialect(ServiceDialect dialect) { g_dialect = dialect; }

bool ChooseServiceDialect(const std::string& argument, std::string* err) {
  std::string text = argument;
  if (text.empty()) {
    const char* value = std::getenv("QZALBUM_API");
    if (value != nullptr) text = value;
  }
  ServiceDialect dialect = ServiceDialect::kCurrent;
  if (!text.empty() && !ParseServiceDialect(text, &dialect)) {
    *err = "the service dialect is current or classic, not " + text;
    return false;
  }
  SetServiceDialect(dialect);
  return true;
}

}  // namespace qz
