// PasswordDigest: the login digest P of a password and a verification code.
#pragma once

#include <string>

namespace qz {

class ScriptHost;

/// The code upper-cased by bytes: "a"-"z" become "A"-"Z", other bytes below
/// 0x80 stay, and a byte of 0x80 or more is kept with the byte after it.
std::string UpperCaseCode(const std::string& code);

/// P = md5(md5_3(password) + UpperCaseCode(code)), 32 upper-case hex digits,
/// computed by the digest script on host (selects JScript and loads the
/// script first). Empty when the engine or the script fails.
std::string PasswordDigest(ScriptHost& host, const std::string& password, const std::string& code);

/// The same on an engine of its own, opened and closed here.
std::string PasswordDigest(const std::string& password, const std::string& code);

}  // namespace qz
