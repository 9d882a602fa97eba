// The two photo-list patterns: addresses from origin_url, titles from a name
// element between modifytime and origin.
#include "download/photo_list.h"

#include <system_error>
#include <thread>

#include "facilities/pattern_matcher.h"

namespace qz {
namespace {

constexpr const char* kAddressPattern = R"(<origin_url><!\[CDATA\[(.*?) \]\]></origin_url>)";
constexpr const char* kTitlePattern =
    R"(<modifytime>[^\s]*</modifytime>[\s\S]*?<name><!\[CDATA\[(.*?) \]\]></name>)"
    R"([\s\S]*?<origin>[^\s]*</origin>)";

// Lists of at least this size match their titles on a second thread.
constexpr size_t kOwnThreadBytes = 64 * 1024;

void CaptureInto(PatternMatcher& matcher, const std::string& subject,
                 std::vector<std::string>* out) {
  int n = matcher.execute(subject);
  out->reserve(n > 0 ? n : 0);
  for (int i = 1; i <= n; ++i) out->push_back(matcher.subMatch(i, 1));
}

/// Where each address match ends in answer. The patterns have no anchors,
/// so a match's text first occurs after the previous match exactly where it
/// was found.
std::vector<size_t> MatchEnds(const PatternMatcher& matcher, const std::string& answer) {
  std::vector<size_t> ends;
  size_t from = 0;
  for (int i = 1; i <= matcher.matchCount(); ++i) {
    std::string value = matcher.matchValue(i);
    size_t at = answer.find(value, from);
    if (at == std::string::npos) break;
    from = at + value.size();
    ends.push_back(from);
  }
  return ends;
}

/// Pairs every address with the title read from its own element: the text
/// after the previous address up to the end of this one. A title that
/// cannot be read (a line break in it, say) then costs only its own photo.
void PairByElement(const std::string& answer, const std::vector<size_t>& ends,
                   const std::vector<std::string>& addresses, PhotoList* list) {
  PatternMatcher titles;
  titles.create(kTitlePattern);
  size_t start = 0;
  for (size_t k = 0; k <= ends.size(); ++k) {
    size_t end = k < ends.size() ? ends[k] : answer.size();
    int n = titles.execute(answer.substr(start, end - start));
    if (k < ends.size()) {
      list->photos.push_back({n > 0 ? titles.subMatch(1, 1) : std::string(), addresses[k], n > 0});
    } else {
      for (int i = 1; i <= n; ++i) list->photos.push_back({titles.subMatch(i, 1), std::string()});
    }
    start = end;
  }
}

}  // namespace

PhotoList ParsePhotoList(const std::string& answer) {
  PhotoList list;
  if (answer.empty()) return list;
  // The two patterns read the same answer independently: a long list has
  // its titles matched on a thread of its own meanwhile.
  auto readTitles = [&answer, &list] {
    PatternMatcher titles;
    titles.create(kTitlePattern);
    CaptureInto(titles, answer, &list.titles);
  };
  std::thread titleThread;
  if (answer.size() >= kOwnThreadBytes) {
    try {
      titleThread = std::thread(readTitles);
    } catch (const std::system_error&) {
      // no thread to be had: read them below
    }
  }
  PatternMatcher matcher;
  matcher.create(kAddressPattern);
  CaptureInto(matcher, answer, &list.addresses);
  std::vector<size_t> ends = MatchEnds(matcher, answer);
  if (titleThread.joinable()) {
    titleThread.join();
  } else {
    readTitles();
  }

  // As many titles as addresses: the k-th title goes with the k-th address.
  if (list.titles.size() == list.addresses.size() || ends.size() != list.addresses.size()) {
    for (size_t k = 0; k < list.titles.size(); ++k) {
      list.photos.push_back(
          {list.titles[k], k < list.addresses.size() ? list.addresses[k] : std::string()});
    }
    return list;
  }
  PairByElement(answer, ends, list.addresses, &list);
  return list;
}

}  // namespace qz
