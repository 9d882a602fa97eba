// SimServer: routes the six requests of the service to their answers over
// cpp-httplib, injects the planned faults and keeps the counts.
//
// Answers that do not change while serving (lists, held photos) are built
// once at start and shared by pointer, so a request copies no corpus bytes.
#include "sim/sim_server.h"

#include <httplib.h>

#include <sys/socket.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>
#include <unordered_set>

#include "sim/captcha_image.h"
#include "sim/connection_reset.h"
#include "sim/current_service.h"
#include "sim/current_tokens.h"
#include "sim/fault_plan.h"
#include "sim/login_digest.h"
#include "sim/seeded_random.h"
#include "sim/service_answers.h"

namespace qz {
namespace {

uint64_t WallMicros() {
  return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(
                                   std::chrono::system_clock::now().time_since_epoch())
                                   .count());
}

using Body = std::shared_ptr<const std::string>;
constexpr char kXmlType[] = "text/xml; charset=GBK";
constexpr char kSessionName[] = "qz_session";
constexpr char kPhotoPrefix[] = "/photo/";
constexpr char kMovedPrefix[] = "/moved";

Body MakeBody(std::string text) { return std::make_shared<const std::string>(std::move(text)); }

bool StartsWith(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

// The path of a request target in origin form ("/a/b") or absolute form
// ("http://host/a/b", as sent to a proxy): requests are told apart by path
// alone, whatever host they name.
std::string PathOf(const std::string& path) {
  for (const char* scheme : {"http://", "https://"}) {
    if (!StartsWith(path, scheme)) continue;
    const size_t slash = path.find('/', std::char_traits<char>::length(scheme));
    return slash == std::string::npos ? "/" : path.substr(slash);
  }
  return path;
}

// The value of the session cookie in a Cookie header, or empty.
std::string SessionOf(const std::string& cookies) { return sim::CookieOf(cookies, kSessionName); }

// "<albumId>/<n>.jpg" into its parts; false when the shape differs.
bool ParsePhotoPath(const std::string& rest, std::string* albumId, size_t* n) {
  const size_t slash = rest.rfind('/');
  if (slash == std::string::npos || slash == 0) return false;
  const std::string file = rest.substr(slash + 1);
  if (file.size() < 5 || file.compare(file.size() - 4, 4, ".jpg") != 0) return false;
  const std::string digits = file.substr(0, file.size() - 4);
  if (digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos)
    return false;
  *albumId = rest.substr(0, slash);
  *n = std::stoul(digits);
  return true;
}

}  // namespace

struct SimServer::Impl {
  struct AlbumRef {
    const SimAccount* account;
    const SimAlbum* album;
    Body list;
  };

  SimOptions opt;
  sim::FaultPlan faults;
  httplib::Server server;
  std::thread thread;
  bool started = false;
  int listener = -1;  // the listening socket, while the server runs
  int port = 0;
  std::string host;
  std::unordered_map<std::string, const SimAccount*> accounts;
  std::unordered_map<std::string, AlbumRef> albums;
  std::unordered_map<std::string, std::pair<Body, Body>> albumLists;  // public, with friends
  std::unordered_set<std::string> missing;
  Body emptyAlbumList, emptyPhotoList;
  std::unique_ptr<sim::CurrentService> current;  // today's dialect

  mutable std::mutex mutex;
  std::condition_variable stopSignal;
  bool stopping = false;                                  // guarded by mutex
  uint64_t serial = 0;                                    // guarded by mutex
  std::unordered_set<std::string> sessions;               // guarded by mutex
  std::unordered_map<std::string, std::string> captchas;  // guarded by mutex
  SimStats stats;                                         // guarded by mutex
  std::vector<SimRequest> log;                            // guarded by mutex

  explicit Impl(SimOptions options) : opt(std::move(options)), faults(opt.faults, opt.seed) {
    for (const SimAccount& account : opt.corpus.accounts) {
      accounts[account.number] = &account;
      for (const SimAlbum& album : account.albums) albums[album.id] = {&account, &album, nullptr};
    }
    missing.insert(opt.faults.missingPhotos.begin(), opt.faults.missingPhotos.end());
    current = std::make_unique<sim::CurrentService>(opt, accounts, mutex, stats);
  }

  // Builds the answers that depend on the bound port.
  void prepare() {
    host = "127.0.0.1:" + std::to_string(port);
    const std::string photoBase =
        opt.photoBase.empty() ? "http://" + host + kPhotoPrefix : opt.photoBase;
    for (const auto& [number, account] : accounts) {
      albumLists[number] = {MakeBody(sim::AlbumListAnswer(account, false)),
                            MakeBody(sim::AlbumListAnswer(account, true))};
    }
    for (auto& [id, ref] : albums) ref.list = MakeBody(sim::PhotoListAnswer(ref.album, photoBase));
    emptyAlbumList = MakeBody(sim::AlbumListAnswer(nullptr, false));
    emptyPhotoList = MakeBody(sim::PhotoListAnswer(nullptr, photoBase));
  }

