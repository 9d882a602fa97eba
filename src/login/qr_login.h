// Login to today's service by QR code: fetch a code, show it, poll until the
// phone confirms, then visit the check_sig address so that the session
// cookies land in the web session's store, and set its identity.
//
// RunQrLogin blocks its thread; a view shows the code and the state and may
// give up at any poll.
#pragma once

#include <string>
#include <vector>

#include "ui/engine_results.h"

namespace qz {

class WebSession;


class QrLoginView {
 public:
  virtual ~QrLoginView() = default;
  /// A new code to scan: the PNG bytes the service sent.
  virtual void showCode(const std::string& png) = 0;
  /// The state of the login, with a text for people (UTF-8).
  virtual void showState(QrState state, const std::string& text) = 0;
  /// True when the user has given up; asked between polls.
  virtual bool givenUp() = 0;
};

struct QrLoginTiming {
  int pollMs = 2000;     // between two polls
  int limitMs = 180000;  // the whole login, new codes included
  int maxCodes = 5;      // codes fetched before an expiry ends the login
};

struct QrLoginResult {
  bool ok = false;
  std::string nickname;  // UTF-8, on success
  std::string reason;    // UTF-8, why it failed
};

/// One QR-code login on session: its cookies and identity are replaced.
QrLoginResult RunQrLogin(WebSession& session, QrLoginView& view, const QrLoginTiming& timing = {});

/// The quoted arguments of a "ptuiCB('66','0','','0','text', 'name')"
/// answer, in order; empty when the text has no such call.
std::vector<std::string> PtuiCbArguments(const std::string& body);

}  // namespace qz
