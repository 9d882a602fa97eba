// The libcurl state behind every WebClient.
//
// One process-wide share handle holds cookies, DNS answers and TLS sessions,
// so a cookie set by a response to any client is sent by every later client
// on any thread. Connections live in one multi handle per thread and are
// reused by every client of that thread (libcurl does not support sharing
// its connection cache between concurrent threads). Easy handles are cached
// per thread, so making a client costs nothing and a send costs a reset.
#pragma once

#include <curl/curl.h>

#include <string>

namespace qz {

/// Every later request goes through the proxy at url (libcurl's proxy
/// syntax); empty, the default, connects directly and ignores the
/// environment's proxy variables. Call at start, before other threads run.
void SetProxy(const std::string& url);

/// The process-wide share handle; initialises libcurl on first use.
CURLSH* SharedCurlState();

/// The calling thread's multi handle (its connection pool).
CURLM* ThreadMulti();

/// An easy handle of the calling thread, reset to defaults and attached to
/// the share handle with the cookie engine on. Null when libcurl fails.
CURL* AcquireEasy();

/// Returns a handle from AcquireEasy to the calling thread's cache. The
/// handle must not be in a multi handle.
void ReleaseEasy(CURL* easy);

}  // namespace qz
