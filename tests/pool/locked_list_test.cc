// LockedList: one table of operations with the contents expected after each.
#include "pool/locked_list.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace qz {
namespace {

// Runs one list through a table of operations and compares its contents, count and emptiness with
// the row after each. The list carries its state from row to row, so the order of the rows
// matters. Contents are read by draining a copy that shares the list's nodes, and the last test
// checks that sharing on its own.
enum class Op { kPushBack, kPushFront, kPopFront, kPeekFront, kRemove, kRemoveAll };

struct Step {
  Op op;
  int32_t value;               // argument of push/remove
  // Compared only in the peek and pop rows; push and remove rows carry a value that is not read.
  bool result;                 // of peek/pop
  int32_t out;                 // of peek/pop
  std::vector<int32_t> after;  // contents, front first
};

std::vector<int32_t> Contents(LockedList list) {
  // Drains a copy: a copy shares the nodes, so refill it afterwards.
  std::vector<int32_t> values;
  int32_t value = 0;
  while (list.popFront(&value)) values.push_back(value);
  // Draining the copy emptied the caller's list too. Pushing the values to the back in the order
  // they came out restores it: 7, 2, 3 goes back as 7, 2, 3.
  for (int32_t v : values) list.pushBack(v);
  return values;
}

TEST(LockedListTest, OperationsInSequence) {
  const Step steps[] = {
      {Op::kPopFront, 0, false, 0, {}},
      {Op::kPeekFront, 0, false, 0, {}},
      {Op::kPushBack, 1, true, 0, {1}},
      {Op::kPushBack, 2, true, 0, {1, 2}},
      {Op::kPushBack, 3, true, 0, {1, 2, 3}},
      {Op::kPeekFront, 0, true, 1, {1, 2, 3}},
      {Op::kPopFront, 0, true, 1, {2, 3}},
      {Op::kPushFront, 7, true, 0, {7, 2, 3}},
      {Op::kPushBack, 2, true, 0, {7, 2, 3, 2}},
      {Op::kRemove, 9, true, 0, {7, 2, 3, 2}},  // absent: nothing changes
      {Op::kRemove, 2, true, 0, {7, 3, 2}},     // first match only
      {Op::kRemove, 2, true, 0, {7, 3}},
      {Op::kPushFront, -5, true, 0, {-5, 7, 3}},
      {Op::kRemoveAll, 0, true, 0, {}},
      {Op::kPushBack, 4, true, 0, {4}},  // usable again after remove-all
      {Op::kPopFront, 0, true, 4, {}},
  };
  LockedList list;
  int index = 0;
  for (const Step& step : steps) {
    SCOPED_TRACE("step " + std::to_string(index++));
    // Starts at a value no row expects, so the first two rows, on an empty list, pass only if the
    // failed call itself sets out to 0.
    int32_t out = 99;
    switch (step.op) {
      case Op::kPushBack:
        list.pushBack(step.value);
        break;
      case Op::kPushFront:
        list.pushFront(step.value);
        break;
      case Op::kPopFront:
        EXPECT_EQ(list.popFront(&out), step.result);
        EXPECT_EQ(out, step.out);
        break;
      case Op::kPeekFront:
        EXPECT_EQ(list.peekFront(&out), step.result);
        EXPECT_EQ(out, step.out);
        break;
      case Op::kRemove:
        list.remove(step.value);
        break;
      case Op::kRemoveAll:
        list.remove();
        break;
    }
    EXPECT_EQ(Contents(list), step.after);
    // Read after the drain and refill, so this also shows that the refill put every value back.
    EXPECT_EQ(list.count(), static_cast<int>(step.after.size()));
    EXPECT_EQ(list.isNotEmpty(), !step.after.empty());
  }
}

TEST(LockedListTest, CopySharesNodes) {
  LockedList list;
  list.pushBack(1);
  LockedList copy = list;
  copy.pushBack(2);
  EXPECT_EQ(list.count(), 2);
  int32_t out = 0;
  EXPECT_TRUE(list.popFront(&out));
  // The push through the copy made two nodes, and the pop through the original took the first, so
  // the copy counts one.
  EXPECT_EQ(copy.count(), 1);
}

}  // namespace
}  // namespace qz
