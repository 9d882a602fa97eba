// The metadata file read back: every field of the shared form, null as not
// known, and the reasons a file is refused.
#include "gallery/album_record.h"

#include <gtest/gtest.h>

namespace qz {
namespace {

// Tests that feed metadata text to the album record parser and compare what comes out. This
// constant is the well-formed example, read field by field by the first test; the others use short
// texts of their own, broken in one way each, or a path that does not exist. A parse hands back
// true with the record filled, or false with the reason in the error string, so the tests look at
// both.
const char kRecord[] = R"({
  "format": 1, "account": "10001",
  "album": {"id": "s01", "name": "旅行风景", "description": "海边\n山上", "type": "公开",
            "created": "2015-06-01T12:30:00+08:00", "modified": null, "count": 3,
            "folder": "旅行风景", "later": {"unknown": true}},
  "photos": [
    {"n": 1, "file": "海边日落.JPG", "title": "海边日落", "description": "<b>", "key": "k1",
     "url": "http://x/1", "width": 1920, "height": 1080, "taken": "2015-05-30T08:00:00+08:00",
     "uploaded": null, "size": 123456, "video": false, "smaller": true, "failed": false,
     "reason": null},
    {"n": 2, "file": null, "title": "丢了", "width": null, "height": null, "video": false,
     "failed": true, "reason": "HTTP 404"},
    {"n": 3, "file": "片.MP4", "title": "", "video": true}
  ],
  "written": "2027-01-05T04:00:00Z"
})";

TEST(AlbumRecordTest, ReadsEveryFieldInOrder) {
  AlbumRecord r;
  std::string error;
  ASSERT_TRUE(ParseAlbumRecord(kRecord, &r, &error)) << error;
  EXPECT_EQ(r.account, "10001");
  EXPECT_EQ(r.id, "s01");
  EXPECT_EQ(r.name, "旅行风景");
  EXPECT_EQ(r.description, "海边\n山上");
  EXPECT_EQ(r.type, "公开");
  EXPECT_EQ(r.created, "2015-06-01T12:30:00+08:00");
  // The text gives null here; a string field turns null into an empty string, while the optional
  // width below becomes a value that is not set.
  EXPECT_EQ(r.modified, "");
  EXPECT_EQ(r.count, 3);
  EXPECT_EQ(r.folder, "旅行风景");
  ASSERT_EQ(r.photos.size(), 3u);
  const PagePhoto& first = r.photos[0];
  EXPECT_EQ(first.n, 1);
  EXPECT_EQ(first.file, "海边日落.JPG");
  EXPECT_EQ(first.description, "<b>");
  EXPECT_EQ(first.width, 1920);
  EXPECT_EQ(first.height, 1080);
  EXPECT_EQ(first.taken, "2015-05-30T08:00:00+08:00");
  EXPECT_TRUE(first.smaller);
  EXPECT_FALSE(first.failed);
  const PagePhoto& lost = r.photos[1];
  EXPECT_EQ(lost.file, "");
  EXPECT_FALSE(lost.width.has_value());
  EXPECT_TRUE(lost.failed);
  EXPECT_EQ(lost.reason, "HTTP 404");
  EXPECT_TRUE(r.photos[2].video);
  // The third photo leaves out most members, "failed" and "width" among them. It still parses, so
  // a missing member is no error; a member of the wrong type is one, as the next test shows.
  EXPECT_EQ(r.photos[2].n, 3);
}

TEST(AlbumRecordTest, RefusesWhatIsNoRecordOfThisForm) {
  // Reasons count photos from 1: in [{}, 7] the empty object passes as photo 1 and the 7 is
  // refused as "photo 2".
  struct Case {
    const char* text;
    const char* reason;
  } cases[] = {
      {"", "not JSON"},
      {"{\"format\": 1, ", "not JSON"},
      {"{\"format\": 1, \"album\": {}} x", "not JSON: text after the object"},
      {"[1]", "not a JSON object"},
      {"{\"format\": 2, \"album\": {}}", "not format 1"},
      {"{\"format\": \"1\", \"album\": {}}", "not format 1"},
      {"{\"format\": 1}", "\"album\" is not an object"},
      {"{\"format\": 1, \"album\": {\"count\": \"5\"}}", "album: \"count\" is not a whole number"},
      {"{\"format\": 1, \"album\": {}, \"photos\": {}}", "\"photos\" is not an array"},
      {"{\"format\": 1, \"album\": {}, \"photos\": [{}, 7]}", "photo 2: not an object"},
      {"{\"format\": 1, \"album\": {}, \"photos\": [{\"title\": 5}]}",
       "photo 1: \"title\" is not a text"},
      {"{\"format\": 1, \"album\": {}, \"photos\": [{\"video\": 1}]}",
       "photo 1: \"video\" is not true or false"},
  };
  for (const Case& c : cases) {
    AlbumRecord r;
    std::string error;
    EXPECT_FALSE(ParseAlbumRecord(c.text, &r, &error)) << c.text;
    // Only the start of the message is compared, so a parser's detail may follow the reason. A
    // message shorter than the reason fails too, since substr then gives the whole of it.
    EXPECT_EQ(error.substr(0, std::string(c.reason).size()), c.reason) << c.text << ": " << error;
  }
}

TEST(AlbumRecordTest, FileThatIsNoNameInTheFolderIsNotSaved) {
  // A name with a separator, or one that is a dot folder, would lead out of the album's folder or
  // to no file. The four backslashes are two in the JSON text and one in the name after parsing.
  for (const char* file : {"../../secret.JPG", "a/b.JPG", "a\\\\b.JPG", "..", "."}) {
    const std::string text = std::string(R"({"format": 1, "album": {}, "photos": [{"file": ")") +
                             file + "\"}]}";
    AlbumRecord r;
    std::string error;
    ASSERT_TRUE(ParseAlbumRecord(text, &r, &error)) << file << ": " << error;
    // The record as a whole is still accepted; just the file name is dropped, which leaves the
    // photo in the same state as one with a null file.
    EXPECT_EQ(r.photos.at(0).file, "") << file;
  }
}

TEST(AlbumRecordTest, MissingFileSaysWhy) {
  AlbumRecord r;
  std::string error;
  EXPECT_FALSE(ReadAlbumRecord("/nonexistent/相册信息.json", &r, &error));
  EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
}

}  // namespace
}  // namespace qz
