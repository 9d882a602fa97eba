// The QR-code login against the substitute, through the engine's login
// request and its dialog events: confirmed after waiting and scanning, an
// expired code replaced, a refusal, giving up; the session it leaves opens
// the album list. The flow itself with a check_sig that redirects elsewhere.
#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

#include "engine/engine.h"
#include "login/qr_login.h"
#include "login/service_session.h"
#include "tests/current/current_fixture.h"
#include "tests/support/http_test_server.h"
#include "ui/engine_events.h"
#include "web/g_tk.h"
#include "web/service_dialect.h"
#include "web/web_session.h"

namespace qz::testing {
namespace {

bool IsPng(const std::string& bytes) { return bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0; }

/// A front end that records the QR-code dialog's events and how the login
/// ended; with giveUpAtOpen it gives up as soon as the dialog opens.
class QrRecorder final : public EngineEvents {
 public:
  void setStatus(int, const std::string&) override {}
  void clearAlbums() override {}
  void addAlbum(const AlbumRow&) override {}
  void showMessage(const std::string&, const std::string&) override {}
  void runtimeError(const std::string&) override {}
  void runEventsWhile(const std::function<bool()>& busy) override {
    while (busy()) std::this_thread::yield();
  }
  void qrLoginOpened() override {
    ++opened;
    if (giveUpAtOpen) engine->cancelLogin();
  }
  void qrCode(const std::string& png) override {
    std::lock_guard<std::mutex> lock(mutex_);
    codes.push_back(png);
  }
  void qrState(QrState state, const std::string& text) override {
    std::lock_guard<std::mutex> lock(mutex_);
    states.push_back(state);
    texts.push_back(text);
  }
  void qrLoginClosed() override { ++closed; }
  void loggedIn(const LoginResult& result) override {
    std::lock_guard<std::mutex> lock(mutex_);
    results_.push_back(result);
  }
  size_t loginsEnded() {
    std::lock_guard<std::mutex> lock(mutex_);
    return results_.size();
  }
  LoginResult lastResult() {
    std::lock_guard<std::mutex> lock(mutex_);
    return results_.empty() ? LoginResult{} : results_.back();
  }

  Engine* engine = nullptr;
  bool giveUpAtOpen = false;
  std::atomic<int> opened{0}, closed{0};
  // Read once the login has ended.
  std::vector<std::string> codes;
  std::vector<QrState> states;
  std::vector<std::string> texts;

 private:
  std::mutex mutex_;
  std::vector<LoginResult> results_;  // guarded by mutex_
};

/// An engine of its own on the substitute, in today's dialect, polling fast,
/// with the recorder as its front end.
struct QrEngine {
  QrEngine(const std::string& service, const QrLoginTiming& timing)
      : engine([&] {
          EngineOptions options;
          options.service = service;
          options.dialect = ServiceDialect::kCurrent;
          options.retry = {2, 10, 50};
          options.listPacing = {1, 20, 3};
          options.qrTiming = timing;
          return options;
        }()) {
    front.engine = &engine;
    engine.setFrontEnd(&front);
  }
  /// One QR-code login; returns once its outcome was reported.
  LoginResult login() {
    engine.login({});
    EXPECT_EQ(front.closed.load(), front.opened.load());  // the dialog is closed on return
    front.runEventsWhile([this] { return front.loginsEnded() == 0; });
    return front.lastResult();
  }

