// An ordered list of request headers with add-or-replace by name.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qz {

/// Header pairs in the order first set. Names compare without ASCII case;
/// a pair never has an empty name or value.
class HeaderList {
 public:
  /// Replaces the value of the pair named name (any case), keeping its
  /// original name, or appends a new pair. Ignores an empty name or value.
  void set(std::string_view name, std::string_view value);
  /// True when a pair is named name (any case).
  bool has(std::string_view name) const;
  /// The value of the pair named name, empty when none.
  std::string get(std::string_view name) const;
  /// Every pair, in order.
  const std::vector<std::pair<std::string, std::string>>& pairs() const { return pairs_; }

 private:
  std::vector<std::pair<std::string, std::string>> pairs_;
};

/// ASCII case-insensitive equality.
bool SameNameNoCase(std::string_view a, std::string_view b);

}  // namespace qz
