// Desktop services for benchmarks: message boxes answered without showing.
#pragma once

#include "app/desktop_services.h"

namespace qz {

class SilentDesktop final : public DesktopServices {
 public:
  void showMessage(const QString&, const QString&, MessageIcon) override {}
  bool askYesNo(const QString&, const QString&) override { return false; }
  QString chooseFolder(QWidget*, const QString&) override { return QString(); }
  void openAddress(const QString&) override {}
  void endProcess(int) override {}
};

}  // namespace qz
