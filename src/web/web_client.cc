// WebClient over libcurl: request composition, redirects, the service
// override's connections, owner check.
#include "web/web_client.h"

#include <chrono>
#include <thread>

#include "text/code_page.h"
#include "web/header_list.h"
#include "web/service_address.h"
#include "web/transfer.h"
#include "web/url_split.h"
#include "web/web_session.h"

namespace qz {
namespace {

// A current desktop browser (Chrome 131 on Windows 10): firewalls in front of
// the service turn away browsers of long ago.
constexpr char kUserAgent[] =
    "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) "
    "Chrome/131.0.0.0 Safari/537.36";

// Time-outs in force until a send sets others.
constexpr int kDefaultConnectTimeoutMs = 60000;
constexpr int kDefaultSendTimeoutMs = 30000;
constexpr int kDefaultReceiveTimeoutMs = 30000;

// More redirects than this in one send fail it (a loop, most likely).
constexpr int kMaxRedirects = 20;

bool HasLineBreak(const std::string& text) {
  return text.find_first_of("\r\n") != std::string::npos;
}

// "host", or "host:port" when the port is not the scheme's default.
std::string HostHeader(const UrlParts& parts) {
  const bool plain = SameNameNoCase(parts.scheme, "http");
  const bool secure = SameNameNoCase(parts.scheme, "https");
  const bool usual = (plain && parts.port == 80) || (secure && parts.port == 443);
  if (!parts.explicitPort || usual) return parts.host;
  return parts.host + ":" + std::to_string(parts.port);
}

// A URL libcurl accepts for the connection, the cookies and as the base of
// relative redirects: spaces and bytes above 0x7e escaped, fragment cut.
// The request line itself carries the verbatim target.
std::string CurlUrl(const UrlParts& parts) {
  std::string url = parts.scheme + "://" + parts.host;
  if (parts.explicitPort) url += ":" + std::to_string(parts.port);
  static const char kHex[] = "0123456789ABCDEF";
  for (unsigned char c : parts.target) {
    if (c == '#') break;
    if (c <= 0x20 || c >= 0x7f) {
      url += '%';
      url += kHex[c >> 4];
      url += kHex[c & 15];
    } else {
      url += static_cast<char>(c);
    }
  }
  return url;
}

// The request line's target: the verbatim path, or through an HTTP proxy
// the absolute form a proxy routes by (a tunnelled https request keeps the
// path, since the proxy only sees CONNECT).
std::string RequestTarget(const UrlParts& parts, bool viaProxy) {
  if (!viaProxy || parts.scheme != "http") return parts.target;
  std::string target = "http://" + parts.host;
  if (parts.explicitPort) target += ":" + std::to_string(parts.port);
  return target + parts.target;
}

}  // namespace

struct WebClient::Impl {
  explicit Impl(WebSession& s) : session(s) {}

  WebSession& session;
  std::thread::id owner = std::this_thread::get_id();
  bool opened = false;
  bool followRedirects = true;
  UrlParts url;
  std::string method;
  HeaderList headers;
  std::string response;
  int connectTimeoutMs = kDefaultConnectTimeoutMs;
  int sendTimeoutMs = kDefaultSendTimeoutMs;
  int receiveTimeoutMs = kDefaultReceiveTimeoutMs;
  std::size_t maxBodyBytes = kDefaultMaxBodyBytes;
  BodySink* sink = nullptr;
  long lowSpeedBytesPerSecond = 0;
  int lowSpeedWindowMs = 0;
  long long totalMs = 0;
  long status = 0;
  bool complete = false;
  long retryAfter = -1;
  std::string contentType;  // of the last response
  bool overBound = false;   // the last response's body was over the bound
  std::string error;

  bool checkOwner() const {
    if (std::this_thread::get_id() == owner) return true;
    static const std::string kMessage = LocalText("WEB客户不能跨线程使用。");
    session.reportRuntimeError(kMessage);
    return false;
  }

