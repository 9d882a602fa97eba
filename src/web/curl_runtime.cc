// A session's libcurl share handle and its per-thread multi and easy handles.
#include "web/curl_runtime.h"

#include <algorithm>
#include <utility>

#include "pool/thread_owned.h"
#include "web/web_session.h"

namespace qz {

// The handles of every thread in one session. Held by the session and looked
// at weakly by its threads, so that a thread ending after its session finds
// nothing left to free, and a session ending first frees the handles of
// threads that still run.
class ThreadCurlRegistry {
 public:
  ThreadCurl* add() {
    auto handles = std::make_unique<ThreadCurl>();
    ThreadCurl* raw = handles.get();
    std::lock_guard<std::mutex> lock(mutex_);
    threads_.push_back(std::move(handles));
    return raw;
  }

  // A thread ends: its handles go. They are freed under the lock, so that a
  // session ending at the same time waits before it frees the share handle
  // they are attached to.
  void drop(ThreadCurl* handles) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::erase_if(threads_, [handles](const auto& held) { return held.get() == handles; });
  }

  // The session ends: every thread's handles go.
  std::vector<std::unique_ptr<ThreadCurl>> takeAll() {
    std::lock_guard<std::mutex> lock(mutex_);
    return std::move(threads_);
  }

 private:
  std::mutex mutex_;
  std::vector<std::unique_ptr<ThreadCurl>> threads_;
};

namespace {

constexpr std::size_t kIdleEasyHandles = 4;
constexpr long kConnectionsPerThread = 16;

// The sessions the calling thread holds handles in; at the thread's end it
// hands each live session its handles back to free.
struct SessionsOfThread {
  struct Entry {
    const ThreadCurlRegistry* registry = nullptr;  // compared while alive only
    std::weak_ptr<ThreadCurlRegistry> alive;
    ThreadCurl* handles = nullptr;
  };
  std::vector<Entry> entries;

  ~SessionsOfThread() {
    for (Entry& entry : entries) {
      if (auto registry = entry.alive.lock()) registry->drop(entry.handles);
    }
  }
};

// The one thing libcurl needs once per process.
void InitCurlOnce() {
  static const CURLcode kInit = curl_global_init(CURL_GLOBAL_DEFAULT);
  (void)kInit;
}

// The session's jar, with the cookie engine started by an empty cookie
// file, and its proxy.
void Attach(WebSession& session, CURL* easy) {
  curl_easy_setopt(easy, CURLOPT_PROXY, session.proxy().c_str());
  curl_easy_setopt(easy, CURLOPT_SHARE, session.curl().share());
  curl_easy_setopt(easy, CURLOPT_COOKIEFILE, "");
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
}

// Back to defaults. The cookie file list is dropped first: libcurl 7.88's
// reset forgets it without freeing it.
void Reset(CURL* easy) {
  curl_easy_setopt(easy, CURLOPT_COOKIEFILE, static_cast<char*>(nullptr));
  curl_easy_reset(easy);
}

}  // namespace

ThreadCurl::~ThreadCurl() {
  if (kept.easy != nullptr) curl_easy_cleanup(kept.easy);
  curl_slist_free_all(kept.headers);
  for (CURL* easy : idle) curl_easy_cleanup(easy);
  if (multi != nullptr) curl_multi_cleanup(multi);
}

void CurlState::LockShare(CURL*, curl_lock_data data, curl_lock_access, void* user) {
  static_cast<CurlState*>(user)->shareLocks_[data].lock();
}

void CurlState::UnlockShare(CURL*, curl_lock_data data, void* user) {
  static_cast<CurlState*>(user)->shareLocks_[data].unlock();
}

CurlState::CurlState() : registry_(std::make_shared<ThreadCurlRegistry>()) {
  InitCurlOnce();
  share_ = curl_share_init();
  if (share_ == nullptr) return;
  curl_share_setopt(share_, CURLSHOPT_USERDATA, this);
  curl_share_setopt(share_, CURLSHOPT_LOCKFUNC, LockShare);
  curl_share_setopt(share_, CURLSHOPT_UNLOCKFUNC, UnlockShare);
  curl_share_setopt(share_, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
  curl_share_setopt(share_, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
  curl_share_setopt(share_, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
}

CurlState::~CurlState() {
  // Easy and multi handles first: the share handle refuses to go while used.
  registry_->takeAll().clear();
  if (share_ != nullptr) curl_share_cleanup(share_);
}

ThreadCurl& CurlState::thisThread() {
  SessionsOfThread& mine = ThreadOwned<SessionsOfThread>();
  for (const SessionsOfThread::Entry& entry : mine.entries) {
    if (entry.registry == registry_.get() && !entry.alive.expired()) return *entry.handles;
  }
  // Sessions that ended have freed their handles; forget them.
  std::erase_if(mine.entries, [](const auto& entry) { return entry.alive.expired(); });
  ThreadCurl* handles = registry_->add();
  mine.entries.push_back({registry_.get(), registry_, handles});
  return *handles;
}

CURLM* ThreadMulti(WebSession& session) {
  ThreadCurl& handles = session.curl().thisThread();
  if (handles.multi == nullptr) {
    handles.multi = curl_multi_init();
    if (handles.multi != nullptr)
      curl_multi_setopt(handles.multi, CURLMOPT_MAXCONNECTS, kConnectionsPerThread);
  }
  return handles.multi;
}

CURL* AcquireEasy(WebSession& session) {
  ThreadCurl& handles = session.curl().thisThread();
  CURL* easy = nullptr;
  if (!handles.idle.empty()) {
    easy = handles.idle.back();
    handles.idle.pop_back();
    Reset(easy);
  } else {
    easy = curl_easy_init();
    if (easy == nullptr) return nullptr;
  }
  Attach(session, easy);
  return easy;
}

void ReleaseEasy(WebSession& session, CURL* easy) {
  if (easy == nullptr) return;
  ThreadCurl& handles = session.curl().thisThread();
  if (handles.idle.size() < kIdleEasyHandles) {
    handles.idle.push_back(easy);
  } else {
    curl_easy_cleanup(easy);
  }
}

void ClearKeptGet(WebSession& session, KeptGet* kept) {
  ReleaseEasy(session, kept->easy);
  curl_slist_free_all(kept->headers);
  *kept = KeptGet();
}

}  // namespace qz
