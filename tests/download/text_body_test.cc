// Photo answers that are text documents: told by their Content-Type or by
// their first bytes, whether those come at once or one byte at a time.
#include <gtest/gtest.h>

#include "download/text_body.h"

namespace qz {
namespace {

/// Why the body is no picture; empty when it may be one.
std::string Reason(const TextBody& text) {
  std::string reason;
  return text.notText(&reason) ? std::string() : reason;
}

std::string Whole(const std::string& body) {
  TextBody text;
  text.feed(body.data(), body.size());
  return Reason(text);
}

std::string ByteByByte(const std::string& body) {
  TextBody text;
  for (char c : body) text.feed(&c, 1);
  return Reason(text);
}

/// Why a body of this Content-Type is no picture; empty when it may be one.
std::string TypeReason(const char* type) {
  std::string reason;
  return PictureContentType(type, &reason) ? std::string() : reason;
}

TEST(TextBody, DocumentsByTheirStart) {
  const std::string jpeg("\xFF\xD8\xFF\xE0\0\x10JFIF", 10);
  const struct {
    std::string body;
    const char* kind;  // the word in the verdict; null: not a text document
  } cases[] = {
      {"<!DOCTYPE html><html><body>busy</body></html>", "HTML"},
      {"<html>", "HTML"},
      {"\xEF\xBB\xBF\r\n  <HTML lang=\"zh\">", "HTML"},
      {"<!-- error page -->", "HTML"},
      {"<body>", "HTML"},
      {"<p>", "HTML"},
      {"<?xml version=\"1.0\"?><Error><Code>NoSuchKey</Code></Error>", "XML"},
      {"<Error><Code>AccessDenied</Code></Error>", "XML"},
      {"{\"code\":-3000,\"message\":\"\"}", "JSON"},
      {"\n\t [ {\"a\":1}]", "JSON"},
      {"{ }", "JSON"},
      {"{\x01\x02binary", nullptr},
      {"[1,2]", nullptr},  // too like binary bytes to be told apart
      {"[\xFF", nullptr},
      {"ab(\x80", nullptr},
      {"_Callback({\"code\":-10000});", "JavaScript"},
      {"ptuiCB('7','0','','0','x', '')", "JavaScript"},
      {jpeg, nullptr},
      {"\x89PNG\r\n\x1A\n", nullptr},
      {"GIF89a", nullptr},
      {std::string("GIF89a(\x30", 8), nullptr},  // 12 328 pixels wide
      {"BM((", nullptr},
      {"plain bytes", nullptr},
      {"<svg xmlns=\"http://www.w3.org/2000/svg\"/>", nullptr},  // a picture, not a page
      {"<htmlish>", nullptr},
      {"<", nullptr},
      {"<ht", nullptr},
      {"\xEF\xBB<html>", nullptr},  // half a byte order mark: binary
      {"callback_name_that_is_long({", "JavaScript"},
      {"callback(", nullptr},
      {"abc", nullptr},
      {"   ", nullptr},
      {"", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    for (const std::string& verdict : {Whole(c.body), ByteByByte(c.body)}) {
      if (c.kind == nullptr) {
        EXPECT_EQ(verdict, "");
      } else {
        EXPECT_NE(verdict.find(c.kind), std::string::npos) << verdict;
      }
    }
  }
}

TEST(TextBody, TextContentTypes) {
  for (const char* type : {"text/html", "text/html; charset=utf-8", "TEXT/PLAIN", " text/xml ",
                           "application/json", "application/json;charset=UTF-8",
                           "application/javascript", "application/x-javascript",
                           "application/xml", "application/xhtml+xml", "application/problem+json"}) {
    EXPECT_NE(TypeReason(type), "") << type;
  }
  for (const char* type : {"", "image/jpeg", "image/png", "image/svg+xml",
                           "application/octet-stream", "video/mp4", "binary/octet-stream"}) {
    EXPECT_EQ(TypeReason(type), "") << type;
  }
  EXPECT_NE(TypeReason("text/html; charset=gbk").find("text/html"), std::string::npos);
}

}  // namespace
}  // namespace qz
