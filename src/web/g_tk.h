// The tokens of today's service: hash33 and g_tk.
//
// Both run h = h + (h << 5) + c over the bytes of a text in 32-bit
// arithmetic and keep the low 31 bits; g_tk starts at 5381, hash33 at 0.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qz {

/// The QR-code token: ptqrtoken = Hash33(qrsig).
std::uint32_t Hash33(std::string_view text);
/// The request token of a session key (p_skey, or skey without one).
std::uint32_t GTk(std::string_view sessionKey);
/// GTk as decimal text, for a query.
std::string GTkText(std::string_view sessionKey);

}  // namespace qz