  QrRecorder front;  // first: outlives the engine's login thread
  Engine engine;
};

using QrLogin = CurrentDialect;

TEST_F(QrLogin, WaitingScannedConfirmedThenListsAlbums) {
  StartSim({});
  QrEngine qr(sim_->hostPort(), qrTiming_);
  const LoginResult result = qr.login();
  ASSERT_TRUE(result.ok()) << result.problem;
  EXPECT_EQ(result.nickname, "演示用户");
  EXPECT_EQ(result.account, "10002");
  EXPECT_EQ(qr.front.opened.load(), 1);
  ASSERT_EQ(qr.front.codes.size(), 1u);
  EXPECT_TRUE(IsPng(qr.front.codes[0]));
  EXPECT_EQ(qr.front.states,
            (std::vector<QrState>{QrState::kWaiting, QrState::kWaiting, QrState::kWaiting,
                                  QrState::kScanned, QrState::kSuccess}));
  EXPECT_EQ(qr.front.texts.back(), "登录成功: 演示用户");
  EXPECT_EQ(qr.engine.loggedInAccount(), "10002");
  EXPECT_EQ(sim_->stats().checkSig, 1u);
  // check_sig's redirect names the success page, which is never asked for.
  for (const SimRequest& request : sim_->requests()) {
    EXPECT_NE(request.target.rfind("/qzone/v5/loginsucc.html", 0), 0u) << request.target;
  }
  const AlbumListResult albums = qr.engine.listAlbums({"10001"});
  EXPECT_EQ(albums.rows.size(), 4u);
  EXPECT_EQ(albums.error.text, "");
}

/// A view of the flow itself that records what it is shown.
class RecordingQrView final : public QrLoginView {
 public:
  void showCode(const std::string& png) override {
    std::lock_guard<std::mutex> lock(mutex_);
    codes.push_back(png);
  }
  void showState(QrState state, const std::string& text) override {
    std::lock_guard<std::mutex> lock(mutex_);
    states.push_back(state);
    texts.push_back(text);
  }
  bool givenUp() override { return false; }

  std::vector<std::string> codes;
  std::vector<QrState> states;
  std::vector<std::string> texts;

 private:
  std::mutex mutex_;
};

// A service whose cookies carry their domains and whose check_sig sends the
// browser to another host: the login takes the session from the 302 alone.
class RedirectingLoginService {
 public:
  explicit RedirectingLoginService(const std::string& location) {
    httplib::Server& s = server_.server();
    // Recorded before the answer goes out, so that it is seen once answered.
    s.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response&) {
      std::lock_guard<std::mutex> lock(mutex_);
      seen_.push_back(req.path + " " + req.get_header_value("Host") + " " +
                      req.get_header_value("Cookie"));
      return httplib::Server::HandlerResponse::Unhandled;
    });
    s.Get("/cgi-bin/xlogin", [this](const httplib::Request& req, httplib::Response& res) {
      {
        std::lock_guard<std::mutex> lock(mutex_);
        for (const char* name : {"appid", "daid", "s_url", "proxy_url"}) {
          if (!req.get_param_value(name).empty()) xloginParams_ += std::string(name) + " ";
        }
      }
      res.set_header("Set-Cookie", "pt_login_sig=SIG; Path=/; Domain=ptlogin2.qq.com");
      res.set_content("<html></html>", "text/html");
    });
    s.Get("/ptqrshow", [](const httplib::Request&, httplib::Response& res) {
      res.set_header("Set-Cookie", "qrsig=QRSIG; Path=/; Domain=ptlogin2.qq.com");
      res.set_content("\x89PNG code", "image/png");
    });
    s.Get("/ptqrlogin", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(
          "ptuiCB('0','0','https://ptlogin2.qzone.qq.com/check_sig?ptsigx=S','0',"
          "'登录成功！', 'nick')",
          "application/javascript");
    });
    s.Get("/check_sig", [location](const httplib::Request&, httplib::Response& res) {
      for (const char* cookie :
           {"uin=o0010002; Path=/; Domain=qq.com", "skey=@k; Path=/; Domain=qq.com",
            "p_uin=o0010002; Path=/; Domain=qzone.qq.com",
            "p_skey=PSKEY; Path=/; Domain=qzone.qq.com"}) {
        res.set_header("Set-Cookie", cookie);
      }
      res.set_redirect(location, 302);
    });
    server_.start();
  }
  std::string hostPort() const { return server_.hostPort(); }
  std::vector<std::string> seen() {
    std::lock_guard<std::mutex> lock(mutex_);
    return seen_;
  }
  std::string xloginParams() {
    std::lock_guard<std::mutex> lock(mutex_);
    return xloginParams_;
  }

 private:
  HttpTestServer server_;
  std::mutex mutex_;
  std::vector<std::string> seen_;
  std::string xloginParams_;  // the fact sheet's xlogin parameters it got
};

