// The libcurl state of one WebSession.
//
// One share handle holds the session's cookies, DNS answers and TLS sessions,
// so a cookie set by a response to any of its clients is sent by every later
// client of the session on any thread. Connections live in one multi handle
// per thread and session, reused by every client of that session on that
// thread (libcurl does not support sharing its connection cache between
// concurrent threads). Easy handles are cached the same way, so making a
// client costs nothing and a send costs a reset. A thread's handles are freed
// when the thread ends or when the session does, whichever comes first.
#pragma once

#include <curl/curl.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace qz {

class WebSession;

/// A plain-GET handle kept configured between the exchanges of one thread,
/// with the header list it points to and the shape it was configured for.
struct KeptGet {
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  std::string shape;
};

/// The handles of one thread in one session; only that thread uses them.
struct ThreadCurl {
  CURLM* multi = nullptr;
  std::vector<CURL*> idle;
  KeptGet kept;

  ThreadCurl() = default;
  ~ThreadCurl();
  ThreadCurl(const ThreadCurl&) = delete;
  ThreadCurl& operator=(const ThreadCurl&) = delete;
};

class ThreadCurlRegistry;

class CurlState {
 public:
  /// Initialises libcurl for the process on first use.
  CurlState();
  /// Frees the handles of every thread, then the share handle.
  ~CurlState();
  CurlState(const CurlState&) = delete;
  CurlState& operator=(const CurlState&) = delete;

  /// The share handle; null when libcurl failed.
  CURLSH* share() const { return share_; }
  /// The calling thread's handles in this session, made on first use.
  ThreadCurl& thisThread();

 private:
  static void LockShare(CURL*, curl_lock_data data, curl_lock_access, void* user);
  static void UnlockShare(CURL*, curl_lock_data data, void* user);

  // One mutex per kind of shared data, as libcurl asks.
  std::mutex shareLocks_[CURL_LOCK_DATA_LAST];
  CURLSH* share_ = nullptr;
  std::shared_ptr<ThreadCurlRegistry> registry_;
};

/// The calling thread's multi handle (its connection pool) in session.
CURLM* ThreadMulti(WebSession& session);

/// An easy handle of the calling thread in session, reset to defaults and
/// attached to the session's share handle with the cookie engine on and the
/// session's proxy. Null when libcurl fails.
CURL* AcquireEasy(WebSession& session);

/// Returns a handle from AcquireEasy to the calling thread's cache of the
/// same session. The handle must not be in a multi handle.
void ReleaseEasy(WebSession& session, CURL* easy);

/// Gives a kept GET handle back (ReleaseEasy) and frees its header list.
void ClearKeptGet(WebSession& session, KeptGet* kept);

}  // namespace qz
