// Folder preparation: "\" and "/" both separate, folders are made under
// their UTF-8 names, and names are cut and cleaned one
// character (not one byte) at a time.
#include "download/folders.h"

#include "download/file_system.h"
#include "text/code_page.h"
#include "text/local_chars.h"

namespace qz {
namespace {

/// Length in bytes of the character that starts at text[at].
size_t CharLength(const std::string& text, size_t at) {
  return LocalCharLength(text, at, CharRule::kGbk);
}

bool IsForbiddenInName(unsigned char byte) {
  switch (byte) {
    case '\\':
    case '/':
    case ':':
    case '*':
    case '?':
    case '"':
    case '<':
    case '>':
    case '|':
      return true;
    default:
      return byte >= 0x01 && byte <= 0x1F;
  }
}

/// The path with every single-byte "\" turned into "/" and one trailing
/// separator removed.
std::string NormalisedPath(const std::string& path) {
  std::string result;
  result.reserve(path.size());
  for (size_t at = 0; at < path.size();) {
    size_t length = CharLength(path, at);
    if (length == 1 && path[at] == '\\') {
      result += '/';
    } else {
      result.append(path, at, length);
    }
    at += length;
  }
  if (!result.empty() && result.back() == '/') result.pop_back();
  return result;
}

bool IsDirectory(const std::string& path) { return IsFolder(LocalToFileSystem(path)); }

size_t Utf8Size(const std::string& local) { return LocalToUtf8(local).size(); }

}  // namespace

std::vector<std::string> DirectoryRequests(const std::string& path) {
  std::string normalised = NormalisedPath(path);
  std::vector<std::string> requests;
  if (normalised.empty()) return requests;
  // After normalisation every "/" is a separator: "/" never ends a character.
  std::string prefix;
  size_t start = 0;
  for (;;) {
    size_t slash = normalised.find('/', start);
    std::string segment = normalised.substr(start, slash - start);
    requests.push_back(prefix + segment);
    if (slash == std::string::npos) break;
    prefix += segment + '/';
    start = slash + 1;
    if (start == normalised.size()) break;  // no segment after a final separator
  }
  return requests;
}

bool MakeDirectoryPath(const std::string& path) {
  for (const std::string& request : DirectoryRequests(path)) {
    MakeFolder(LocalToFileSystem(request));  // outcome ignored, as for every segment
  }
  std::string normalised = NormalisedPath(path);
  return !normalised.empty() && IsDirectory(normalised);
}

std::string ToFileNamePart(const std::string& title) {
  std::string result;
  result.reserve(title.size());
  bool onlyDots = true;
  for (size_t at = 0; at < title.size();) {
    size_t length = CharLength(title, at);
    unsigned char byte = static_cast<unsigned char>(title[at]);
    if (length == 1 && IsForbiddenInName(byte)) {
      result += '_';
    } else {
      result.append(title, at, length);
    }
    onlyDots = onlyDots && length == 1 && byte == '.';
    at += length;
  }
  if (!result.empty() && onlyDots) return "_";
  return result;
}

std::string FitFileName(const std::string& stem, const std::string& suffix, size_t maxBytes) {
  if (Utf8Size(stem + suffix) <= maxBytes) return stem;
  std::vector<size_t> ends{0};  // byte length of the first k characters
  for (size_t at = 0; at < stem.size();) {
    at += CharLength(stem, at);
    ends.push_back(at);
  }
  // Largest character count whose prefix still fits; UTF-8 length grows
  // with every whole character added.
  size_t low = 0;
  size_t high = ends.size() - 1;
  if (Utf8Size(suffix) > maxBytes) return std::string();
  while (low < high) {
    size_t middle = (low + high + 1) / 2;
    if (Utf8Size(stem.substr(0, ends[middle]) + suffix) <= maxBytes) {
      low = middle;
    } else {
      high = middle - 1;
    }
  }
  return stem.substr(0, ends[low]);
}

}  // namespace qz
