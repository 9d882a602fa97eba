// RequestLog: one line for every HTTP exchange of a session, for --log.
//
// A line holds the time (UTC), the method, the address, the status, the
// body bytes, the milliseconds it took and "ok" or why it failed (an answer
// of status 400 or more, too), separated by tabs. No secret is written: the address keeps only the query values
// that name albums, accounts and pages; every other value is replaced by
// "*", and a user name or password in the address is dropped.
#pragma once

#include <cstdio>
#include <memory>
#include <mutex>
#include <string>

namespace qz {

struct LoggedExchange {
  std::string method;
  std::string url;
  long status = 0;
  long long bytes = 0;
  long long ms = 0;
  std::string error;  // empty: ok
};

class RequestLog {
 public:
  /// Writes to file, which the caller opened for appending; it stays open
  /// as long as the log holds it.
  explicit RequestLog(std::shared_ptr<std::FILE> file);

  /// Appends one line and flushes it, so that an ended program leaves every
  /// line it finished. Any thread.
  void record(const LoggedExchange& exchange);

 private:
  std::mutex mutex_;
  std::shared_ptr<std::FILE> file_;
};

/// url as the log shows it (see above).
std::string LoggedAddress(const std::string& url);

}  // namespace qz
