// Fuzz target of TextBetween: the input is split into the two markers and
// the text. Whatever it returns is a piece of the text that the end marker
// follows there.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "bench/fuzz/fuzz_support.h"
#include "catalogue/album_list.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider input(data, size);
  const std::string startMarker = input.ConsumeRandomLengthString(16);
  const std::string endMarker = input.ConsumeRandomLengthString(16);
  const std::string text = input.ConsumeRemainingBytesAsString();

  const std::string between = qz::TextBetween(text, startMarker, endMarker);
  qz::fuzz::Require(between.empty() || between.size() < text.size(),
                    "the result is shorter than the text");
  if (!between.empty()) {
    qz::fuzz::Require(!endMarker.empty() && text.find(between + endMarker) != std::string::npos,
                      "the end marker follows the result in the text");
  }
  return 0;
}
