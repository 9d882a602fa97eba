// The runtime error box of the window ("ERROR").
#pragma once

#include <QString>
#include <string>

class QObject;

namespace qz {

/// The box's text for a message (local code page): a heading line, an empty
/// line and the message.
QString RuntimeErrorText(const std::string& message);

}  // namespace qz
