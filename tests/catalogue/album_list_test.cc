// Album list retrieval end to end: against the substitute service, and
// against small servers that answer the route oddly.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <thread>

#include "sim/sim_server.h"
#include "tests/support/http_test_server.h"
#include "tests/support/recording_front_end.h"
#include "text/code_page.h"

namespace qz {
namespace {

using testing::ClassicEngine;
using testing::HttpTestServer;
using testing::kFriendNumberField;
using testing::RecordingFrontEnd;

void WaitForRetrieval(Engine& engine) {
  for (int i = 0; i < 10000 && engine.albumListRunning(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_FALSE(engine.albumListRunning());
}

class AlbumListAgainstSim : public ::testing::Test {
 protected:
  void SetUp() override {
    SimOptions options;
    options.corpus = SampleCorpus();
    sim_ = std::make_unique<SimServer>(options);
    ASSERT_TRUE(sim_->start());
    ui_.emplace(ClassicEngine(sim_->hostPort()));
  }

  std::unique_ptr<SimServer> sim_;
  std::optional<RecordingFrontEnd> ui_;  // after the service: gone before it
};

TEST_F(AlbumListAgainstSim, FillsTheTableFromRouteAndAlbumList) {
  ui_->window.setEditText(kFriendNumberField, "10001");
  ui_->table.add({"stale row", "", "", "", "", {}});
  ui_->engine.requestAlbumList(ui_->albumListRequest());
  WaitForRetrieval(ui_->engine);

  // Without a login the friends-only album is not listed.
  std::vector<const SimAlbum*> expected;
  const SimCorpus corpus = SampleCorpus();
  for (const SimAlbum& album : corpus.accounts[0].albums)
    if (album.priv != "4") expected.push_back(&album);
  ASSERT_EQ(ui_->table.rowCount(), static_cast<int>(expected.size()));
  for (size_t i = 0; i < expected.size(); ++i) {
    int row = static_cast<int>(i);
    EXPECT_EQ(ui_->table.cell(row, 0), expected[i]->name);
    EXPECT_EQ(ui_->table.cell(row, 1), expected[i]->priv == "1"   ? "公开"
                                      : expected[i]->priv == "2" ? "加密"
                                                                 : "");
    EXPECT_EQ(ui_->table.cell(row, 2), expected[i]->desc);
    EXPECT_EQ(ui_->table.cell(row, 3), std::to_string(expected[i]->photos.size()));
    EXPECT_EQ(ui_->table.cell(row, 4), expected[i]->id);
  }
  // Each row's photos are listed from the host the route named.
  for (int row = 0; row < ui_->table.rowCount(); ++row)
    EXPECT_EQ(ui_->table.facts(row).listBase, "http://" + sim_->hostPort() + "/");
  EXPECT_EQ(ui_->window.statusHistory(kStatusActivity),
            (std::vector<std::string>{"正在获取QQ相册列表中,请稍等......",
                                      "获取QQ相册完毕,等待操作......"}));

  std::string albumList = "http://" + sim_->hostPort() + "/10001/16";
  bool sawAlbumList = false;
  for (const SimRequest& r : sim_->requests()) {
    if (r.target == "/10001/16") {
      sawAlbumList = true;
      EXPECT_EQ(r.referer, albumList);
    }
  }
  EXPECT_TRUE(sawAlbumList);
  EXPECT_EQ(sim_->requests().front().target, "/GetRoute?UIN=10001");
}

TEST_F(AlbumListAgainstSim, EmptyNumberShowsTheMessageAndKeepsTheRows) {
  ui_->table.add({"kept", "", "", "", "", {}});
  ui_->engine.requestAlbumList(ui_->albumListRequest());
  EXPECT_FALSE(ui_->engine.albumListRunning());
  EXPECT_EQ(ui_->window.messages(), std::vector<std::string>{"信息|请输入您要查看的QQ号码."});
  EXPECT_EQ(ui_->table.rowCount(), 1);
  EXPECT_TRUE(sim_->requests().empty());
}

/// A route server whose answer the test chooses; counts route requests.
class RouteServer {
 public:
  RouteServer(std::string answer, int delayMs) {
    http_.server().Get("/GetRoute",
                       [this, answer, delayMs](const httplib::Request&, httplib::Response& res) {
                         ++routes_;
                         std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
                         res.set_content(answer, "text/plain");
                       });
    http_.start();
  }
  std::string hostPort() const { return http_.hostPort(); }
  int routes() const { return routes_; }

 private:
  std::atomic<int> routes_{0};
  HttpTestServer http_;  // last: stopped before routes_ goes
};

TEST(AlbumListOddRoutes, RouteWithoutEndMarkerGivesNoRows) {
  RouteServer route("<p>127.0.0.1:1<nu>x</nu>", 0);
  RecordingFrontEnd ui(ClassicEngine(route.hostPort()));
  ui.window.setEditText(kFriendNumberField, "10001");
  ui.table.add({"old", "", "", "", "", {}});
  const AlbumListResult result = ui.listAlbums();
  EXPECT_EQ(ui.table.rowCount(), 0);
  EXPECT_EQ(result.error.kind, ListErrorKind::kIncomplete);
  EXPECT_EQ(result.error.text, "the storage route answer names no album-list host");
  EXPECT_EQ(ui.window.lastStatus(kStatusActivity), "获取QQ相册完毕,等待操作......");
}

/// Routes to itself and answers the album list the test chooses.
class AlbumListServer {
 public:
  explicit AlbumListServer(std::string albumList) {
    http_.server().Get("/GetRoute", [this](const httplib::Request&, httplib::Response& res) {
      res.set_content(
          "<data><p>" + http_.hostPort() + "</p><nu>" + http_.hostPort() + "</nu></data>",
          "text/xml");
    });
    http_.server().Get("/10001/16", [albumList](const httplib::Request&, httplib::Response& res) {
      res.set_content(albumList, "text/xml");
    });
    http_.start();
  }
  std::string hostPort() const { return http_.hostPort(); }

 private:
  HttpTestServer http_;
};

// The root of the album list in any letter case, with attributes or none:
// the albums are shown; an answer without the root is no album list.
TEST(AlbumListRoots, RootInAnyCaseShowsTheAlbums) {
  struct Case {
    const char* open;
    const char* close;
    bool shown;
  };
  const std::vector<Case> cases = {
      {"<data>", "</data>", true},
      {"<DATA>", "</DATA>", true},
      {"<Data code=\"0\">", "</Data>", true},
      {"", "", false},
  };
  const std::string albums =
      "<album><name><![CDATA[a ]]></name><priv>1</priv><desc><![CDATA[ ]]></desc>"
      "<total>2</total><id>x1</id></album>\n"
      "<ALBUM><NAME><![CDATA[B ]]></NAME><PRIV>2</PRIV><DESC><![CDATA[d ]]></DESC>"
      "<TOTAL>5</TOTAL><ID>x2</ID></ALBUM>\n";
  for (const Case& c : cases) {
    AlbumListServer server("<?xml version=\"1.0\" encoding=\"GBK\"?>\n" + std::string(c.open) +
                           "\n" + albums + c.close + "\n");
    RecordingFrontEnd ui(ClassicEngine(server.hostPort()));
    ui.window.setEditText(kFriendNumberField, "10001");
    const AlbumListResult result = ui.listAlbums();
    if (!c.shown) {
      EXPECT_EQ(ui.table.rowCount(), 0) << "no root";
      EXPECT_EQ(result.error.text, "the album list answer is no album list");
      EXPECT_EQ(ui.window.messages(),
                std::vector<std::string>{"信息|相册列表没有完整获取,请稍后重试."});
      continue;
    }
    EXPECT_TRUE(result.ok()) << c.open << ": " << result.error.text;
    ASSERT_EQ(ui.table.rowCount(), 2) << c.open;
    EXPECT_EQ(ui.table.cell(0, 0), "a") << c.open;
    EXPECT_EQ(ui.table.cell(0, 1), "公开") << c.open;
    EXPECT_EQ(ui.table.cell(1, 0), "B") << c.open;
    EXPECT_EQ(ui.table.cell(1, 1), "加密") << c.open;
    EXPECT_EQ(ui.table.cell(1, 2), "d") << c.open;
    EXPECT_EQ(ui.table.cell(1, 3), "5") << c.open;
    EXPECT_EQ(ui.table.cell(1, 4), "x2") << c.open;
  }
}

// An album list larger than any account's could be fails the list at once,
// without holding it: well-formed albums beyond the bound are not shown.
TEST(AlbumListRoots, AnswerOverTheBoundIsNoAlbumList) {
  const std::string album =
      "<album><name><![CDATA[a ]]></name><priv>1</priv><desc><![CDATA[ ]]></desc>"
      "<total>2</total><id>x1</id></album>\n";
  std::string answer = "<data>\n";
  while (answer.size() <= (16u << 20)) answer += album;
  AlbumListServer server(answer + "</data>\n");
  RecordingFrontEnd ui(ClassicEngine(server.hostPort()));
  ui.window.setEditText(kFriendNumberField, "10001");
  const AlbumListResult result = ui.listAlbums();
  EXPECT_EQ(ui.table.rowCount(), 0);
  EXPECT_NE(result.error.text.find("album list: body over the bound"), std::string::npos)
      << result.error.text;
}

TEST(AlbumListOddRoutes, SecondClickWhileRetrievingIsRefused) {
  RouteServer route("<p></p><nu></nu>", 300);
  RecordingFrontEnd ui(ClassicEngine(route.hostPort()));
  ui.window.setEditText(kFriendNumberField, "10001");
  ui.engine.requestAlbumList(ui.albumListRequest());
  ui.engine.requestAlbumList(ui.albumListRequest());
  WaitForRetrieval(ui.engine);
  EXPECT_EQ(route.routes(), 1);
}

}  // namespace
}  // namespace qz
