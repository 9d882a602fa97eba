// Ordered request headers with add-or-replace by case-insensitive name.
#include "web/header_list.h"

#include <cctype>

namespace qz {

bool SameNameNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

void HeaderList::set(std::string_view name, std::string_view value) {
  if (name.empty() || value.empty()) return;
  for (auto& pair : pairs_) {
    if (SameNameNoCase(pair.first, name)) {
      pair.second = std::string(value);
      return;
    }
  }
  pairs_.emplace_back(std::string(name), std::string(value));
}

bool HeaderList::has(std::string_view name) const {
  for (const auto& pair : pairs_) {
    if (SameNameNoCase(pair.first, name)) return true;
  }
  return false;
}

std::string HeaderList::get(std::string_view name) const {
  for (const auto& pair : pairs_) {
    if (SameNameNoCase(pair.first, name)) return pair.second;
  }
  return {};
}

}  // namespace qz