TEST(QrLoginRedirect, CheckSigRedirectElsewhereIsNotFollowed) {
  HttpTestServer elsewhere;
  std::atomic<int> visits{0};
  elsewhere.server().Get(".*", [&](const httplib::Request&, httplib::Response& res) {
    ++visits;
    res.set_content("success page", "text/html");
  });
  ASSERT_TRUE(elsewhere.start());
  for (const std::string& location :
       {std::string("https://qzs.qzone.qq.com/qzone/v5/loginsucc.html?para=izone"),
        elsewhere.base() + "/qzone/v5/loginsucc.html?para=izone"}) {
    SCOPED_TRACE(location);
    RedirectingLoginService service(location);
    WebSession web;
    web.setServiceOverride(service.hostPort());
    RecordingQrView view;
    QrLoginResult result = RunQrLogin(web, view, {5, 5000, 1});
    ASSERT_TRUE(result.ok) << result.reason;
    EXPECT_EQ(result.nickname, "nick");
    EXPECT_EQ(web.serviceSession().uin, "10002");
    EXPECT_EQ(web.serviceSession().gTk, GTkText("PSKEY"));
    // Every request went to the service under its real host; the poll
    // carried the qrsig of ptlogin2.qq.com; nothing asked for the Location.
    const std::vector<std::string> seen = service.seen();
    std::string all;
    for (const std::string& line : seen) all += line + "\n";
    ASSERT_EQ(seen.size(), 4u) << all;
    EXPECT_EQ(seen[0].rfind("/cgi-bin/xlogin xui.ptlogin2.qq.com", 0), 0u) << seen[0];
    EXPECT_EQ(seen[1].rfind("/ptqrshow ssl.ptlogin2.qq.com", 0), 0u) << seen[1];
    EXPECT_EQ(seen[2].rfind("/ptqrlogin ssl.ptlogin2.qq.com", 0), 0u) << seen[2];
    EXPECT_NE(seen[2].find("qrsig=QRSIG"), std::string::npos) << seen[2];
    EXPECT_EQ(seen[3].rfind("/check_sig ptlogin2.qzone.qq.com", 0), 0u) << seen[3];
    EXPECT_EQ(service.xloginParams(), "appid daid s_url proxy_url ");
  }
  EXPECT_EQ(visits, 0);
}

TEST_F(QrLogin, ExpiredCodeIsReplacedByANewOne) {
  SimOptions options;
  options.qrPlan = "expire";
  StartSim(std::move(options));
  QrEngine qr(sim_->hostPort(), qrTiming_);
  const LoginResult result = qr.login();
  ASSERT_TRUE(result.ok()) << result.problem;
  ASSERT_EQ(qr.front.codes.size(), 2u);
  EXPECT_NE(qr.front.codes[0], qr.front.codes[1]);
  EXPECT_EQ(qr.front.states[1], QrState::kExpired);
  EXPECT_EQ(sim_->stats().qrShow, 2u);
}

TEST_F(QrLogin, RefusalOnThePhone) {
  SimOptions options;
  options.qrPlan = "refuse";
  StartSim(std::move(options));
  QrEngine qr(sim_->hostPort(), qrTiming_);
  const LoginResult result = qr.login();
  EXPECT_EQ(result.outcome, LoginOutcome::kFailed);
  EXPECT_EQ(qr.front.states.back(), QrState::kRefused);
  EXPECT_NE(result.problem.find("拒绝"), std::string::npos);
  EXPECT_EQ(qr.engine.loggedInAccount(), "");
  EXPECT_EQ(sim_->stats().checkSig, 0u);
}

TEST_F(QrLogin, GivingUpEndsThePolling) {
  StartSim({});
  QrEngine qr(sim_->hostPort(), qrTiming_);
  qr.front.giveUpAtOpen = true;  // before the first poll
  const LoginResult result = qr.login();
  EXPECT_EQ(result.outcome, LoginOutcome::kFailed);
  EXPECT_EQ(result.problem, "已放弃登录.");
  EXPECT_EQ(qr.front.texts.back(), "已放弃登录.");
  EXPECT_EQ(qr.engine.loggedInAccount(), "");
  EXPECT_EQ(sim_->stats().qrPoll, 0u);
}

TEST(PtuiCb, ArgumentsWithTheBlankBeforeTheLast) {
  EXPECT_EQ(PtuiCbArguments("ptuiCB('66','0','','0','二维码未失效。(3203517)', '')"),
            (std::vector<std::string>{"66", "0", "", "0", "二维码未失效。(3203517)", ""}));
  EXPECT_EQ(
      PtuiCbArguments("ptuiCB('0','0','https://x/check_sig?a=1','0','登录成功！', 'nick')")[5],
      "nick");
  EXPECT_TRUE(PtuiCbArguments("<html>").empty());
}

}  // namespace
}  // namespace qz::testing
