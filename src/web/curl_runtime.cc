// Process-wide libcurl share handle and per-thread multi and easy handles.
#include "web/curl_runtime.h"

#include <mutex>
#include <string>
#include <vector>

namespace qz {
namespace {

// One mutex per kind of shared data, as libcurl asks.
std::mutex g_shareLocks[CURL_LOCK_DATA_LAST];

void LockShare(CURL*, curl_lock_data data, curl_lock_access, void*) { g_shareLocks[data].lock(); }

void UnlockShare(CURL*, curl_lock_data data, void*) { g_shareLocks[data].unlock(); }

CURLSH* MakeShare() {
  curl_global_init(CURL_GLOBAL_DEFAULT);
  CURLSH* share = curl_share_init();
  if (share == nullptr) return nullptr;
  curl_share_setopt(share, CURLSHOPT_LOCKFUNC, LockShare);
  curl_share_setopt(share, CURLSHOPT_UNLOCKFUNC, UnlockShare);
  curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
  curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
  curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
  return share;
}

constexpr std::size_t kIdleEasyHandles = 4;
constexpr long kConnectionsPerThread = 16;

// Handles of one thread; freed when the thread ends. The share handle is
// never freed, so these may be cleaned up in any order at exit.
struct ThreadHandles {
  CURLM* multi = nullptr;
  std::vector<CURL*> idle;

  ~ThreadHandles() {
    for (CURL* easy : idle) curl_easy_cleanup(easy);
    if (multi != nullptr) curl_multi_cleanup(multi);
  }
};

ThreadHandles& Handles() {
  thread_local ThreadHandles handles;
  return handles;
}

// The proxy of every request: empty connects directly, whatever the
// environment's http_proxy / ALL_PROXY say.
std::string& ProxyUrl() {
  static std::string url;
  return url;
}

// The shared jar, with the cookie engine started by an empty cookie file,
// and the proxy setting.
void Attach(CURL* easy) {
  curl_easy_setopt(easy, CURLOPT_PROXY, ProxyUrl().c_str());
  curl_easy_setopt(easy, CURLOPT_SHARE, SharedCurlState());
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

void SetProxy(const std::string& url) { ProxyUrl() = url; }

CURLSH* SharedCurlState() {
  static CURLSH* share = MakeShare();
  return share;
}

CURLM* ThreadMulti() {
  ThreadHandles& handles = Handles();
  if (handles.multi == nullptr) {
    SharedCurlState();
    handles.multi = curl_multi_init();
    if (handles.multi != nullptr)
      curl_multi_setopt(handles.multi, CURLMOPT_MAXCONNECTS, kConnectionsPerThread);
  }
  return handles.multi;
}

CURL* AcquireEasy() {
  ThreadHandles& handles = Handles();
  CURL* easy = nullptr;
  if (!handles.idle.empty()) {
    easy = handles.idle.back();
    handles.idle.pop_back();
    Reset(easy);
  } else {
    SharedCurlState();
    easy = curl_easy_init();
    if (easy == nullptr) return nullptr;
  }
  Attach(easy);
  return easy;
}

void ReleaseEasy(CURL* easy) {
  if (easy == nullptr) return;
  ThreadHandles& handles = Handles();
  if (handles.idle.size() < kIdleEasyHandles) {
    handles.idle.push_back(easy);
  } else {
    curl_easy_cleanup(easy);
  }
}

}  // namespace qz
