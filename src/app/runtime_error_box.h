// The runtime error box of the window ("ERROR").
#pragma once

#include <QString>
#include <string>

class QObject;

namespace qz {

/// The box's text for a message (local code page): a heading line, an empty
/// line and the message.
QString RuntimeErrorText(const std::string& message);

/// Makes the process web session's runtime errors show the box (title "ERROR", error icon) on the
/// window thread of context, from any thread. context outlives the reports.
void InstallRuntimeErrorBox(QObject* context);

}  // namespace qz
