// Generated photo-list answers in GBK, shaped like the service's.
#pragma once

#include <string>

namespace qz {

/// A photo list of `photos` entries, each with a modify time, other
/// elements, a Chinese title in CDATA ending with a blank, an origin and an
/// origin address. With titleBlank false the titles lack the closing blank.
std::string MakePhotoList(int photos, bool titleBlank = true);

}  // namespace qz
