// ParseAlbumRecord over json-c: each field checked for its type, null taken
// as "not known".
#include "gallery/album_record.h"

#include <json-c/json.h>

#include <memory>

#include "gallery/whole_file.h"

namespace qz {
namespace {

// A metadata file of a 100 000-photo album is some 50 MB; more is no such file.
constexpr std::size_t kMostRecordBytes = 256u << 20;

// Drops the one reference the handle holds, which frees the whole tree. Objects looked up inside
// the tree are borrowed and must not be put on their own.
struct JsonPut {
  void operator()(json_object* o) const { json_object_put(o); }
};
using JsonHandle = std::unique_ptr<json_object, JsonPut>;

// Reads the members of one object, keeping the first type mistake.
class Fields {
 public:
  // The prefix where goes in front of each message, so that a mistake names the photo or the album
  // it was found in.
  Fields(json_object* object, std::string where) : object_(object), where_(std::move(where)) {}

  // A missing or null member leaves *out as it was, so the record's default stands. A wrong type
  // also leaves it, but is noted in error(); callers can therefore read many fields in a row and
  // check once at the end.
  void text(const char* key, std::string* out) {
    json_object* member = get(key);
    if (member == nullptr) return;
    if (!json_object_is_type(member, json_type_string)) return wrong(key, "a text");
    out->assign(json_object_get_string(member),
                static_cast<std::size_t>(json_object_get_string_len(member)));
  }
  void flag(const char* key, bool* out) {
    json_object* member = get(key);
    if (member == nullptr) return;
    if (!json_object_is_type(member, json_type_boolean)) return wrong(key, "true or false");
    *out = json_object_get_boolean(member) != 0;
  }
  // json-c gives json_type_int only to numbers written without fraction or exponent, so 3.0 is
  // refused.
  template <typename Int>
  void number(const char* key, std::optional<Int>* out) {
    json_object* member = get(key);
    if (member == nullptr) return;
    if (!json_object_is_type(member, json_type_int)) return wrong(key, "a whole number");
    *out = static_cast<Int>(json_object_get_int64(member));
  }
  const std::string& error() const { return error_; }

 private:
  // The member, or null when it is missing or null.
  json_object* get(const char* key) {
    json_object* member = nullptr;
    if (!json_object_object_get_ex(object_, key, &member)) return nullptr;
    return member;  // json-c gives null for a JSON null
  }
  void wrong(const char* key, const char* expected) {
    if (error_.empty()) error_ = where_ + "\"" + key + "\" is not " + expected;
  }

