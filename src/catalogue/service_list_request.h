// One list request of today's service: paced, tried again on transient
// failures, waited out after rate-limit answers, its code judged.
#pragma once

#include <cstddef>
#include <string>

#include "catalogue/service_json.h"

namespace qz {

class Catalogue;

// The largest answer a list page of the service can be. A photo-list page
// holds at most 500 entries (pageNum), an album-list page at most 100; an
// entry is a few dozen fields, among them up to a dozen addresses of some
// 300 bytes with escaped slashes, a name and a description of a few hundred
// characters (six bytes each as \uXXXX): 8 KiB is ample. 500 x 8 KiB =
// 4 MiB, four times that for what we do not know of. Today's answers of
// 500 photos are some 0.5 MiB; the bound keeps one answer and its parse far
// within the memory of a run. The classic album list, one answer for all
// of an account's albums (some 300 bytes each), has the same bound.
inline constexpr std::size_t kMaxListAnswerBytes = 16u << 20;

/// Codes of today's service.
enum ServiceCode : int {
  kCodeNotLoggedIn = -3000,
  kCodeNoPermission = -4009,
  kCodeRateLimited = -10000,
  kCodeWrongAnswer = -10805,
};

struct ServiceAnswer {
  bool ok = false;      // a 2xx JSON answer with code 0
  long status = 0;      // HTTP status of the last try
  int code = 0;         // the service's code; 0 when it sent none
  std::string reason;   // why not ok, plain English, for the failure list
  std::string message;  // why not ok, for people (UTF-8)
  std::string serviceText;  // the message the service sent with its code; may be empty
  JsonPtr root;         // the parsed answer; null when it did not parse
  int dropped = 0;      // damaged entries of the arrayKey array left out
  // The answer's text when damaged entries were dropped (their keys are
  // read from it), else empty.
  std::string damagedBody;
};

/// GETs url (a real service address) with the viewer's Referer. arrayKey names the array whose
/// damaged entries may be dropped, or is null. Paced by the catalogue's pacer; a rate-limit wait is
/// shown in its events. An answer that is no JSON, an HTTP 403 and code -3000 are tried again as
/// the session's retry policy says (tries, pauses) before they are judged.
ServiceAnswer FetchServiceList(Catalogue& catalogue, const std::string& url, const char* arrayKey);

/// The Referer of today's service for the viewer uin, under --service too.
std::string ServiceReferer(const std::string& uin);

/// The text people read for a code or an HTTP status (UTF-8).
std::string ServiceCodeMessage(int code, long httpStatus, const std::string& serviceText);

}  // namespace qz
