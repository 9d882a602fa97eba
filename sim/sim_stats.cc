// SimStats as text, for the binary's --stats report.
#include "sim/sim_server.h"

namespace qz {

std::string SimStats::toText() const {
  std::string text = variant.empty() ? std::string() : variant + "\n";
  auto line = [&text](const std::string& name, uint64_t value) {
    text += name + " " + std::to_string(value) + "\n";
  };
  line("captcha", captcha);
  line("login", login);
  line("login-ok", loginOk);
  line("route", route);
  line("albums", albums);
  line("photos-list", photoList);
  line("photo", photo);
  line("not-found", notFound);
  line("forbidden", forbidden);
  line("missing", missing);
  line("qr-show", qrShow);
  line("qr-poll", qrPoll);
  line("check-sig", checkSig);
  line("album-pages", albumPages);
  line("photo-pages", photoPages);
  line("floatview", floatview);
  line("lists-refused", listsRefused);
  line("first-photo-list-us", firstPhotoListUs);
  line("photo-list-sent-us", photoListSentUs);
  line("first-photo-us", firstPhotoUs);
  line("strict-failures", strictFailures);
  for (const std::string& miss : strictMisses) text += "strict " + miss + "\n";
  for (int f = 0; f < static_cast<int>(SimFault::kCount); ++f) {
    line("fault " + FaultName(static_cast<SimFault>(f)), faults[f]);
  }
  return text;
}

}  // namespace qz
