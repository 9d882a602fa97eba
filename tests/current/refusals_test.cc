// What the service refuses, told plainly: a stale session (-3000), rate
// limits (-10000) waited out or reported, the firewall's 403; none of them
// an empty table without a word.
#include "tests/current/current_fixture.h"

namespace qz::testing {
namespace {

using Refusals = CurrentDialect;

bool Contains(const std::vector<std::string>& texts, const std::string& part) {
  for (const std::string& text : texts) {
    if (text.find(part) != std::string::npos) return true;
  }
  return false;
}

TEST_F(Refusals, StaleSessionIsAClearMessage) {
  StartSim({});
  LoginWith("uin=o0000010002; p_skey=not-issued-by-the-service");
  ListAlbums();
  EXPECT_EQ(ui_->table.rowCount(), 0);
  EXPECT_NE(list_.error.text.find("-3000"), std::string::npos);
  EXPECT_TRUE(Contains(ui_->window.messages(), "登录")) << ui_->window.messages().size();
}

TEST_F(Refusals, NoLoginAtAllIsTheSameMessage) {
  StartSim({});
  ListAlbums();
  EXPECT_EQ(ui_->table.rowCount(), 0);
  EXPECT_NE(list_.error.text.find("-3000"), std::string::npos);
}

TEST_F(Refusals, RateLimitIsWaitedOutAndSaidOnScreen) {
  SimOptions options;
  options.rateLimitedLists = 2;
  StartSim(std::move(options));
  LoginWith(SessionHeader());
  ListAlbums();
  EXPECT_EQ(ui_->table.rowCount(), 4);
  EXPECT_EQ(list_.error.text, "");
  EXPECT_TRUE(Contains(ui_->window.statusHistory(kStatusActivity), "使用人数过多"));
  EXPECT_EQ(sim_->stats().listsRefused, 2u);
}

TEST_F(Refusals, LastingRateLimitFailsTheList) {
  SimOptions options;
  options.rateLimitedLists = 100;
  StartSim(std::move(options));
  LoginWith(SessionHeader());
  ListAlbums();
  EXPECT_EQ(ui_->table.rowCount(), 0);
  EXPECT_NE(list_.error.text.find("-10000"), std::string::npos);
  EXPECT_EQ(sim_->stats().listsRefused, 3u);  // the tries allowed, no more
}

TEST_F(Refusals, FirewallRefusalIsAClearMessage) {
  SimOptions options;
  // More refusals than the fixture's two tries: a 403 is tried again first.
  options.firewallBlockedLists = 2;
  StartSim(std::move(options));
  LoginWith(SessionHeader());
  ListAlbums();
  EXPECT_EQ(ui_->table.rowCount(), 0);
  EXPECT_NE(list_.error.text.find("403"), std::string::npos)
      << list_.error.text;
  EXPECT_TRUE(Contains(ui_->window.messages(), "防火墙"));
}

TEST_F(Refusals, OneFirewallRefusalIsTriedAgain) {
  SimOptions options;
  options.firewallBlockedLists = 1;
  StartSim(std::move(options));
  LoginWith(SessionHeader());
  ListAlbums();
  EXPECT_EQ(ui_->table.rowCount(), 4);
  EXPECT_EQ(list_.error.text, "");
}

}  // namespace
}  // namespace qz::testing
