// DigestScript: the embedded script text that computes the login digest.
#pragma once

#include <string>

namespace qz {

/// The digest script: four settings (hexcase = 1, b64pad = "", chrsz = 8,
/// mode = 32) and the MD5 family of functions (md5_3, md5, hex_md5,
/// core_md5, ...). ASCII only; running it defines its functions globally.
const std::string& DigestScript();

}  // namespace qz
