// One HTTP exchange on the thread's multi handle, with silence time-outs.
//
// Plain GETs reuse one configured easy handle per thread: while the header
// lines, user agent and connect time-out stay those of the last GET, the next
// one only changes the address, where it connects and the per-exchange pointers, instead of
// resetting the handle and building its options and header list again.
#include "web/transfer.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>

#include "web/curl_runtime.h"
#include "web/header_list.h"
#include "web/web_session.h"

namespace qz {
namespace {

using Clock = std::chrono::steady_clock;

// libcurl reads the socket into a buffer of this size, once per wake-up: a
// photo of 100 KiB then arrives in one or two reads and body callbacks
// rather than seven of libcurl's default 16 KiB.
constexpr long kReceiveBufferBytes = 256 << 10;

// Bodies announce their length; reserve up to this much at once, grow beyond.
constexpr std::size_t kMaxReserveBytes = 32u << 20;

struct Exchange {
  RateLimit* rateLimit = nullptr;  // the session's shared rate; null: none
  std::string* body = nullptr;
  BodySink* sink = nullptr;
  std::size_t start = 0;
  std::size_t received = 0;  // body bytes of the final answer
  std::size_t maxBody = 0;
  Clock::time_point lastActivity;
  Clock::time_point windowStart;  // the low-speed window
  std::size_t windowBytes = 0;    // bytes read in it
  bool connected = false;
  bool sending = false;
  curl_off_t uploaded = 0;
  // The response whose headers are being read.
  long status = 0;
  long long contentLength = -1;
  bool lengthConflict = false;  // two Content-Length values that differ
  long retryAfter = -1;
  bool hasLocation = false;
  std::string contentType;
  bool isRedirect = false;
  bool headersDone = false;
  bool overBound = false;
  bool sinkRefused = false;
  bool awaited = false;  // the sink's awaiting() has been called
};

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() &&
         (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n'))
    text.remove_suffix(1);
  return text;
}

bool ParseDigits(std::string_view text, long long* value) {
  if (text.empty() || text.size() > 18) return false;
  long long result = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    result = result * 10 + (c - '0');
  }
  *value = result;
  return true;
}

long ParseRetryAfter(std::string_view value) {
  long long seconds = 0;
  if (ParseDigits(value, &seconds)) return static_cast<long>(std::min(seconds, 1LL << 30));
  time_t when = curl_getdate(std::string(value).c_str(), nullptr);
  if (when < 0) return -1;
  time_t now = std::time(nullptr);
  return when > now ? static_cast<long>(when - now) : 0;
}

void StartResponse(Exchange* ex, std::string_view statusLine) {
  ex->status = 0;
  std::size_t space = statusLine.find(' ');
  if (space != std::string_view::npos) {
    long long code = 0;
    if (ParseDigits(statusLine.substr(space + 1, 3), &code)) ex->status = static_cast<long>(code);
  }
  ex->contentLength = -1;
  ex->lengthConflict = false;
  ex->retryAfter = -1;
  ex->hasLocation = false;
  ex->contentType.clear();
  ex->isRedirect = false;
  ex->headersDone = false;
}

// Ends a header block; false aborts the exchange (body over the bound).
bool EndHeaders(Exchange* ex) {
  if (ex->status >= 100 && ex->status < 200) return true;  // an interim answer
  ex->isRedirect = ex->status >= 300 && ex->status < 400 && ex->hasLocation;
  if (ex->isRedirect) return true;
  ex->headersDone = true;
  // Which length holds is anyone's guess: the body cannot be judged whole.
  if (ex->lengthConflict) return false;
  if (ex->contentLength > static_cast<long long>(ex->maxBody)) {
    ex->overBound = true;
    return false;
  }
  if (ex->contentLength > 0 && ex->sink == nullptr) {
    std::size_t reserve = std::min<std::size_t>(ex->contentLength, kMaxReserveBytes);
    ex->body->reserve(ex->start + reserve);
  }
  return true;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
  auto* ex = static_cast<Exchange*>(user);
  const size_t length = size * count;
  std::string_view line(data, length);
  ex->lastActivity = Clock::now();
  ex->windowBytes += length;
  if (line.starts_with("HTTP/")) {
    StartResponse(ex, line);
    return length;
  }
  if (Trim(line).empty()) return EndHeaders(ex) ? length : 0;
  std::size_t colon = line.find(':');
  if (colon == std::string_view::npos) return length;
  std::string_view name = line.substr(0, colon);
  std::string_view value = Trim(line.substr(colon + 1));
  if (SameNameNoCase(name, "Content-Length")) {
    long long parsed = 0;
    if (ParseDigits(value, &parsed)) {
      if (ex->contentLength >= 0 && parsed != ex->contentLength) ex->lengthConflict = true;
      ex->contentLength = parsed;
    }
  } else if (SameNameNoCase(name, "Retry-After")) {
    ex->retryAfter = ParseRetryAfter(value);
  } else if (SameNameNoCase(name, "Location")) {
    ex->hasLocation = !value.empty();
  } else if (SameNameNoCase(name, "Content-Type")) {
    ex->contentType = value;
  }
  return length;
}

size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto* ex = static_cast<Exchange*>(user);
  const size_t length = size * count;
  ex->windowBytes += length;
  if (ex->isRedirect) return length;  // a redirect's page is not kept
  ex->lastActivity = Clock::now();
  if (ex->received + length > ex->maxBody) {
    ex->overBound = true;
    return 0;
  }
  ex->received += length;
  if (ex->rateLimit != nullptr) {
    ex->rateLimit->take(length);
    ex->lastActivity = Clock::now();  // the wait is ours, not the peer's silence
  }
  if (ex->sink == nullptr) {
    ex->body->append(data, length);
  } else if (!ex->sink->write(data, length)) {
    ex->sinkRefused = true;
    return 0;
  }
  return length;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t uploadTotal, curl_off_t uploaded) {
  auto* ex = static_cast<Exchange*>(user);
  if (uploaded > ex->uploaded) {
    ex->uploaded = uploaded;
    ex->lastActivity = Clock::now();
  }
  ex->sending = uploadTotal > 0 && uploaded < uploadTotal;
  return 0;
}

