// Fuzz target of ParsePhotoList: any answer parses (no fault, bounded time
// under -timeout); one address per origin_url match, counted here without the
// regex engine, and no more titles than modification times.
#include <cstddef>
#include <cstdint>
#include <string>

#include "bench/fuzz/fuzz_support.h"
#include "download/photo_list.h"
#include "text/code_page.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string answer(reinterpret_cast<const char*>(data), size);
  const qz::PhotoList list = qz::ParsePhotoList(answer);
  const std::string utf8 = qz::LocalToUtf8(answer);
  const size_t addressMatches =
      qz::fuzz::CountLazyPairs(utf8, "<origin_url><![CDATA[", " ]]></origin_url>");
  qz::fuzz::Require(list.addressCount == addressMatches, "one address per origin_url match");
  qz::fuzz::Require(list.titleCount <= qz::fuzz::CountCaseless(utf8, "<modifytime>"),
                    "each title has its own modification time");
  for (const qz::PhotoEntry& photo : list.photos) {
    qz::fuzz::Require(qz::LocalToUtf8(photo.address).find('\n') == std::string::npos,
                      "an address is on one line");
    qz::fuzz::Require(qz::LocalToUtf8(photo.title).find('\n') == std::string::npos,
                      "a title is on one line");
  }
  return 0;
}
