// Answers with and without the JSONP wrapper, fields of either type, and
// damaged list entries that must not lose the rest of the page.
#include <gtest/gtest.h>

#include "catalogue/service_json.h"

namespace qz {
namespace {

TEST(ServiceJson, WrapperOrPlainObject) {
  for (const char* body :
       {"_Callback({\"code\":-3000,\"data\":{}});",
        "shine0_Callback(\n{\"code\":-3000,\"data\":{}}\n);", "{\"code\":-3000,\"data\":{}}"}) {
    JsonPtr root = ParseServiceAnswer(body, nullptr, nullptr);
    ASSERT_TRUE(root) << body;
    EXPECT_EQ(JsonNumber(root.get(), "code", 0), -3000) << body;
  }
  EXPECT_FALSE(ParseServiceAnswer("<html>403</html>", nullptr, nullptr));
  EXPECT_FALSE(ParseServiceAnswer("", "photoList", nullptr));
}

TEST(ServiceJson, FieldsOfEitherType) {
  JsonPtr root = ParseServiceAnswer(
      "{\"a\":\"12\",\"b\":12,\"c\":\"x\",\"d\":1.9,\"e\":null,\"f\":[1,2]}", nullptr, nullptr);
  ASSERT_TRUE(root);
  EXPECT_EQ(JsonNumber(root.get(), "a", -1), 12);
  EXPECT_EQ(JsonText(root.get(), "b"), "12");
  EXPECT_EQ(JsonNumber(root.get(), "c", -1), -1);
  EXPECT_EQ(JsonNumber(root.get(), "d", -1), 1);
  EXPECT_EQ(JsonText(root.get(), "e"), "");
  EXPECT_EQ(JsonNumber(root.get(), "missing", 7), 7);
  EXPECT_EQ(JsonArrayLength(root.get(), "f"), 2);
  EXPECT_EQ(JsonArrayLength(root.get(), "c"), 0);
}

TEST(ServiceJson, DamagedEntriesDropOnlyThemselves) {
  const std::string page =
      "_Callback({\"code\":0,\"data\":{\"totalInPage\":4,\"photoList\":["
      "undefined, {\"lloc\":\"1\",\"name\":\"a,]}\"},"
      "{\"lloc\":\"bad\",\"name\":undefined},"
      "{\"lloc\":\"2\",\"url\":\"http:\\/\\/h\\/p\"},, {\"lloc\":\"3\"} ],\"totalInAlbum\":9}});";
  int dropped = 0;
  JsonPtr root = ParseServiceAnswer(page, "photoList", &dropped);
  ASSERT_TRUE(root);
  json_object* data = JsonMember(root.get(), "data");
  ASSERT_EQ(JsonArrayLength(data, "photoList"), 3);
  EXPECT_EQ(JsonText(JsonArrayEntry(data, "photoList", 0), "name"), "a,]}");
  EXPECT_EQ(JsonText(JsonArrayEntry(data, "photoList", 1), "url"), "http://h/p");
  EXPECT_EQ(JsonText(JsonArrayEntry(data, "photoList", 2), "lloc"), "3");
  EXPECT_EQ(JsonNumber(data, "totalInAlbum", 0), 9);
  EXPECT_EQ(dropped, 2);
}

TEST(ServiceJson, ControlCharactersAndCutUtf8KeepTheEntry) {
  const std::string page =
      "{\"code\":0,\"data\":{\"photoList\":[{\"lloc\":\"1\",\"name\":\"a\x01\xE5\x9B\"},"
      "{\"lloc\":\"2\"}]}}";
  JsonPtr root = ParseServiceAnswer(page, "photoList", nullptr);
  ASSERT_TRUE(root);
  EXPECT_EQ(JsonArrayLength(JsonMember(root.get(), "data"), "photoList"), 2);
}

// Pages far larger than the parse's window, raw control characters on
// every side of its edges, in a whole page and in one with a damaged entry.
TEST(ServiceJson, LargePagesAcrossTheParseWindow) {
  for (bool damaged : {false, true}) {
    SCOPED_TRACE(damaged);
    std::string page = "shine0_Callback({\"code\":0,\"data\":{\"photoList\":[";
    const int entries = 3000;  // some 300 KiB
    for (int i = 0; i < entries; ++i) {
      if (i > 0) page += ",\x01\n";
      if (damaged && i == 1234) page += "undefined,";
      page += "{\"lloc\":\"" + std::to_string(i) + "\",\"name\":\"n\x02\x1F" +
              std::string(80, 'x') + "\"}";
    }
    page += "],\"totalInAlbum\":3000}});";
    int dropped = 0;
    JsonPtr root = ParseServiceAnswer(page, "photoList", &dropped);
    ASSERT_TRUE(root);
    json_object* data = JsonMember(root.get(), "data");
    ASSERT_EQ(JsonArrayLength(data, "photoList"), entries);
    EXPECT_EQ(dropped, damaged ? 1 : 0);
    for (int i : {0, 655, 1234, entries - 1}) {
      json_object* entry = JsonArrayEntry(data, "photoList", i);
      EXPECT_EQ(JsonText(entry, "lloc"), std::to_string(i));
      EXPECT_EQ(JsonText(entry, "name"), "n  " + std::string(80, 'x'));  // controls as blanks
    }
    EXPECT_EQ(JsonNumber(data, "totalInAlbum", 0), 3000);
  }
  // Text after the object, or an object cut, is no whole answer.
  EXPECT_FALSE(ParseServiceAnswer("{\"a\":1}x}", nullptr, nullptr));
  EXPECT_FALSE(ParseServiceAnswer("{\"a\":{\"b\":1}", nullptr, nullptr));
}

}  // namespace
}  // namespace qz
