// Bodies that are not the photo: cut short without a length, two lengths,
// coded, empty, pictures cut before their end. None is saved as a photo;
// each is retried, then counted and listed. A coded body that is the photo
// is decoded; bytes after a JPEG's end marker are the camera's, and kept.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "tests/badinput/badinput_run.h"
#include "tests/badinput/raw_service.h"
#include "tests/support/canned_server.h"

namespace qz {
namespace {

#include "tests/badinput/coded_bodies.inc"

using testing::BadInputRun;
using testing::CannedAnswer;
using testing::CannedServer;
using testing::OkAnswer;
using testing::RawService;

const std::string kPng = std::string("\x89PNG\r\n\x1A\n", 8) + std::string("\0\0\0\x0DIHDR", 8) +
                         std::string(13, 'h') + "crc1" +
                         std::string("\0\0\0\0IEND\xAE\x42\x60\x82", 12);
const std::string kGif = std::string("GIF89a") + std::string(20, 'g') + ";";
// A 1 x 1 BMP of 24 bits: file header (58 bytes, pixels at 54), info header
// of 40 bytes, one pixel row padded to 4 bytes.
const std::string kBmp = std::string("BM\x3A\0\0\0\0\0\0\0\x36\0\0\0", 14) +
                         std::string("\x28\0\0\0\x01\0\0\0\x01\0\0\0\x01\0\x18\0", 16) +
                         std::string(24, '\0') + std::string("\xFF\0\0\0", 4);
// Any body may start with "BM": without a BMP's info header it is no BMP.
const std::string kBmLike = std::string("BM\xFF\xFF\xFF\x0F") + std::string(12, 'x');

// The first bytes of the video containers the service serves: an ISO
// "ftyp" box of brand isom (MP4) or qt (MOV), and an FLV header.
const std::string kMp4 = std::string("\0\0\0\x18" "ftypisom\0\0\x02\0isomiso2", 24) +
                         std::string("\0\0\0\x08" "free", 8);
const std::string kMov = std::string("\0\0\0\x14" "ftypqt  \0\0\0\0qt  ", 20) +
                         std::string("\0\0\0\x08" "wide", 8);
const std::string kFlv = std::string("FLV\x01\x05\0\0\0\x09\0\0\0\0", 13) + std::string(20, 'v');
const std::string kWebp = std::string("RIFF\x1C\0\0\0WEBPVP8 \x10\0\0\0", 20) + std::string(16, 'w');

struct Case {
  const char* title;
  std::string answer;
  std::string saved;  // the photo file expected; empty: none, the photo failed
  const char* suffix = ".JPG";  // of the file it is saved as
};

class DamagedBodies : public BadInputRun {
 protected:
  /// Serves each case's answer as the photo of that title in one album and
  /// downloads it: each photo is saved as its case says, or listed and tried
  /// twice, and nothing else is left in the folder. Returns the failure-list
  /// line of each photo that failed, by title.
  std::map<std::string, std::string> DownloadCases(const std::vector<Case>& cases) {
    std::map<std::string, std::string> lines;
    CannedServer photos;
    RawService lists;
    for (const Case& c : cases) photos.answer(std::string("/") + c.title, CannedAnswer{c.answer});
    EXPECT_TRUE(photos.start());
    lists.serveSelfRoute();
    lists.serveBytes("/10001/16", testing::RawAlbumList({{"a", "a1"}}));
    std::vector<std::pair<std::string, std::string>> listed;
    for (const Case& c : cases)
      listed.emplace_back(c.title, photos.address(std::string("/") + c.title));
    lists.serveBytes("/cgi-bin/common/cgi_view_album", testing::RawPhotoList(listed));
    EXPECT_TRUE(lists.start());
    ListAlbums(lists.hostPort());
    Download();

    ExpectCalmEnd();
    const std::string list = FailureList();
    for (const Case& c : cases) {
      SCOPED_TRACE(c.title);
      EXPECT_EQ(testing::ReadFile(SaveFolder() + "/10001/a/" + c.title + c.suffix), c.saved);
      const size_t line = list.find(std::string("\t") + c.title + "\t");
      EXPECT_EQ(line != std::string::npos, c.saved.empty()) << list;
      if (!c.saved.empty() || line == std::string::npos) continue;
      lines[c.title] = list.substr(line, list.find('\n', line) - line);
      EXPECT_EQ(photos.requests(std::string("/") + c.title), 2) << "a failed body is retried";
    }
    EXPECT_EQ(run_.failed,
              static_cast<int>(std::count_if(cases.begin(), cases.end(),
                                             [](const Case& c) { return c.saved.empty(); })));
    EXPECT_EQ(StrayFiles(), std::vector<std::string>{});
    return lines;
  }
};

TEST_F(DamagedBodies, OnlyWholePicturesAreSaved) {
  const std::string half = kWholeJpeg.substr(0, kWholeJpeg.size() / 2);
  const std::string trailer = kWholeJpeg + std::string(3000, 't');
  const std::vector<Case> cases = {
      {"http10-cut", "HTTP/1.0 200 OK\r\nContent-Type: image/jpeg\r\n\r\n" + half, ""},
      {"two-lengths",
       "HTTP/1.1 200 OK\r\nContent-Length: 20\r\nContent-Length: " +
           std::to_string(kWholeJpeg.size()) + "\r\nConnection: close\r\n\r\n" + kWholeJpeg,
       ""},
      {"no-content", "HTTP/1.1 204 No Content\r\nConnection: close\r\n\r\n", ""},
      {"empty", OkAnswer(""), ""},
      {"jpeg-cut", OkAnswer(half), ""},
      {"png-cut", OkAnswer(kPng.substr(0, kPng.size() - 6)), ""},
      {"gif-cut", OkAnswer(kGif.substr(0, kGif.size() - 1)), ""},
      {"webp-cut", OkAnswer(std::string("RIFF\x40\0\0\0WEBPVP8 ", 16) + std::string(20, 'w')), ""},
      {"gzip", OkAnswer(kGzipJpeg, "Content-Encoding: gzip\r\n"), kWholeJpeg},
      {"deflate", OkAnswer(kDeflateJpeg, "Content-Encoding: deflate\r\n"), kWholeJpeg},
      {"jpeg-trailer", OkAnswer(trailer), trailer},
      {"png", OkAnswer(kPng), kPng, ".PNG"},
      {"gif", OkAnswer(kGif), kGif, ".GIF"},
      {"webp", OkAnswer(kWebp), kWebp, ".WEBP"},
      {"bmp-cut", OkAnswer(kBmp.substr(0, kBmp.size() - 2)), ""},
      {"bmp", OkAnswer(kBmp), kBmp, ".BMP"},
      {"mp4", OkAnswer(kMp4), kMp4, ".MP4"},
      {"mov", OkAnswer(kMov), kMov, ".MOV"},
      {"flv", OkAnswer(kFlv), kFlv, ".FLV"},
      {"bm-but-no-bmp", OkAnswer(kBmLike), kBmLike},
      {"unknown-format", OkAnswer("plain bytes"), "plain bytes"},
  };
  DownloadCases(cases);
}

// A 200 answer of the given Content-Type (none when empty).
std::string TypedAnswer(const std::string& type, const std::string& body) {
  std::string head = "HTTP/1.1 200 OK\r\n";
  if (!type.empty()) head += "Content-Type: " + type + "\r\n";
  return head + "Content-Length: " + std::to_string(body.size()) +
         "\r\nConnection: close\r\n\r\n" + body;
}

// Pages and error texts answered with 200 in place of the photo, whatever
// their Content-Type says; a picture sent as text is no photo either.
TEST_F(DamagedBodies, TextAnswersAreListedNotSaved) {
  const std::string page = "<!DOCTYPE html>\n<html><body>系统繁忙</body></html>";
  const std::string binary = std::string("\x00\x01qzbin\x7F", 8) + std::string(200, 'b');
  const std::vector<Case> cases = {
      {"html", TypedAnswer("text/html; charset=utf-8", page), ""},
      {"html-as-jpeg", TypedAnswer("image/jpeg", page), ""},
      {"html-untyped", TypedAnswer("", "\r\n\r\n  <html>\n<head>"), ""},
      {"json-error", TypedAnswer("application/json", "{\"code\":-3000,\"message\":\"\"}"), ""},
      {"json-as-jpeg", TypedAnswer("image/jpeg", "{\"ret\":-1}"), ""},
      {"xml-error", TypedAnswer("application/octet-stream", "<?xml version=\"1.0\"?><Error/>"), ""},
      {"jpeg-as-text", TypedAnswer("text/plain", kWholeJpeg), ""},
      {"jpeg-untyped", TypedAnswer("", kWholeJpeg), kWholeJpeg},
      {"unknown-binary", TypedAnswer("application/octet-stream", binary), binary},
  };
  for (const auto& [title, line] : DownloadCases(cases))
    EXPECT_NE(line.find("not a picture"), std::string::npos) << title << ": " << line;
}

}  // namespace
}  // namespace qz
