// Qt's own texts (stock buttons, the folder picker) in Chinese, like the
// rest of the window.
#pragma once

namespace qz {

/// Installs Qt's Simplified Chinese translations into the running
/// application. False when they are not installed (Debian
/// qt6-translations-l10n); the stock texts then stay English.
bool InstallChineseTranslations();

}  // namespace qz
