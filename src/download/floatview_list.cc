// cgi_floatview_photo_list_v2, a page at a time.
#include "download/floatview_list.h"

#include "catalogue/service_json.h"
#include "download/current_photo_list.h"

namespace qz {

void FloatviewList::readPage(const std::string& firstKey, long long expectedPhotos) {
  if (ended_) return;
  const std::string key = asked_.empty() ? firstKey : next_;
  // A key asked before would bring a page read before.
  if (key.empty() || !asked_.insert(key).second) {
    ended_ = true;
    return;
  }
  const int pages = static_cast<int>(asked_.size());
  if (pages > 1 && pages > ListPageBound(expectedPhotos, firstCount_)) {
    ended_ = true;
    whole_ = false;
    reason_ = "floatview list cut after " + std::to_string(pages - 1) + " pages";
    return;
  }
  ServiceAnswer answer = fetch_(key);
  if (!answer.ok) {
    ended_ = true;
    whole_ = false;
    reason_ = "floatview list: " + answer.reason;
    return;
  }
  json_object* data = JsonMember(answer.root.get(), "data");
  const int count = JsonArrayLength(data, "photos");
  if (pages == 1) firstCount_ = count;
  bool another = false;  // a key other than the one asked
  for (int i = 0; i < count; ++i) {
    json_object* entry = JsonArrayEntry(data, "photos", i);
    std::string picKey = JsonText(entry, "picKey");
    if (picKey.empty()) continue;
    std::string address = JsonAddress(entry, "raw");
    another = another || picKey != key;
    next_ = picKey;
    auto slot = raw_.try_emplace(std::move(picKey)).first;
    if (!address.empty()) slot->second = std::move(address);
  }
  if (!another || JsonFlag(data, "last", false)) ended_ = true;
}

const std::string* FloatviewList::find(const std::string& key) const {
  auto found = raw_.find(key);
  return found == raw_.end() ? nullptr : &found->second;
}

void FloatviewList::forget(const std::function<bool(const std::string& key)>& done) {
  for (auto it = raw_.begin(); it != raw_.end();) {
    it = done(it->first) ? raw_.erase(it) : std::next(it);
  }
}

}  // namespace qz