  template <typename F>
  void count(F change) {
    std::lock_guard<std::mutex> lock(mutex);
    change(stats);
  }

  bool hasSession(const httplib::Request& req) {
    const std::string cookies = req.get_header_value("Cookie");
    if (!current->viewerOf(cookies).empty()) return true;
    const std::string session = SessionOf(cookies);
    std::lock_guard<std::mutex> lock(mutex);
    return !session.empty() && sessions.count(session) > 0;
  }

  void record(const httplib::Request& req) {
    if (!opt.recordRequests) return;
    SimRequest entry{req.target, req.get_header_value("Referer"), req.get_header_value("Cookie"),
                     req.get_header_value("Host"), req.get_header_value("User-Agent")};
    std::lock_guard<std::mutex> lock(mutex);
    log.push_back(std::move(entry));
  }

  // Waits slowMs (or ms when given), or less when the server stops; false
  // when it stops.
  bool pause(int ms = -1) {
    std::unique_lock<std::mutex> lock(mutex);
    return !stopSignal.wait_for(lock, std::chrono::milliseconds(ms >= 0 ? ms : opt.faults.slowMs),
                                [this] { return stopping; });
  }

  void route(const httplib::Request& req, httplib::Response& res) {
    record(req);
    std::string path = PathOf(req.path);
    bool faultsOff = false;
    if (StartsWith(path, kMovedPrefix + std::string("/"))) {
      path.erase(0, sizeof kMovedPrefix - 1);
      faultsOff = true;  // the target of a redirect fault answers plainly
    }
    if (path == "/getimage") return captcha(req, res);
    if (path == "/login") return login(req, res);
    if (path == "/GetRoute") return storageRoute(req, res, faultsOff);
    if (path == "/cgi-bin/common/cgi_view_album") return photoList(req, res, faultsOff);
    if (StartsWith(path, kPhotoPrefix)) return photo(req, res, path, faultsOff);
    const size_t slash = path.find('/', 1);
    if (slash != std::string::npos && slash > 1 && path.substr(slash) == "/16") {
      return albumList(req, res, path.substr(1, slash - 1), faultsOff);
    }
    if (current->serve(req, path, res)) return;
    notFound(res);
  }

  void notFound(httplib::Response& res) {
    count([](SimStats& s) { ++s.notFound; });
    res.status = 404;
    res.set_content("not found\n", "text/plain");
  }

  void captcha(const httplib::Request& req, httplib::Response& res) {
    const std::string uin = req.get_param_value("uin");
    uint64_t draw;
    {
      std::lock_guard<std::mutex> lock(mutex);
      ++stats.captcha;
      draw = sim::Mix(opt.seed ^ sim::Mix(++serial));
    }
    const std::string code =
        opt.fixedCaptcha.empty() ? sim::DrawCaptchaCode(draw) : opt.fixedCaptcha;
    {
      std::lock_guard<std::mutex> lock(mutex);
      captchas[uin] = code;  // the latest image counts
    }
    res.set_content(sim::DrawCaptchaImage(code, draw), "image/jpeg");
  }

  void login(const httplib::Request& req, httplib::Response& res) {
    const std::string uin = req.get_param_value("u");
    std::string code;
    {
      std::lock_guard<std::mutex> lock(mutex);
      ++stats.login;
      auto found = captchas.find(uin);
      if (found != captchas.end()) {
        code = found->second;
        captchas.erase(found);  // a code serves one attempt
      }
    }
    const char* type = "text/html; charset=utf-8";
    if (code.empty() ||
        sim::AsciiUpper(req.get_param_value("verifycode")) != sim::AsciiUpper(code)) {
      return res.set_content(sim::LoginBadCodeAnswer(), type);
    }
    auto account = accounts.find(uin);
    if (account == accounts.end() ||
        req.get_param_value("p") != sim::ExpectedLoginDigest(account->second->password, code)) {
      return res.set_content(sim::LoginBadPasswordAnswer(), type);
    }
    std::string session;
    {
      std::lock_guard<std::mutex> lock(mutex);
      ++stats.loginOk;
      session = std::to_string(sim::Mix(opt.seed * 31 + ++serial));
      sessions.insert(session);
    }
    res.set_header("Set-Cookie", std::string(kSessionName) + "=" + session + "; Path=/");
    res.set_header("Set-Cookie", "uin=o" + uin + "; Path=/");
    res.set_content(sim::LoginOkAnswer(host, uin), type);
  }