  std::vector<std::string> headerLines(const UrlParts& sent, std::string_view body) const;
  bool fail(std::string why) {
    error = std::move(why);
    return false;
  }
};

// The header lines of the first request, each name once: the client's
// defaults, then the caller's pairs replacing any default of the same name.
std::vector<std::string> WebClient::Impl::headerLines(const UrlParts& sent,
                                                      std::string_view body) const {
  HeaderList lines;
  lines.set("Accept", "*/*");
  lines.set("Host", HostHeader(sent));
  const bool isPost = SameNameNoCase(method, "POST");
  if (isPost) {
    if (!headers.has("Content-Type"))
      lines.set("Content-Type", "application/x-www-form-urlencoded");
    if (!body.empty()) lines.set("Content-Length", std::to_string(body.size()));
    if (!headers.has("Cache-Control")) lines.set("Cache-Control", "no-cache");
  }
  for (const auto& [name, value] : headers.pairs()) lines.set(name, value);

  std::vector<std::string> out;
  for (const auto& [name, value] : lines.pairs()) out.push_back(name + ": " + value);
  // Keep libcurl from adding what the client does not send.
  if (!lines.has("Expect")) out.push_back("Expect:");
  if (isPost && body.empty() && !lines.has("Content-Length")) out.push_back("Content-Length:");
  if (!lines.has("Content-Type") && !isPost && !body.empty()) out.push_back("Content-Type:");
  return out;
}

WebClient::WebClient(WebSession& session) : impl_(std::make_unique<Impl>(session)) {}
WebClient::~WebClient() = default;

bool WebClient::open(const std::string& method, const std::string& url) {
  if (!impl_->checkOwner()) return false;
  UrlParts parts;
  if (!SplitUrl(url, &parts)) return false;
  Impl& s = *impl_;
  s.url = std::move(parts);
  s.method = method;
  s.response.clear();
  s.response.shrink_to_fit();
  s.opened = true;
  // A new session: the time-outs fall back to the defaults.
  s.connectTimeoutMs = kDefaultConnectTimeoutMs;
  s.sendTimeoutMs = kDefaultSendTimeoutMs;
  s.receiveTimeoutMs = kDefaultReceiveTimeoutMs;
  s.status = 0;
  s.complete = false;
  s.retryAfter = -1;
  s.error.clear();
  return true;
}

void WebClient::setHeader(const std::string& name, const std::string& value) {
  if (!impl_->checkOwner()) return;
  // A line break would let a value smuggle in further header lines.
  if (HasLineBreak(name) || HasLineBreak(value)) return;
  impl_->headers.set(name, value);
}

bool WebClient::send(std::string_view body, int connectTimeoutMs, int sendTimeoutMs,
                     int receiveTimeoutMs) {
  if (!impl_->checkOwner()) return false;
  Impl& s = *impl_;
  if (connectTimeoutMs > 0) s.connectTimeoutMs = connectTimeoutMs;
  if (sendTimeoutMs > 0) s.sendTimeoutMs = sendTimeoutMs;
  if (receiveTimeoutMs > 0) s.receiveTimeoutMs = receiveTimeoutMs;
  s.status = 0;
  s.complete = false;
  s.retryAfter = -1;
  s.contentType.clear();
  s.overBound = false;
  if (!s.opened) return s.fail("not opened");
  if (!IsWebScheme(s.url.scheme)) return s.fail("scheme not allowed: " + s.url.scheme);
  if (s.url.host.empty()) return s.fail("no host");

  // Under a --service override the hosts of the service connect there,
  // unless a proxy routes every request by its absolute address.
  const bool viaProxy = !s.session.proxy().empty();
  const std::string service = s.session.hosts().serviceOverride();
  auto aim = [&](TransferRequest* request, UrlParts parts) {
    const std::string connectTo = RouteToService(service, &parts);
    request->connectTo = viaProxy ? std::string() : connectTo;
    request->url = CurlUrl(parts);
    return parts;
  };

  TransferRequest request;
  const UrlParts sent = aim(&request, s.url);
  request.target = RequestTarget(sent, viaProxy);
  request.method = s.method;
  request.body = body;
  request.headerLines = s.headerLines(sent, body);
  request.userAgent = kUserAgent;
  request.connectTimeoutMs = s.connectTimeoutMs;
  request.sendTimeoutMs = s.sendTimeoutMs;
  request.receiveTimeoutMs = s.receiveTimeoutMs;
  request.maxBodyBytes = s.maxBodyBytes;
  request.sink = s.sink;
  request.lowSpeedBytesPerSecond = s.lowSpeedBytesPerSecond;
  request.lowSpeedWindowMs = s.lowSpeedWindowMs;
  const auto began = std::chrono::steady_clock::now();

  for (int redirects = 0;; ++redirects) {
    if (s.totalMs > 0) {
      const long long spent = std::chrono::duration_cast<std::chrono::milliseconds>(
                                  std::chrono::steady_clock::now() - began)
                                  .count();
      if (spent >= s.totalMs) return s.fail("gave up after " + DurationText(s.totalMs) + " in all");
      request.totalMs = s.totalMs - spent;
    }
    TransferResult result = RunTransfer(s.session, request, &s.response);
    s.status = result.status;
    s.contentType = std::move(result.contentType);
    s.overBound = result.overBound;
    if (result.headersRead && !result.overBound) {
      s.complete = result.complete;
      s.retryAfter = result.retryAfterSeconds;
      s.error = result.error;
      return true;
    }
    if (result.location.empty() || !result.error.empty()) return s.fail(result.error);
    if (!s.followRedirects) {
      // The redirect itself is the answer (its body is not kept).
      s.complete = true;
      s.retryAfter = result.retryAfterSeconds;
      s.error.clear();
      return true;
    }
    if (redirects == kMaxRedirects) return s.fail("too many redirects");
    UrlParts next;
    if (!SplitUrl(result.location, &next) || !IsWebScheme(next.scheme))
      return s.fail("redirect refused: " + result.location);
    // The redirected request: libcurl's own target and Host; a 303, and a
    // 301 or 302 answering a POST, turn into a GET without a body.
    const bool toGet =
        (result.status == 303 && request.method != "HEAD") ||
        ((result.status == 301 || result.status == 302) && SameNameNoCase(request.method, "POST"));
    if (toGet) {
      request.method = "GET";
      request.body = {};
    }
    aim(&request, std::move(next));
    request.target.clear();
    request.headerLines.clear();
    for (const auto& [name, value] : s.headers.pairs()) {
      if (toGet && (SameNameNoCase(name, "Content-Type") || SameNameNoCase(name, "Content-Length")))
        continue;
      if (!SameNameNoCase(name, "Host")) request.headerLines.push_back(name + ": " + value);
    }
    request.headerLines.push_back("Expect:");
    if (!toGet && SameNameNoCase(request.method, "POST") && request.body.empty())
      request.headerLines.push_back("Content-Length:");
  }
}

std::string WebClient::responseText() const {
  const std::string& r = impl_->response;
  return r.substr(0, r.find('\0'));
}

std::string WebClient::responseBytes() const { return impl_->response; }

std::string WebClient::takeResponseBytes() {
  std::string body;
  body.swap(impl_->response);
  return body;
}
long WebClient::lastStatus() const { return impl_->status; }
bool WebClient::bodyComplete() const { return impl_->complete; }
long WebClient::retryAfterSeconds() const { return impl_->retryAfter; }
const std::string& WebClient::contentType() const { return impl_->contentType; }
std::string WebClient::lastError() const { return impl_->error; }
void WebClient::setMaxBodyBytes(std::size_t bytes) { impl_->maxBodyBytes = bytes; }
bool WebClient::bodyOverBound() const { return impl_->overBound; }
void WebClient::setBodySink(BodySink* sink) { impl_->sink = sink; }
void WebClient::setLowSpeedLimit(long bytesPerSecond, int windowMs) {
  impl_->lowSpeedBytesPerSecond = bytesPerSecond;
  impl_->lowSpeedWindowMs = windowMs;
}
void WebClient::setTotalTimeout(long long totalMs) { impl_->totalMs = totalMs; }
void WebClient::setFollowRedirects(bool follow) { impl_->followRedirects = follow; }

}  // namespace qz