// Called once the connection stands, just before the request goes out.
int OnConnected(void* user, char*, char*, int, int) {
  auto* ex = static_cast<Exchange*>(user);
  ex->connected = true;
  ex->lastActivity = Clock::now();
  ex->windowStart = ex->lastActivity;
  ex->windowBytes = 0;
  return CURL_PREREQFUNC_OK;
}

void SetMethod(CURL* easy, const TransferRequest& request) {
  const std::string& method = request.method.empty() ? std::string("GET") : request.method;
  const bool isPost = SameNameNoCase(method, "POST");
  if (method == "HEAD") {
    curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
    return;
  }
  if (isPost || !request.body.empty()) {
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                     static_cast<curl_off_t>(request.body.size()));
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.body.empty() ? "" : request.body.data());
  }
  if (method != "GET" && method != "POST") {
    curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, method.c_str());
  }
}

// What changes from one exchange to the next on a configured handle; the
// connect-to list must outlive the exchange.
void Aim(CURL* easy, const TransferRequest& request, Exchange* ex, char* errorBuffer,
         curl_slist* connectTo) {
  curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(easy, CURLOPT_CONNECT_TO, connectTo);
  curl_easy_setopt(easy, CURLOPT_REQUEST_TARGET,
                   request.target.empty() ? nullptr : request.target.c_str());
  errorBuffer[0] = '\0';
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, ex);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, ex);
  curl_easy_setopt(easy, CURLOPT_XFERINFODATA, ex);
  curl_easy_setopt(easy, CURLOPT_PREREQDATA, ex);
}

// The options that stay while the request's shape does.
void Configure(CURL* easy, const TransferRequest& request, curl_slist* headers,
               const RateLimit* rateLimit) {
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(easy, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
  curl_easy_setopt(easy, CURLOPT_USERAGENT, request.userAgent.c_str());
  // Ask for bodies as they are; one coded all the same is decoded, so that
  // a compressed body is never taken for the photo.
  curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "identity");
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.connectTimeoutMs));
  curl_easy_setopt(easy, CURLOPT_BUFFERSIZE,
                   rateLimit != nullptr ? rateLimit->bufferBytes(kReceiveBufferBytes)
                                        : kReceiveBufferBytes);
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, OnHeader);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, OnBody);
  curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, OnProgress);
  curl_easy_setopt(easy, CURLOPT_PREREQFUNCTION, OnConnected);
  SetMethod(easy, request);
}

curl_slist* BuildHeaders(const TransferRequest& request) {
  curl_slist* headers = nullptr;
  for (const std::string& line : request.headerLines) {
    curl_slist* grown = curl_slist_append(headers, line.c_str());
    if (grown != nullptr) headers = grown;
  }
  return headers;
}

bool IsPlainGet(const TransferRequest& request) {
  return (request.method.empty() || request.method == "GET") && request.body.empty();
}

