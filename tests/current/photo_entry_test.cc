// The address taken from one photo-list entry: the largest picture, videos,
// and the backslashes some answers leave in addresses.
#include <gtest/gtest.h>

#include "catalogue/service_json.h"
#include "download/current_photo_list.h"

namespace qz {
namespace {

// A Case's address is what the photo is fetched from (or, when missing, the
// address listed beside the reason).
struct Case {
  const char* entry;
  const char* address;
  bool needsRaw;
  bool missing;
};

TEST(PhotoEntry, LargestPictureFirst) {
  const Case cases[] = {
      {R"({"raw":"R","raw_upload":1,"origin_url":"O","origin_upload":1,"url":"U","pre":"P"})", "R",
       false, false},
      {R"({"raw":"R","raw_upload":0,"origin_url":"O","origin_upload":1,"url":"U"})", "O", true,
       false},
      {R"({"origin":"O2","origin_upload":1,"url":"U"})", "O2", true, false},
      {R"({"origin_url":"O","origin_upload":0,"url":"U","pre":"P"})", "U", true, false},
      {R"({"pre":"P"})", "P", true, false},
      {R"({"raw":"R"})", "R", false, false},
      {R"({"raw":"http:\\\/\\\/b1.photo.store.qq.com\\\/psb?\\\/x","raw_upload":1})",
       "http://b1.photo.store.qq.com/psb?/x", false, false},
      {R"({"is_video":1,"url":"U","video_info":{"download_url":"V","video_url":"M3U8"}})", "V",
       false, false},
      {R"({"is_video":1,"url":"U","video_info":{"video_url":"M3U8"}})", "", false, true},
      {R"({"name":"nothing"})", "", true, true},
      // Flags in the service's other forms.
      {R"({"is_video":true,"url":"U","video_info":{"download_url":"V"}})", "V", false, false},
      {R"({"is_video":"1","url":"U","video_info":{"download_url":"V"}})", "V", false, false},
      {R"({"is_video":false,"raw":"R","raw_upload":true})", "R", false, false},
      {R"({"is_video":"0","raw":"R","raw_upload":"1"})", "R", false, false},
      {R"({"raw":"R","raw_upload":false,"origin":"O","origin_upload":"1","url":"U"})", "O", true,
       false},
      {R"({"raw":"R","raw_upload":"0","origin_url":"O","origin_upload":false,"url":"U"})", "U",
       true, false},
      // A flag that cannot be read: whether it is a video is unknown.
      {R"({"is_video":"maybe","url":"U"})", "U", false, true},
      {R"({"raw":{"x":1},"url":"U"})", "U", true, false},
  };
  for (const Case& c : cases) {
    JsonPtr entry = ParseServiceAnswer(c.entry, nullptr, nullptr);
    ASSERT_TRUE(entry) << c.entry;
    CurrentPhoto photo = PhotoOfEntry(entry.get());
    EXPECT_EQ(photo.address, c.address) << c.entry;
    EXPECT_EQ(photo.needsRaw, c.needsRaw) << c.entry;
    EXPECT_EQ(!photo.missing.empty(), c.missing) << c.entry;
  }
}

// A title that is no text reads as none, which names the photo at random.
TEST(PhotoEntry, TitleThatIsNoTextIsEmpty) {
  const std::pair<const char*, const char*> cases[] = {
      {R"({"name":"IMG 1","raw":"R"})", "IMG 1"}, {R"({"name":12,"raw":"R"})", "12"},
      {R"({"name":"","raw":"R"})", ""},           {R"({"name":null,"raw":"R"})", ""},
      {R"({"name":["a"],"raw":"R"})", ""},        {R"({"name":{"a":1},"raw":"R"})", ""},
      {R"({"name":true,"raw":"R"})", ""},         {R"({"raw":"R"})", ""},
  };
  for (const auto& [entry, title] : cases) {
    JsonPtr parsed = ParseServiceAnswer(entry, nullptr, nullptr);
    ASSERT_TRUE(parsed) << entry;
    EXPECT_EQ(PhotoOfEntry(parsed.get()).title, title) << entry;
  }
}

}  // namespace
}  // namespace qz
