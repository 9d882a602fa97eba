// hash33 and g_tk.
#include "web/g_tk.h"

namespace qz {
namespace {

std::uint32_t TimesThirtyThreePlus(std::uint32_t h, std::string_view text) {
  for (unsigned char c : text) h += (h << 5) + c;
  return h & 0x7FFFFFFFu;
}

}  // namespace

std::uint32_t Hash33(std::string_view text) { return TimesThirtyThreePlus(0, text); }
std::uint32_t GTk(std::string_view sessionKey) { return TimesThirtyThreePlus(5381, sessionKey); }
std::string GTkText(std::string_view sessionKey) { return std::to_string(GTk(sessionKey)); }

}  // namespace qz
