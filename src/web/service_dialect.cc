// Reading the dialect setting.
#include "web/service_dialect.h"

#include <cstdlib>

#include "web/web_session.h"

namespace qz {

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

bool ChooseServiceDialect(WebSession& session, const std::string& argument, std::string* err) {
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
  session.setDialect(dialect);
  return true;
}

}  // namespace qz