  // Borrowed: the tree must outlive this reader, as it does while ParseAlbumRecord holds its
  // handle.
  json_object* object_;
  std::string where_;
  std::string error_;
};

// Fills one photo from its array entry. Messages count photos from 1, so entry 0 is "photo 1". A
// null entry is refused as well, being no object.
bool ReadPhoto(json_object* entry, std::size_t index, PagePhoto* photo, std::string* error) {
  const std::string where = "photo " + std::to_string(index + 1) + ": ";
  if (!json_object_is_type(entry, json_type_object)) {
    *error = where + "not an object";
    return false;
  }
  Fields f(entry, where);
  std::optional<int> n;
  f.number("n", &n);
  // Without a number of its own, a photo takes its place in the list: entry 4 becomes 5.
  photo->n = n.value_or(static_cast<int>(index + 1));
  f.text("file", &photo->file);
  // A name that is no single name in the album folder is no saved file.
  if (photo->file == "." || photo->file == ".." ||
      photo->file.find_first_of(std::string("/\\\0", 3)) != std::string::npos) {
    // With an empty name the pages treat the photo as not saved, so no address leads out of the
    // album folder. The search set is built with its length of 3 because its last character is a
    // NUL.
    photo->file.clear();
  }
  f.text("title", &photo->title);
  f.text("description", &photo->description);
  f.number("width", &photo->width);
  f.number("height", &photo->height);
  f.text("taken", &photo->taken);
  f.text("uploaded", &photo->uploaded);
  f.flag("video", &photo->video);
  f.flag("smaller", &photo->smaller);
  f.flag("failed", &photo->failed);
  f.text("reason", &photo->reason);
  *error = f.error();
  return error->empty();
}

}  // namespace

const std::string& AlbumRecordFileName() {
  // Built on the first call and kept until the program ends, so callers may hold the reference.
  static const std::string kName = "相册信息.json";
  return kName;
}

// Checks from the outside in: JSON syntax, format, album, then photos. The record is reset first
// and filled along the way, so after false it may be partly filled and is not to be used.
bool ParseAlbumRecord(const std::string& text, AlbumRecord* record, std::string* error) {
  *record = AlbumRecord{};
  json_tokener* tokener = json_tokener_new();
  if (tokener == nullptr) {
    *error = "out of memory";
    return false;
  }
  JsonHandle top(json_tokener_parse_ex(tokener, text.data(), static_cast<int>(text.size())));
  // The error and the end position live in the tokener, so both are read before it is freed.
  const json_tokener_error parsed = json_tokener_get_error(tokener);
  const std::size_t used = json_tokener_get_parse_end(tokener);
  json_tokener_free(tokener);
  // A text that breaks off midway leaves the tokener waiting for more, which is no success either.
  // The text "null" parses well but gives a null pointer, hence the second test.
  if (parsed != json_tokener_success || top == nullptr) {
    *error = std::string("not JSON: ") + json_tokener_error_desc(parsed);
    return false;
  }
  // The tokener stops after the first complete value, so the rest is checked here: "{}" and a line
  // break pass, "{} x" does not.
  if (text.find_first_not_of(" \t\r\n", used) != std::string::npos) {
    *error = "not JSON: text after the object";
    return false;
  }
  if (!json_object_is_type(top.get(), json_type_object)) {
    *error = "not a JSON object";
    return false;
  }
  Fields f(top.get(), "");
  std::optional<int> format;
  f.number("format", &format);
  // The format is settled before other fields are read. A missing one is an empty optional, which
  // never equals 1, and is refused too.
  if (!f.error().empty() || format != 1) {
    *error = "not format 1";
    return false;
  }
  f.text("account", &record->account);
  json_object* album = nullptr;
  if (!json_object_object_get_ex(top.get(), "album", &album) ||
      !json_object_is_type(album, json_type_object)) {
    *error = "\"album\" is not an object";
    return false;
  }
  Fields a(album, "album: ");
  a.text("id", &record->id);
  a.text("name", &record->name);
  a.text("description", &record->description);
  a.text("type", &record->type);
  a.text("created", &record->created);
  a.text("modified", &record->modified);
  a.number("count", &record->count);
  a.text("folder", &record->folder);
  // A mistake at the top level is reported before one inside the album.
  if (!f.error().empty() || !a.error().empty()) {
    *error = f.error().empty() ? a.error() : f.error();
    return false;
  }
  json_object* photos = nullptr;
  // A missing or null list means an album without photos, not an error.
  if (json_object_object_get_ex(top.get(), "photos", &photos) && photos != nullptr) {
    if (!json_object_is_type(photos, json_type_array)) {
      *error = "\"photos\" is not an array";
      return false;
    }
    const std::size_t n = json_object_array_length(photos);
    record->photos.resize(n);
    // One bad entry refuses the whole record; its message is already set by ReadPhoto.
    for (std::size_t i = 0; i < n; ++i) {
      if (!ReadPhoto(json_object_array_get_idx(photos, i), i, &record->photos[i], error))
        return false;
    }
  }
  return true;
}

bool ReadAlbumRecord(const std::string& path, AlbumRecord* record, std::string* error) {
  std::string text;
  if (!ReadWholeFile(path, kMostRecordBytes, &text, error)) return false;
  return ParseAlbumRecord(text, record, error);
}

}  // namespace qz
