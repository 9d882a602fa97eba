// LockedList: a list of 32-bit values whose every operation holds a lock.
//
// The worker pool keeps its idle slots and its pending parameters in two of
// these. A copy shares the original's lock and nodes: both names then see
// one list, which lives until the last of them is gone.
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <optional>

namespace qz {

class LockedList {
 public:
  LockedList();
  /// A second handle on the same list (same lock, same nodes).
  LockedList(const LockedList& other) = default;
  LockedList& operator=(const LockedList& other) = default;
  ~LockedList() = default;

  /// True when the list holds at least one value.
  bool isNotEmpty() const;
  /// Number of values.
  int count() const;
  /// *out := 0, then the first value if any; false when the list is empty.
  bool peekFront(int32_t* out) const;
  /// Appends value at the end.
  void pushBack(int32_t value);
  /// *out := 0, then the first value, which leaves the list; false when empty.
  bool popFront(int32_t* out);
  /// Inserts value at the front.
  void pushFront(int32_t value);
  /// With a value: unlinks the first node holding it (nothing when none
  /// does). Without: empties the list.
  void remove(std::optional<int32_t> value = {});

 private:
  struct Shared {
    mutable std::mutex mutex;
    std::list<int32_t> values;  // guarded by mutex
  };
  std::shared_ptr<Shared> shared_;
};

}  // namespace qz
