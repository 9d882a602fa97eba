// Reading the dialect setting.
#include "web/service_dialect.h"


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

}  // namespace qz
