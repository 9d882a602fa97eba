// The metadata file's JSON by json-c: keys constant and new, so that an
// album of many thousand photos is built in one pass without lookups.
#include "download/album_metadata.h"

#include <json-c/json.h>

#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

#include "download/list_time.h"
#include "download/parallel_runs.h"
#include "text/code_page.h"
#include "text/unicode_units.h"

namespace qz {
namespace {

// Photos whose texts one thread makes, at least.
constexpr size_t kPhotosPerRun = 256;

/// The JSON text of value (taken over and freed), as the file writes it.
std::string ValueText(json_object* value) {
  size_t length = 0;
  // The text belongs to value, so it is copied before json_object_put releases it.
  const char* text = json_object_to_json_string_length(
      value, JSON_C_TO_STRING_SPACED | JSON_C_TO_STRING_NOSLASHESCAPE, &length);
  std::string out(text, length);
  json_object_put(value);
  return out;
}

// The first flag skips the search for an existing key, so a key must not be added twice to one
// object. The second makes json-c keep the pointer instead of a copy, so keys must be literals or
// live as long as the object.
constexpr unsigned kNewKey = JSON_C_OBJECT_ADD_KEY_IS_NEW | JSON_C_OBJECT_KEY_IS_CONSTANT;

// The object takes over value. A null pointer is written as JSON null, which the helpers below use
// for what is not known.
void Add(json_object* object, const char* key, json_object* value) {
  json_object_object_add_ex(object, key, value, kNewKey);
}

/// text as valid UTF-8: an invalid sequence becomes U+FFFD, so that every
/// JSON reader takes the file.
std::string ValidUtf8(std::string_view text) {
  bool ascii = true;
  for (char c : text) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
  if (ascii) return std::string(text);
  std::string out;
  out.reserve(text.size());
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  for (size_t at = 0; at < text.size();) {
    char32_t cp;
    // n is how many bytes were decoded, and the loop moves on by it. A U+FFFD that stands in the
    // text itself takes the same branch and comes out unchanged.
    const size_t n = DecodeUtf8Char(p + at, text.size() - at, &cp);
    if (cp == kReplacementChar) {
      AppendUtf8(cp, &out);
    } else {
      out.append(text.substr(at, n));
    }
    at += n;
  }
  return out;
}

// Empty text gives "", not null; TextOrNull is for fields where empty means absent.
json_object* Text(std::string_view utf8) {
  const std::string valid = ValidUtf8(utf8);
  return json_object_new_string_len(valid.data(), static_cast<int>(valid.size()));
}

json_object* LocalString(const std::string& local) { return Text(LocalToUtf8(local)); }

json_object* TextOrNull(std::string_view utf8) { return utf8.empty() ? nullptr : Text(utf8); }

json_object* Time(int64_t seconds) {
  return seconds == kNoTime || seconds < 0 ? nullptr : Text(ChinaTimeText(seconds));
}

json_object* Count(int64_t value) { return value < 0 ? nullptr : json_object_new_int64(value); }

// Returns a view into the caller's text, which must live on while it is used. Line breaks at the
// ends stay.
std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

json_object* AlbumObject(const AlbumMetadata& metadata) {
  const SelectedAlbum& album = *metadata.album;
  const AlbumFacts& facts = album.facts;
  // json-c writes keys in the order they were added, so the order of the Add calls is the order in
  // the file.
  json_object* object = json_object_new_object();
  Add(object, "id", LocalString(album.id));
  Add(object, "name", LocalString(album.name));
  Add(object, "description", Text(Trimmed(facts.description)));
  Add(object, "type", Text(facts.type));
  Add(object, "created", Time(facts.created));
  Add(object, "modified", Time(facts.modified));
  // The count comes as text and is taken when it is 1 to 11 digits, which std::stoll can neither
  // reject nor overflow on. "120" gives 120; "" and "12a" leave -1, written as null.
  long long count = -1;
  if (!facts.count.empty() && facts.count.size() < 12 &&
      facts.count.find_first_not_of("0123456789") == std::string::npos)
    count = std::stoll(facts.count);
  Add(object, "count", Count(count));
  Add(object, "folder", LocalString(metadata.folderName));
  return object;
}

json_object* PhotoObject(const MetadataPhoto& photo, int n) {
  const RecordedPhoto& listed = *photo.listed;
  const PhotoFacts& facts = listed.facts;
  // A photo without a file has null for file and size. That alone does not mark it failed, which
  // depends on the failure text.
  const bool saved = !photo.file.name.empty();
  json_object* object = json_object_new_object();
  Add(object, "n", json_object_new_int(n));
  Add(object, "file", saved ? Text(photo.file.name) : nullptr);
  Add(object, "title", LocalString(listed.title));
  Add(object, "description", Text(facts.description));
  Add(object, "key", TextOrNull(listed.key));
  Add(object, "url", TextOrNull(listed.address));
  Add(object, "width", Count(facts.width));
  Add(object, "height", Count(facts.height));
  Add(object, "taken", Time(facts.taken));
  Add(object, "uploaded", Time(facts.uploaded));
  Add(object, "size", saved ? Count(photo.file.size) : nullptr);
  Add(object, "video", json_object_new_boolean(facts.video));
  // For a saved photo this tells of the file on disk, which may differ from what the list now
  // offers; otherwise it follows the list.
  Add(object, "smaller", json_object_new_boolean(saved ? photo.file.reduced : listed.reduced));
  const bool failed = !photo.failure.empty();
  Add(object, "failed", json_object_new_boolean(failed));
  Add(object, "reason", failed ? Text(photo.failure) : nullptr);
  return object;
}

}  // namespace

const std::string& AlbumMetadataFileName() {
  static const std::string kName = LocalText("相册信息.json");
  return kName;
}

std::string AlbumMetadataText(const AlbumMetadata& metadata) {
  // Each photo's object as text on its own line, in runs on a few threads:
  // an album of many thousand photos is most of the file's cost.
  const size_t count = metadata.photos.size();
  // Runs may end in any order, so bounds notes where each began. If the run from photo 256 ends
  // before the one from 0, bounds holds {256, 0}, {0, 1}; sorted by first photo it becomes {0, 1},
  // {256, 0}, and runs[1] is written first.
  std::vector<std::string> runs;                // in the order they ended
  std::vector<std::pair<size_t, size_t>> bounds;  // first photo, index in runs
  std::mutex boundsMutex;
  ForEachRun(count, kPhotosPerRun, [&](size_t from, size_t to) {
    std::string text;
    text.reserve((to - from) * 400);
    for (size_t k = from; k < to; ++k) {
      if (k > from) text += ",\n";
      // The number comes from the place in the whole list, not in the run, so it does not depend
      // on how the photos were split.
      text += ValueText(PhotoObject(metadata.photos[k], static_cast<int>(k + 1)));
    }
    std::lock_guard<std::mutex> lock(boundsMutex);
    // runs.size() is the index the text gets on the next line; both steps need the same lock, or
    // another run could slip in between.
    bounds.emplace_back(from, runs.size());
    runs.push_back(std::move(text));
  });
  std::sort(bounds.begin(), bounds.end());
  std::string photos;
  for (const auto& [from, index] : bounds) {
    // A run has no comma at either end, so the one between two runs is added here.
    if (!photos.empty()) photos += ",\n";
    photos += runs[index];
  }
  // The outer object is put together by hand, so the photos need not be held as one JSON tree.
  // Texts go through ValueText, which escapes them. An album without photos gives "photos": [].
  return "{\"format\": 1, \"account\": " + ValueText(LocalString(metadata.account)) +
         ",\n\"album\": " + ValueText(AlbumObject(metadata)) + ",\n\"photos\": [" +
         (photos.empty() ? "" : "\n" + photos + "\n") +
         "],\n\"written\": " + ValueText(Text(UtcTimeText(metadata.written))) + "}\n";
}

}  // namespace qz
