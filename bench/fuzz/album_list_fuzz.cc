// Fuzz target of ParseAlbumList: any answer parses (no fault, bounded time
// under -timeout), with one entry per "<priv>...</priv>" match, counted here
// without the regex engine.
#include <cstddef>
#include <cstdint>
#include <string>

#include "bench/fuzz/fuzz_support.h"
#include "catalogue/album_entry.h"
#include "text/code_page.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string answer(reinterpret_cast<const char*>(data), size);
  const std::vector<qz::AlbumEntry> entries = qz::ParseAlbumList(answer);
  const size_t privacyMatches =
      qz::fuzz::CountLazyPairs(qz::LocalToUtf8(answer), "<priv>", "</priv>");
  qz::fuzz::Require(entries.size() == privacyMatches, "one entry per privacy match");
  for (const qz::AlbumEntry& entry : entries) {
    qz::fuzz::Require(qz::LocalToUtf8(entry.privacy).find('\n') == std::string::npos,
                      "a privacy value is on one line");
    qz::AlbumTypeText(entry.privacy);
  }
  return 0;
}
