// The floatview list of one album (cgi_floatview_photo_list_v2), read a
// page at a time while the album's photo list is read, so that only the
// photos of about one page wait for their raw address.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <unordered_map>

#include "catalogue/service_list_request.h"

namespace qz {

/// The pages of one floatview list: each asked from a picKey (the first
/// from the key the caller names, the others from the last key of the page
/// before), holding the raw addresses named and not yet taken.
class FloatviewList {
 public:
  /// Answers the page from picKey, as the service does (code 0 with
  /// data.photos, or the failure).
  using Fetch = std::function<ServiceAnswer(const std::string& picKey)>;
  explicit FloatviewList(Fetch fetch) : fetch_(std::move(fetch)) {}

  /// Reads one more page, from firstKey when none was read yet. The list
  /// ends with a page marked last, a page that names no key but the one
  /// asked, a key asked before, a failed page (not whole), or when its pages
  /// pass ListPageBound(expectedPhotos, the first page's size) (not whole).
  /// Nothing is asked once it ended.
  void readPage(const std::string& firstKey, long long expectedPhotos);

  bool ended() const { return ended_; }
  /// False when the list failed or was cut: what it did not name is unknown.
  bool whole() const { return whole_; }
  /// Why not whole.
  const std::string& reason() const { return reason_; }
  int pagesRead() const { return static_cast<int>(asked_.size()); }

  /// The raw address the pages named for key (empty: named without one),
  /// or null when no page kept names it.
  const std::string* find(const std::string& key) const;
  /// Drops the addresses of the keys done says are no longer wanted.
  void forget(const std::function<bool(const std::string& key)>& done);
  /// Addresses held.
  size_t kept() const { return raw_.size(); }

 private:
  Fetch fetch_;
  std::unordered_map<std::string, std::string> raw_;  // by picKey, not yet forgotten
  std::set<std::string> asked_;                        // one per page
  std::string next_;                                   // the key of the next page
  int bound_ = 0;                                      // 0: no page read yet
  int firstCount_ = 0;
  bool ended_ = false;
  bool whole_ = true;
  std::string reason_;
};

}  // namespace qz