// Everything Configure sets from the request, as one text.
std::string ShapeOf(const TransferRequest& request) {
  std::string shape = request.userAgent + '\n' + std::to_string(request.connectTimeoutMs);
  for (const std::string& line : request.headerLines) shape += '\n' + line;
  return shape;
}

// A handle ready for an exchange, configured for the request. Plain GETs get
// the thread's kept handle, configured anew only when their shape changed.
class ReadyHandle {
 public:
  ReadyHandle(WebSession& session, const TransferRequest& request) : session_(session) {
    if (IsPlainGet(request)) {
      kept_ = &session.curl().thisThread().kept;
      std::string shape = ShapeOf(request);
      if (kept_->easy != nullptr && kept_->shape == shape) {
        easy_ = kept_->easy;
        return;
      }
      ClearKeptGet(session, kept_);
      easy_ = AcquireEasy(session);
      if (easy_ == nullptr) return;
      kept_->easy = easy_;
      kept_->headers = BuildHeaders(request);
      kept_->shape = std::move(shape);
      Configure(easy_, request, kept_->headers, session.rateLimit().get());
      return;
    }
    easy_ = AcquireEasy(session);
    if (easy_ == nullptr) return;
    headers_ = BuildHeaders(request);
    Configure(easy_, request, headers_, session.rateLimit().get());
  }
  ~ReadyHandle() {
    if (kept_ != nullptr) return;  // stays configured for the next GET
    ReleaseEasy(session_, easy_);
    curl_slist_free_all(headers_);
  }
  ReadyHandle(const ReadyHandle&) = delete;
  ReadyHandle& operator=(const ReadyHandle&) = delete;

  CURL* easy() const { return easy_; }

 private:
  WebSession& session_;
  KeptGet* kept_ = nullptr;
  CURL* easy_ = nullptr;
  curl_slist* headers_ = nullptr;
};

enum class Stop { kNone, kSilence, kLowSpeed, kTotal };

/// Whether one of the time limits ends the exchange now; *waitMs is
/// lowered to the time until the next limit falls due.
Stop CheckLimits(const TransferRequest& request, Exchange* ex, Clock::time_point began,
                 int* waitMs) {
  using std::chrono::milliseconds;
  const Clock::time_point now = Clock::now();
  auto msSince = [now](Clock::time_point t) {
    return std::chrono::duration_cast<milliseconds>(now - t).count();
  };
  auto lower = [waitMs](long long ms) {
    *waitMs = static_cast<int>(std::max<long long>(0, std::min<long long>(*waitMs, ms)));
  };
  if (request.totalMs > 0) {
    if (msSince(began) >= request.totalMs) return Stop::kTotal;
    lower(request.totalMs - msSince(began));
  }
  if (!ex->connected) return Stop::kNone;
  const long long limit = ex->sending ? request.sendTimeoutMs : request.receiveTimeoutMs;
  const long long silent = msSince(ex->lastActivity);
  if (silent >= limit) return Stop::kSilence;
  lower(limit - silent);
  if (request.lowSpeedWindowMs > 0 && !ex->sending) {
    const long long inWindow = msSince(ex->windowStart);
    if (inWindow >= request.lowSpeedWindowMs) {
      const double wanted = double(request.lowSpeedBytesPerSecond) * inWindow / 1000.0;
      if (double(ex->windowBytes) < wanted) return Stop::kLowSpeed;
      ex->windowStart = now;
      ex->windowBytes = 0;
      lower(request.lowSpeedWindowMs);
    } else {
      lower(request.lowSpeedWindowMs - inWindow);
    }
  }
  return Stop::kNone;
}

// Drives the exchange until it ends or a time limit strikes. Returns the
// transfer's own result, or CURLE_OPERATION_TIMEDOUT with *stop set.
CURLcode Drive(CURLM* multi, CURL* easy, const TransferRequest& request, Exchange* ex, Stop* stop) {
  if (curl_multi_add_handle(multi, easy) != CURLM_OK) return CURLE_FAILED_INIT;
  const Clock::time_point began = Clock::now();
  CURLcode result = CURLE_OK;
  bool finished = false;
  for (;;) {
    int running = 0;
    if (curl_multi_perform(multi, &running) != CURLM_OK) {
      result = CURLE_FAILED_INIT;
      break;
    }
    if (running == 0) {
      finished = true;
      break;
    }
    if (ex->sink != nullptr && !ex->awaited) {
      ex->awaited = true;
      ex->sink->awaiting();
    }
    int waitMs = 1000;
    *stop = CheckLimits(request, ex, began, &waitMs);
    if (*stop != Stop::kNone) {
      result = CURLE_OPERATION_TIMEDOUT;
      break;
    }
    curl_multi_poll(multi, nullptr, 0, waitMs, nullptr);
  }
  if (finished) {
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
      if (message->msg == CURLMSG_DONE && message->easy_handle == easy)
        result = message->data.result;
    }
  }
  curl_multi_remove_handle(multi, easy);
  return result;
}

