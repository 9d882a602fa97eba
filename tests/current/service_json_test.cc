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

}  // namespace
}  // namespace qz