  void storageRoute(const httplib::Request& req, httplib::Response& res, bool faultsOff) {
    count([](SimStats& s) { ++s.route; });
    const std::string photoHost = opt.photoListHost.empty() ? host : opt.photoListHost;
    send(req, res, SimKind::kRoute,
         MakeBody(sim::RouteAnswer(req.get_param_value("UIN"), host, photoHost)), kXmlType,
         faultsOff);
  }

  void albumList(const httplib::Request& req, httplib::Response& res, const std::string& uin,
                 bool faultsOff) {
    count([](SimStats& s) { ++s.albums; });
    auto found = albumLists.find(uin);
    Body body = found == albumLists.end() ? emptyAlbumList
                : hasSession(req)         ? found->second.second
                                          : found->second.first;
    send(req, res, SimKind::kAlbums, body, kXmlType, faultsOff);
  }

  void photoList(const httplib::Request& req, httplib::Response& res, bool faultsOff) {
    count([](SimStats& s) {
      ++s.photoList;
      if (s.firstPhotoListUs == 0) s.firstPhotoListUs = WallMicros();
    });
    Body body = emptyPhotoList;
    auto found = albums.find(req.get_param_value("albumid"));
    if (found != albums.end() && found->second.account->number == req.get_param_value("uin")) {
      const std::string& priv = found->second.album->priv;
      // Encrypted albums need an album password, which no request carries.
      const bool open = priv == "4" ? hasSession(req) : priv != "2";
      if (open) body = found->second.list;
    }
    send(req, res, SimKind::kPhotoList, body, kXmlType, faultsOff);
  }

  void photo(const httplib::Request& req, httplib::Response& res, const std::string& path,
             bool faultsOff) {
    count([](SimStats& s) {
      ++s.photo;
      if (s.firstPhotoUs == 0) s.firstPhotoUs = WallMicros();
    });
    std::string albumId;
    size_t n = 0;
    if (!ParsePhotoPath(path.substr(sizeof kPhotoPrefix - 1), &albumId, &n)) return notFound(res);
    auto found = albums.find(albumId);
    const size_t size = found == albums.end() ? 0 : found->second.album->photos.size();
    // A growing list names photos past the album's end: they repeat its own.
    if (current->variant().paging == PagingForm::kGrowing && size > 0 && n > size) {
      n = (n - 1) % size + 1;
    }
    if (found == albums.end() || n < 1 || n > size) return notFound(res);
    current->checkPhotoRequest(req, albumId, found->second.account->number);
    if (current->variant().htmlPhotos && n % 4 == 2) {
      // A page of the host instead of the picture, with status 200.
      return res.set_content("<html><body>请稍后再试</body></html>", "text/html; charset=utf-8");
    }
    if (missing.count(albumId + "/" + std::to_string(n))) {
      count([](SimStats& s) { ++s.missing; });
      res.status = 404;
      return res.set_content("no such photo\n", "text/plain");
    }
    if (found->second.album->priv == "4" && !hasSession(req)) {
      count([](SimStats& s) { ++s.forbidden; });
      res.status = 403;
      return res.set_content("friends only\n", "text/plain");
    }
    const SimPhoto& photo = found->second.album->photos[n - 1];
    send(req, res, SimKind::kPhoto, photo.bytes ? photo.bytes : MakeBody(SimPhotoBytes(photo)),
         "image/jpeg", faultsOff);
  }

  // Answers body, or the fault the plan draws for this request.
  void send(const httplib::Request& req, httplib::Response& res, SimKind kind, Body body,
            const char* type, bool faultsOff) {
    std::optional<SimFault> fault;
    if (!faultsOff) fault = faults.draw(kind, req.target);
    if (fault) count([f = *fault](SimStats& s) { ++s.faults[static_cast<int>(f)]; });
    switch (fault.value_or(SimFault::kCount)) {
      case SimFault::kStatus500:
        return status(res, 500);
      case SimFault::kStatus503:
        return status(res, 503);
      case SimFault::kStatus429:
        res.set_header("Retry-After", "1");
        return status(res, 429);
      case SimFault::kRedirectSame:
        return res.set_redirect("http://" + host + kMovedPrefix + req.target, 302);
      case SimFault::kRedirectFile:
        return res.set_redirect("file:///etc/passwd", 302);
      case SimFault::kRedirectDead:
        return res.set_redirect("http://127.0.0.1:1/", 302);
      case SimFault::kSilent:
        pause(100000);
        return status(res, 503);
      case SimFault::kEmpty:
        return res.set_content("", type);
      case SimFault::kCutPicture:
        return provide(res, std::make_shared<const std::string>(body->substr(0, body->size() / 2)),
                       type, fault, req.remote_port, kind);
      default:
        return provide(res, std::move(body), type, fault, req.remote_port, kind);
    }
  }

  void status(httplib::Response& res, int code) {
    res.status = code;
    res.set_content("injected fault " + std::to_string(code) + "\n", "text/plain");
  }

