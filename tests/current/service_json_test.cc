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

// Every form the service writes a flag or a number in, and what is no flag.
TEST(ServiceJson, FlagsAndNumbersInEveryForm) {
  struct Case {
    const char* value;  // the member's JSON text; nullptr: absent
    int flag;           // JsonFlag with fallback false / true: -1 means "the fallback"
    bool unreadable;
    long long number;  // JsonNumber with fallback -7
  };
  const Case cases[] = {
      {"1", 1, false, 1},         {"0", 0, false, 0},          {"true", 1, false, 1},
      {"false", 0, false, 0},     {"\"1\"", 1, false, 1},      {"\"0\"", 0, false, 0},
      {"\"true\"", 1, false, -7}, {"\"FALSE\"", 0, false, -7}, {"2", 1, false, 2},
      {"1.0", 1, false, 1},       {"\" 12 \"", 1, false, 12},  {"\"12.0\"", 1, false, 12},
      {"null", -1, false, -7},    {nullptr, -1, false, -7},    {"\"\"", -1, false, -7},
      {"\"yes\"", -1, true, -7},  {"[1]", -1, true, -7},       {"{}", -1, true, -7},
      {"\"0x10\"", -1, true, -7}, {"\"1e3\"", -1, true, -7},
  };
  for (const Case& c : cases) {
    const std::string text =
        c.value == nullptr ? std::string("{}") : std::string("{\"k\":") + c.value + "}";
    JsonPtr root = ParseServiceAnswer(text, nullptr, nullptr);
    ASSERT_TRUE(root) << text;
    const bool whenFalse = JsonFlag(root.get(), "k", false);
    const bool whenTrue = JsonFlag(root.get(), "k", true);
    if (c.flag < 0) {
      EXPECT_FALSE(whenFalse) << text;
      EXPECT_TRUE(whenTrue) << text;
    } else {
      EXPECT_EQ(whenFalse, c.flag == 1) << text;
      EXPECT_EQ(whenTrue, c.flag == 1) << text;
    }
    EXPECT_EQ(JsonFlagUnreadable(root.get(), "k"), c.unreadable) << text;
    EXPECT_EQ(JsonNumber(root.get(), "k", -7), c.number) << text;
  }
}

TEST(ServiceJson, AddressesAndTextsOfEveryForm) {
  JsonPtr root = ParseServiceAnswer(
      R"({"a":"http:\\/\\/b1.photo.store.qq.com\\/psb?\\/x","b":"http:\/\/h\/p","n":12,"d":9.0,"f":2.5})",
      nullptr, nullptr);
  ASSERT_TRUE(root);
  EXPECT_EQ(JsonAddress(root.get(), "a"), "http://b1.photo.store.qq.com/psb?/x");
  EXPECT_EQ(JsonAddress(root.get(), "b"), "http://h/p");
  EXPECT_EQ(JsonText(root.get(), "n"), "12");
  EXPECT_EQ(JsonText(root.get(), "d"), "9");
  EXPECT_EQ(JsonText(root.get(), "f"), "2.5");
}

// The keys of entries that did not parse, read from the text: escapes as
// JSON reads them, numbers, and a string that never ends left out.
TEST(ServiceJson, KeysReadFromTheText) {
  const std::string text =
      R"([{"lloc":"a\/1","name":undefined},{"lloc" : 42},{"lloc":"一"},{"lloc":"x\q"},)"
      R"({"lloc":"cut)";
  EXPECT_EQ(JsonTextsInText(text, "lloc"),
            (std::vector<std::string>{"a/1", "42", "\xE4\xB8\x80", "xq"}));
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
