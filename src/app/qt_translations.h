// The translations of Qt's own dialogs and buttons (folder chooser, message
// boxes) for the user's language.
#pragma once

namespace qz {

/// Loads Qt's translations for the system locale into the application, when
/// they are installed; the window works in English buttons without them.
void InstallQtTranslations();

}  // namespace qz