  // Streams body from the shared bytes; a fault cuts or delays it.
  void provide(httplib::Response& res, Body body, const char* type, std::optional<SimFault> fault,
               int remotePort, SimKind kind) {
    const size_t size = body->size();
    const int localPort = port;
    res.set_content_provider(size, type,
                             [this, body, fault, localPort, remotePort, kind](
                                 size_t offset, size_t length, httplib::DataSink& sink) {
                               if (offset == 0 && fault == SimFault::kSlow) pause();
                               if (fault == SimFault::kTrickle) {
                                 length = std::min<size_t>(length, 64);
                                 if (offset > 0 && !pause(1000)) return false;
                               }
                               const size_t half = body->size() / 2;
                               const bool cut =
                                   fault == SimFault::kResetMid || fault == SimFault::kShortBody;
                               if (fault == SimFault::kResetBefore || (cut && offset >= half)) {
                                 if (fault != SimFault::kShortBody)
                                   sim::ResetConnection(localPort, remotePort);
                                 return false;  // the library then closes the connection
                               }
                               if (cut) length = std::min(length, half - offset);
                               if (!sink.write(body->data() + offset, length)) return false;
                               if (kind == SimKind::kPhotoList && offset + length == body->size()) {
                                 count([](SimStats& s) {
                                   if (s.photoListSentUs == 0) s.photoListSentUs = WallMicros();
                                 });
                               }
                               return true;
                             });
  }
};

namespace {

// Fills cpp-httplib's function-local statics (its set of request methods)
// on this thread before the server's threads start, as the test servers do
// (tests/support cannot be shared with the sim). Filled by one server's
// thread while another's reads them, the guard is passed in the library's
// uninstrumented code, and ThreadSanitizer reports a race between two sims.
class WarmedServer : public httplib::Server {
 public:
  void warm() {
    httplib::detail::BufferStream stream;
    // An unknown method: answered 400 into the stream, no route runs.
    const std::string request = "WARM / HTTP/1.1\r\n\r\n";
    stream.write(request.data(), request.size());
    bool closed = false;
    process_request(stream, true, closed, nullptr);
  }
};

}  // namespace

SimServer::SimServer(SimOptions options) : impl_(std::make_unique<Impl>(std::move(options))) {}

SimServer::~SimServer() { stop(); }

bool SimServer::start() {
  Impl& impl = *impl_;
  if (impl.started) return false;
  httplib::Server& server = impl.server;
  const int threads = impl.opt.threads > 0 ? impl.opt.threads : 128;
  server.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
  server.set_keep_alive_max_count(1000000);
  server.set_keep_alive_timeout(10);
  server.set_tcp_nodelay(true);
  // The library's default adds SO_REUSEPORT, which lets a second server
  // share a taken port and split its connections; keep only SO_REUSEADDR.
  server.set_socket_options([&impl](int sock) {
    int yes = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    impl.listener = sock;
  });
  server.set_pre_routing_handler([&impl](const httplib::Request& req, httplib::Response& res) {
    impl.route(req, res);
    return httplib::Server::HandlerResponse::Handled;
  });
  const int port = impl.opt.port == 0 ? server.bind_to_any_port("127.0.0.1")
                   : server.bind_to_port("127.0.0.1", impl.opt.port) ? impl.opt.port
                                                                     : -1;
  if (port <= 0) return false;
  // The library listens with a backlog of 5: twenty clients connecting at
  // once would wait a second for SYN retransmits. Listening again raises it.
  if (impl.listener >= 0) ::listen(impl.listener, 1024);
  impl.port = port;
  impl.prepare();
  impl.started = true;
  WarmedServer().warm();
  impl.thread = std::thread([&server] { server.listen_after_bind(); });
  // stop() only takes effect once the server runs.
  for (int i = 0; i < 5000 && !server.is_running(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

int SimServer::port() const { return impl_->port; }

std::string SimServer::hostPort() const { return impl_->host; }

void SimServer::stop() {
  Impl& impl = *impl_;
  if (!impl.thread.joinable()) return;
  {
    std::lock_guard<std::mutex> lock(impl.mutex);
    impl.stopping = true;
  }
  impl.stopSignal.notify_all();
  impl.server.stop();
  // Idle keep-alive connections would otherwise hold the pool's threads
  // until their time-out.
  sim::ShutdownConnections(impl.port);
  impl.thread.join();
}

SimStats SimServer::stats() const {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  return impl_->stats;
}

std::vector<SimRequest> SimServer::requests() const {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  return impl_->log;
}

std::vector<std::pair<std::string, std::string>> SimServer::issueSession(const std::string& uin) {
  return impl_->current->issueSession(uin);
}

std::string SimServer::captchaCode(const std::string& uin) const {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  auto found = impl_->captchas.find(uin);
  return found == impl_->captchas.end() ? std::string() : found->second;
}

}  // namespace qz