std::string DescribeFailure(const TransferRequest& request, const Exchange& ex, Stop stop,
                            CURLcode result, const char* errorBuffer) {
  if (stop == Stop::kTotal) return "gave up after " + DurationText(request.totalMs) + " in all";
  if (stop == Stop::kLowSpeed) {
    return "slower than " + std::to_string(request.lowSpeedBytesPerSecond) + " bytes/s for " +
           DurationText(request.lowSpeedWindowMs);
  }
  if (stop == Stop::kSilence) {
    return ex.sending ? "send time-out after " + std::to_string(request.sendTimeoutMs) + " ms"
                      : "receive time-out after " + std::to_string(request.receiveTimeoutMs) +
                            " ms of silence";
  }
  if (ex.overBound) return "body over the bound of " + std::to_string(ex.maxBody) + " bytes";
  if (ex.sinkRefused) return "body could not be stored";
  if (ex.lengthConflict) return "conflicting Content-Length headers";
  if (result != CURLE_OK) return errorBuffer[0] != '\0' ? errorBuffer : curl_easy_strerror(result);
  if (!ex.headersDone && !ex.isRedirect) return "no response";
  return {};
}

}  // namespace

std::string DurationText(long long ms) {
  return ms % 1000 == 0 ? std::to_string(ms / 1000) + " s" : std::to_string(ms) + " ms";
}

TransferResult RunTransfer(WebSession& session, const TransferRequest& request, std::string* body) {
  TransferResult out;
  Exchange ex;
  ex.body = body;
  ex.sink = request.sink;
  ex.start = body->size();
  ex.maxBody = request.maxBodyBytes;
  ex.sending = !request.body.empty();
  ex.lastActivity = Clock::now();
  ex.windowStart = ex.lastActivity;
  const std::shared_ptr<RateLimit> rateLimit = session.rateLimit();
  ex.rateLimit = rateLimit.get();
  const Clock::time_point began = ex.lastActivity;

  CURLM* multi = ThreadMulti(session);
  ReadyHandle ready(session, request);
  CURL* easy = ready.easy();
  if (multi == nullptr || easy == nullptr) {
    out.error = "libcurl could not be initialised";
    return out;
  }
  char errorBuffer[CURL_ERROR_SIZE] = {};
  curl_slist* connectTo =
      request.connectTo.empty() ? nullptr : curl_slist_append(nullptr, request.connectTo.c_str());
  Aim(easy, request, &ex, errorBuffer, connectTo);

  Stop stop = Stop::kNone;
  CURLcode result = Drive(multi, easy, request, &ex, &stop);
  const bool timedOut = stop != Stop::kNone;
  if (ex.isRedirect) {
    char* location = nullptr;
    if (curl_easy_getinfo(easy, CURLINFO_REDIRECT_URL, &location) == CURLE_OK && location)
      out.location = location;
  }
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, nullptr);  // the buffer goes out of scope
  curl_easy_setopt(easy, CURLOPT_CONNECT_TO, nullptr);   // and so does the list
  curl_slist_free_all(connectTo);

  out.headersRead = ex.headersDone;
  out.overBound = ex.overBound;
  out.sinkRefused = ex.sinkRefused;
  out.timedOut = timedOut;
  out.status = ex.status;
  out.retryAfterSeconds = ex.headersDone ? ex.retryAfter : -1;
  if (ex.headersDone) out.contentType = std::move(ex.contentType);
  out.complete = ex.headersDone && !ex.overBound && !timedOut && result == CURLE_OK;
  if (!out.complete) out.error = DescribeFailure(request, ex, stop, result, errorBuffer);
  if (ex.overBound || !ex.headersDone) {
    body->resize(ex.start);
    if (body->empty()) body->shrink_to_fit();
  }
  if (const std::shared_ptr<RequestLog> log = session.requestLog()) {
    log->record({request.method, request.url, out.status, static_cast<long long>(ex.received),
                 std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - began).count(),
                 !out.complete      ? out.error
                 : out.status >= 400 ? "HTTP status " + std::to_string(out.status)
                                     : std::string()});
  }
  return out;
}

}  // namespace qz
