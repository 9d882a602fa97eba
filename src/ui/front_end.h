// Transitional: the login still reads the QQ number and password from the
// front end's fields, until it takes a request of its own. Everything else
// goes out through EngineEvents.
#pragma once

#include <string>

#include "ui/engine_events.h"

namespace qz {

/// The login's fields of the main window.
enum ControlId : int {
  kLoginNumberEdit = 1004,
  kPasswordEdit = 1005,
};

class MainWindowOps : public EngineEvents {
 public:
  /// Current text of a login field (local code page); empty for another id.
  virtual std::string editText(int id) = 0;
};

/// Installs the front end the login talks to. Call before any login runs;
/// it must outlive every thread that uses it.
void InstallFrontEnd(MainWindowOps* window);
MainWindowOps& Window();

}  // namespace qz
