// Erasing a secret's bytes in a way the compiler may not drop as a dead store.
#pragma once

#include <cstddef>

namespace qz {

/// Overwrites the n bytes at p with zeros.
void EraseSecret(void* p, size_t n);

/// Overwrites every unit the string holds (its whole capacity, so that bytes
/// left behind a shorter text go too) with zeros and empties it. For
/// std::string and std::u16string alike.
template <typename Text>
void WipeText(Text* text) {
  text->resize(text->capacity());
  if (!text->empty()) EraseSecret(text->data(), text->size() * sizeof((*text)[0]));
  text->clear();
}

}  // namespace qz
