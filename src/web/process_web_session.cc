// ProcessWebSession.
#include "web/process_web_session.h"

namespace qz {

WebSession& ProcessWebSession() {
  static WebSession* const session = new WebSession();
  return *session;
}

}  // namespace qz
