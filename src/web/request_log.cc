// The request log's lines.
#include "web/request_log.h"

#include <chrono>
#include <ctime>
#include <string_view>

namespace qz {
namespace {

// Query keys whose values say what was asked for and hold no secret.
constexpr std::string_view kShownKeys[] = {
    "uin",      "hostUin",  "hostuin",   "topicId", "albumid", "albumId", "pageStart",
    "pageNum",  "start",    "num",       "format",  "mode",    "sortOrder", "plat",
    "source",   "appid",    "inCharset", "outCharset", "refer", "idcNum", "noTopic",
    "skipCmtCount", "needUserInfo", "picKey", "json_esc", "outstyle", "t"};

bool Shown(std::string_view key) {
  for (std::string_view k : kShownKeys) {
    if (k == key) return true;
  }
  return false;
}

std::string MaskedQuery(std::string_view query) {
  std::string out;
  while (!query.empty()) {
    const std::size_t amp = query.find('&');
    std::string_view pair = query.substr(0, amp);
    query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
    if (!out.empty()) out += '&';
    const std::size_t eq = pair.find('=');
    if (eq == std::string_view::npos) {
      out += pair;
      continue;
    }
    const std::string_view key = pair.substr(0, eq);
    out += key;
    out += '=';
    out += Shown(key) ? pair.substr(eq + 1) : std::string_view("*");
  }
  return out;
}

// Tabs and line ends of a field would break the line apart.
std::string Field(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
  }
  return out;
}

std::string UtcNow() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t seconds = system_clock::to_time_t(now);
  const long ms = static_cast<long>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
  std::tm tm{};
#ifdef _WIN32
  gmtime_s(&tm, &seconds);
#else
  gmtime_r(&seconds, &tm);
#endif
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03ldZ", tm.tm_year + 1900,
                tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, ms);
  return text;
}

}  // namespace

std::string LoggedAddress(const std::string& url) {
  std::string_view rest(url);
  const std::size_t hash = rest.find('#');
  if (hash != std::string_view::npos) rest = rest.substr(0, hash);
  std::string out;
  const std::size_t scheme = rest.find("://");
  if (scheme != std::string_view::npos) {
    out.append(rest.substr(0, scheme + 3));
    rest.remove_prefix(scheme + 3);
    const std::size_t end = rest.find_first_of("/?");
    const std::size_t at = rest.substr(0, end).rfind('@');
    if (at != std::string_view::npos) rest.remove_prefix(at + 1);
  }
  const std::size_t question = rest.find('?');
  out.append(rest.substr(0, question));
  if (question != std::string_view::npos) out += '?' + MaskedQuery(rest.substr(question + 1));
  return Field(out);
}

RequestLog::RequestLog(std::shared_ptr<std::FILE> file) : file_(std::move(file)) {}

void RequestLog::record(const LoggedExchange& exchange) {
  std::string line = UtcNow();
  line += '\t' + Field(exchange.method.empty() ? "GET" : exchange.method);
  line += '\t' + LoggedAddress(exchange.url);
  line += '\t' + std::to_string(exchange.status);
  line += '\t' + std::to_string(exchange.bytes);
  line += '\t' + std::to_string(exchange.ms);
  line += '\t' + (exchange.error.empty() ? std::string("ok") : Field(exchange.error));
  line += '\n';
  std::lock_guard<std::mutex> lock(mutex_);
  std::fputs(line.c_str(), file_.get());
  std::fflush(file_.get());
}

}  // namespace qz
