// UTF-8 to GBK for the service's lists, over iconv.
#pragma once

#include <string>
#include <string_view>

namespace qz::sim {

/// The GBK bytes of a UTF-8 text. A character without a GBK form, or an
/// invalid byte, becomes "?".
std::string Utf8ToGbk(std::string_view utf8);

}  // namespace qz::sim
