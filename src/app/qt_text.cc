// Texts across the window boundary, through UTF-8.
#include "app/qt_text.h"

#include <string.h>

#include "text/code_page.h"

namespace qz {

// Converts text between the local code page and QString with UTF-8 as the step between, passing
// explicit lengths rather than relying on a terminator.
QString ToQString(const std::string& local) {
  const std::string utf8 = LocalToUtf8(local);
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string ToLocalText(const QString& text) {
  const QByteArray utf8 = text.toUtf8();
  return Utf8ToLocal(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())));
}

std::string ToLocalSecret(const QString& text) {
  QByteArray utf8 = text.toUtf8();
  std::string local =
      Utf8ToLocal(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())));
  // Unlike a plain memset just before release, explicit_bzero is not optimised away. The returned
  // string still holds the secret.
  explicit_bzero(utf8.data(), static_cast<size_t>(utf8.size()));
  return local;
}

}  // namespace qz
