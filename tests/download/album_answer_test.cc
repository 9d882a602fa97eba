// Locked albums: which ones a run may ask for, what their list requests
// add (against Python's hashlib and urllib.parse.quote), and the notes.
#include "download/album_answer.h"

#include <gtest/gtest.h>

#include "text/code_page.h"

namespace qz {
namespace {

CurrentAlbum Album(const std::string& priv, bool allowAccess, const std::string& question = "") {
  CurrentAlbum album;
  album.id = "V1id";
  album.name = "锁住的相册";
  album.priv = priv;
  album.allowAccess = allowAccess;
  album.question = question;
  return album;
}

TEST(AlbumAnswers, WhichAlbumsARunMayAskFor) {
  struct Case {
    const char* what;
    std::string priv;
    bool allowAccess, answered, refused;
    const char* reasonPart;
  } cases[] = {
      {"public", "1", true, false, false, ""},
      {"the owner's password album", "2", true, false, false, ""},
      {"friends only, not a friend", "4", false, false, true, "no access"},
      {"friends only, an answer given anyway", "4", false, true, true, "no access"},
      {"password, none given", "2", false, false, true, "--answer V1id=PASSWORD"},
      {"question, none given", "5", false, false, true, "--answer V1id=ANSWER"},
      {"password given", "2", false, true, false, ""},
      {"answer given", "5", false, true, false, ""},
  };
  for (const Case& c : cases) {
    AlbumAnswers answers;
    if (c.answered) answers.set({{"V1id", LocalText("芝麻开门")}});
    std::string status;
    const std::string reason = LockedAlbumRefusal(Album(c.priv, c.allowAccess), answers, &status);
    EXPECT_EQ(!reason.empty(), c.refused) << c.what;
    EXPECT_NE(reason.find(c.reasonPart), std::string::npos) << c.what << ": " << reason;
    // Only an album left without its answer is a note of the completion
    // message; it says how to give one.
    const bool noted = c.refused && c.priv != "4";
    ASSERT_EQ(answers.notes().size(), noted ? 1u : 0u) << c.what;
    if (noted) {
      EXPECT_NE(answers.notes()[0].find("--answer V1id="), std::string::npos);
    }
  }
}

TEST(AlbumAnswers, QueryCarriesTheQuestionAndTheDigestOfTheAnswer) {
  AlbumAnswers answers;
  answers.set({{"V1id", LocalText("小明")}, {"V1pw", LocalText("芝麻开门")}});
  // urllib.parse.quote(q, safe="~") and hashlib.md5(a.encode()).hexdigest().
  EXPECT_EQ(answers.query(Album("5", false, "我的小名是？ a+b=c&d~")),
            "&question=%E6%88%91%E7%9A%84%E5%B0%8F%E5%90%8D%E6%98%AF%EF%BC%9F%20a%2Bb%3Dc%26d~"
            "&answer=4cf350692a4a3bb54d13daacfe8c683b");
  CurrentAlbum password = Album("2", false);
  password.id = "V1pw";
  EXPECT_EQ(answers.query(password), "&question=&answer=4d3c272b7251e0787814cb5e8b20c421");
  // Nothing for an album that is not locked by an answer, or has none.
  EXPECT_EQ(answers.query(Album("1", true)), "");
  CurrentAlbum other = Album("2", false);
  other.id = "V1other";
  EXPECT_EQ(answers.query(other), "");
  // A run's end forgets them.
  answers.clear();
  EXPECT_EQ(answers.query(password), "");
}

TEST(AlbumAnswers, WrongAnswerNamesTheAlbumAndKeepsTheAnswerOut) {
  AlbumAnswers answers;
  answers.set({{"V1id", LocalText("我猜的答案")}});
  const std::string reason = WrongAnswerReason(Album("5", false, "问题"), answers);
  EXPECT_NE(reason.find("wrong password or answer"), std::string::npos) << reason;
  EXPECT_NE(reason.find("V1id"), std::string::npos) << reason;
  ASSERT_EQ(answers.notes().size(), 1u);
  EXPECT_EQ(answers.notes()[0], "相册 [ 锁住的相册 ] 的答案不对 (code -10805).");
  for (const std::string& text : {reason, answers.notes()[0]}) {
    EXPECT_EQ(text.find("我猜的答案"), std::string::npos);
    EXPECT_EQ(text.find("3d1dbfdd4dc3dd9d7489fec48131d78e"), std::string::npos);
  }
}

}  // namespace
}  // namespace qz
