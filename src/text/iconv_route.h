// The iconv conversions the code-page functions use, one cached descriptor
// per route and thread (iconv descriptors must not be shared by threads).
#pragma once

#include <cstddef>
#include <string>

namespace qz {

/// The conversions in use, named source to target.
enum class IconvRoute {
  kUtf16LeToCp936,
  kUtf8ToGb18030,
  kGb18030ToUtf8,
};

/// How a run of input ended.
enum class IconvStop {
  kDone,        ///< all input converted
  kInvalid,     ///< the input at *in cannot be converted (invalid or unmappable)
  kIncomplete,  ///< the input ends inside a character
};

/// Converts the `*left` bytes at `*in` along route, appending to out. Stops
/// at the first character it cannot convert; *in and *left then point at it.
/// The routes are stateless encodings, so runs need no reset between them.
IconvStop ConvertRun(IconvRoute route, const char** in, size_t* left, std::string* out);

}  // namespace qz
