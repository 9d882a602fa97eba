// Parsing of album lists: the five patterns, the row count, type texts and
// capture lists of unequal length.
#include <gtest/gtest.h>

#include "catalogue/album_entry.h"
#include "text/code_page.h"

namespace qz {
namespace {

std::string Album(const std::string& name, const std::string& priv, const std::string& desc,
                  const std::string& total, const std::string& id) {
  return "<album><name><![CDATA[" + name + " ]]></name><priv>" + priv + "</priv><desc><![CDATA[" +
         desc + " ]]></desc><total>" + total + "</total><id>" + id + "</id></album>\n";
}

TEST(ParseAlbumList, FieldsAndTypes) {
  std::string list = Album(LocalText("旅行"), "1", LocalText("去年夏天"), "007", "a1") +
                     Album("b", "3", "", "2", "a2");
  std::vector<AlbumEntry> entries = ParseAlbumList(list);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(LocalToUtf8(entries[0].name), "旅行");
  EXPECT_EQ(LocalToUtf8(entries[0].description), "去年夏天");
  EXPECT_EQ(entries[0].photoCount, "007");  // as sent, leading zeros kept
  EXPECT_EQ(entries[0].id, "a1");
  EXPECT_EQ(LocalToUtf8(AlbumTypeText(entries[0].privacy)), "公开");
  EXPECT_EQ(AlbumTypeText(entries[1].privacy), "");
  EXPECT_EQ(LocalToUtf8(AlbumTypeText("2")), "加密");
  EXPECT_EQ(LocalToUtf8(AlbumTypeText("4")), "好友");
  EXPECT_EQ(AlbumTypeText("1 "), "");
}

TEST(ParseAlbumList, UpperCaseTagsAndTheBlank) {
  std::string list =
      "<NAME><![CDATA[Up ]]></NAME><PRIV>1</PRIV>"
      "<name><![CDATA[NoBlank]]></name><priv>2</priv>";
  std::vector<AlbumEntry> entries = ParseAlbumList(list);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].name, "Up");
  // The second name lacks the blank before "]]>" and is not captured: its
  // row gets an empty cell instead of a value read past the list's end.
  EXPECT_EQ(entries[1].name, "");
  EXPECT_EQ(entries[1].privacy, "2");
}

TEST(ParseAlbumList, RowsFollowThePrivacyMatches) {
  EXPECT_TRUE(ParseAlbumList("<name><![CDATA[a ]]></name><id>1</id>").empty());
  EXPECT_TRUE(ParseAlbumList("").empty());
  // A description spanning lines matches nothing: later values shift, and
  // the last row has no description.
  std::string list = Album("a", "1", "line\nbreak", "1", "x") + Album("b", "1", "d", "1", "y");
  std::vector<AlbumEntry> entries = ParseAlbumList(list);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].description, "d");
  EXPECT_EQ(entries[1].description, "");
  EXPECT_EQ(entries[1].id, "y");
}

// The root tells an album list from another answer, in any letter case and
// with attributes; the albums inside are read the same under each root.
TEST(ParseAlbumList, RootsInAnyCaseAndWithAttributes) {
  struct Root {
    const char* open;
    bool root;
  };
  const std::vector<Root> roots = {
      {"<data>", true},           {"<DATA>", true},  {"<Data code=\"0\">", true},
      {"<data\ncode='0'>", true}, {"<data/>", true}, {"", false},
      {"<database>", false},      {"<dat>", false},  {"<html><body>", false},
  };
  const std::string albums =
      "<ALBUM><NAME><![CDATA[Up ]]></NAME><Priv>1</Priv><DESC><![CDATA[d ]]></DESC>"
      "<Total>3</Total><ID>a1</ID></ALBUM>\n" +
      Album("b", "2", "", "0", "a2");
  for (const Root& r : roots) {
    const std::string answer = "<?xml version=\"1.0\" encoding=\"GBK\"?>\n" + std::string(r.open) +
                               "\n" + albums + "</data>\n";
    EXPECT_EQ(HasAlbumListRoot(answer), r.root) << r.open;
    std::vector<AlbumEntry> entries = ParseAlbumList(answer);
    ASSERT_EQ(entries.size(), 2u) << r.open;
    EXPECT_EQ(entries[0].name, "Up") << r.open;
    EXPECT_EQ(entries[0].privacy, "1") << r.open;
    EXPECT_EQ(entries[0].description, "d") << r.open;
    EXPECT_EQ(entries[0].photoCount, "3") << r.open;
    EXPECT_EQ(entries[0].id, "a1") << r.open;
    EXPECT_EQ(entries[1].id, "a2") << r.open;
  }
  EXPECT_FALSE(HasAlbumListRoot("<data"));  // cut inside the start tag
}

}  // namespace
}  // namespace qz
