// The two photo-list patterns: addresses from origin_url, titles from a name
// element between modifytime and origin.
#include "download/photo_list.h"

#include "facilities/pattern_matcher.h"

namespace qz {
namespace {

constexpr const char* kAddressPattern = R"(<origin_url><!\[CDATA\[(.*?) \]\]></origin_url>)";
constexpr const char* kTitlePattern =
    R"(<modifytime>[^\s]*</modifytime>[\s\S]*?<name><!\[CDATA\[(.*?) \]\]></name>)"
    R"([\s\S]*?<origin>[^\s]*</origin>)";

void CaptureInto(PatternMatcher& matcher, const char* pattern, const std::string& subject,
                 std::vector<std::string>* out) {
  matcher.create(pattern);
  int n = matcher.execute(subject);
  out->reserve(n > 0 ? n : 0);
  for (int i = 1; i <= n; ++i) out->push_back(matcher.subMatch(i, 1));
}

}  // namespace

PhotoList ParsePhotoList(const std::string& answer) {
  PhotoList list;
  if (answer.empty()) return list;
  PatternMatcher matcher;
  CaptureInto(matcher, kAddressPattern, answer, &list.addresses);
  CaptureInto(matcher, kTitlePattern, answer, &list.titles);
  return list;
}

}  // namespace qz
