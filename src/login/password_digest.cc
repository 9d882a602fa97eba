// The password digest: the digest script run on the script facility.
#include "login/password_digest.h"

#include "facilities/erase_secret.h"
#include "facilities/script_host.h"
#include "login/digest_script.h"
#include "text/local_chars.h"

namespace qz {

std::string UpperCaseCode(const std::string& code) {
  std::string out = code;
  for (size_t i = 0; i < out.size(); i += LocalCharLength(out, i, CharRule::kHighByte)) {
    const unsigned char b = out[i];  // a double-byte character stays whole
    if (b >= 'a' && b <= 'z') out[i] = static_cast<char>(b - 'a' + 'A');
  }
  return out;
}

std::string PasswordDigest(ScriptHost& host, const std::string& password, const std::string& code) {
  host.Language(true, true);
  host.ExecuteStatement(DigestScript());
  std::string d1 = host.Run("md5_3", {password});
  std::string joined = d1 + UpperCaseCode(code);
  std::string p = host.Run("md5", {joined});
  EraseSecret(joined.data(), joined.size());
  EraseSecret(d1.data(), d1.size());
  return p;
}

std::string PasswordDigest(const std::string& password, const std::string& code) {
  ScriptHost host;
  return PasswordDigest(host, password, code);
}

}  // namespace qz
