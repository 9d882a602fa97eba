// LockedList: every operation takes the list's one lock for its whole length.
#include "pool/locked_list.h"

#include <algorithm>

namespace qz {

LockedList::LockedList() : shared_(std::make_shared<Shared>()) {}

bool LockedList::isNotEmpty() const { return count() > 0; }

int LockedList::count() const {
  std::lock_guard<std::mutex> lock(shared_->mutex);
  return static_cast<int>(shared_->values.size());
}

bool LockedList::peekFront(int32_t* out) const {
  *out = 0;
  std::lock_guard<std::mutex> lock(shared_->mutex);
  if (shared_->values.empty()) return false;
  *out = shared_->values.front();
  return true;
}

void LockedList::pushBack(int32_t value) {
  std::lock_guard<std::mutex> lock(shared_->mutex);
  shared_->values.push_back(value);
}

bool LockedList::popFront(int32_t* out) {
  *out = 0;
  std::lock_guard<std::mutex> lock(shared_->mutex);
  if (shared_->values.empty()) return false;
  *out = shared_->values.front();
  shared_->values.pop_front();
  return true;
}

void LockedList::pushFront(int32_t value) {
  std::lock_guard<std::mutex> lock(shared_->mutex);
  shared_->values.push_front(value);
}

void LockedList::remove(std::optional<int32_t> value) {
  std::lock_guard<std::mutex> lock(shared_->mutex);
  auto& values = shared_->values;
  if (!value) {
    values.clear();
    return;
  }
  auto found = std::find(values.begin(), values.end(), *value);
  if (found != values.end()) values.erase(found);
}

}  // namespace qz
