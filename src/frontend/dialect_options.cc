// ApplyDialectOptions.
#include "frontend/dialect_options.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "frontend/common_options.h"
#include "login/secrecy.h"
#include "login/service_session.h"
#include "web/service_dialect.h"
#include "web/web_session.h"

namespace qz {
namespace {

bool ReadWholeFile(const std::string& path, std::string* text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream buffer;
  buffer << in.rdbuf();
  *text = buffer.str();
  return true;
}

}  // namespace

int ApplyDialectOptions(WebSession& web, const ParsedCommandLine& parsed) {
  std::string err;
  if (!ChooseServiceDialect(web, parsed.value("api"), &err)) {
    return ReportUsageError(parsed.subcommand, err);
  }
  if (!parsed.has("cookies")) return -1;
  if (!web.speaksCurrentDialect()) {
    return ReportUsageError(parsed.subcommand, "--cookies is for the current dialect");
  }
  const std::string path = parsed.value("cookies");
  KeepProcessPrivate();  // before the session's cookies are read
  std::string text;
  if (!ReadWholeFile(path, &text)) {
    std::fprintf(stderr, "qzalbum: cannot read the cookies file %s\n", path.c_str());
    return kExitFailed;
  }
  const bool ok = LoginWithCookieText(web, text, &err);
  WipeText(&text);  // the session's secrets
  if (!ok) {
    std::fprintf(stderr, "qzalbum: cookies of %s cannot be used: %s\n", path.c_str(), err.c_str());
    return kExitFailed;
  }
  return -1;
}

}  // namespace qz
