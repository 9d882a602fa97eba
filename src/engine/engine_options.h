// EngineOptions: everything an engine is configured with, filled by the
// front end from its command line, its settings file and its environment
// before the engine is made. The engine reads nothing else.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "catalogue/list_pacing.h"
#include "download/folder_sync.h"
#include "login/qr_login.h"
#include "web/retry_policy.h"
#include "web/service_dialect.h"

namespace qz {

/// A place where a test ends the program as kill -9 would: the count-th
/// pass through the kill point named name (empty name: none).
struct KillPlan {
  std::string name;
  long count = 0;
};

struct EngineOptions {
  /// Proxy URL for every request ("" none; as curl's CURLOPT_PROXY takes it).
  std::string proxy;
  /// host:port every service host goes to (a substitute service); empty:
  /// the public hosts.
  std::string service;
  ServiceDialect dialect = ServiceDialect::kCurrent;
  RetryPolicy retry;
  /// Bytes a second that all transfers together may receive; 0: no bound.
  long long rateLimit = 0;
  /// Where one line per HTTP exchange is appended (opened by the front end);
  /// null: no log.
  std::shared_ptr<std::FILE> requestLog;
  /// The text of a cookies.txt of a browser session (today's dialect): the
  /// engine logs in with it when it is made (see Engine::startLogin). A
  /// secret: the engine wipes its copy; the front end wipes its own.
  std::string cookies;
  /// The end-of-run step that makes the saved photos durable; null: one
  /// sync of their file system.
  FolderSync folderSync = nullptr;

  // Test seams: the defaults are what users get.
  QrLoginTiming qrTiming;  ///< how the QR-code login polls
  ListPacing listPacing;   ///< the pace of list requests
  KillPlan killAt;         ///< where the run ends as if killed (tests only)
};

}  // namespace qz
