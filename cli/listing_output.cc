// JSON is written by json-c, the library the task records already use.
#include "cli/listing_output.h"

#include <json-c/json.h>

#include <cstdio>
#include <string>

#include "cli/console.h"
#include "text/code_page.h"
#include "text/terminal_text.h"

namespace qz {
namespace {

void AddText(json_object* object, const char* field, const std::string& local) {
  const std::string text = LocalToUtf8(local);
  json_object_object_add(object, field,
                         json_object_new_string_len(text.data(), static_cast<int>(text.size())));
}

/// The photo count as a number; null when the service sent no number.
json_object* CountValue(const std::string& text) {
  if (text.empty() || text.size() > 12 || text.find_first_not_of("0123456789") != std::string::npos)
    return nullptr;
  return json_object_new_int64(std::stoll(text));
}

/// Prints array as one line and releases it.
void PrintJson(json_object* array) {
  WriteText(stdout, json_object_to_json_string_ext(
                        array, JSON_C_TO_STRING_PLAIN | JSON_C_TO_STRING_NOSLASHESCAPE));
  WriteText(stdout, "\n");
  json_object_put(array);
}

void PrintLine(const std::vector<std::string>& localFields) {
  std::vector<std::string> fields;
  for (const std::string& field : localFields) fields.push_back(LocalToUtf8(field));
  WriteText(stdout, TsvLine(fields));
}

}  // namespace

std::string TsvLine(const std::vector<std::string>& utf8Fields) {
  std::string line;
  for (size_t i = 0; i < utf8Fields.size(); ++i) {
    if (i > 0) line += '\t';
    line += TsvField(utf8Fields[i]);
  }
  return line + '\n';
}

void PrintAlbumList(const std::vector<AlbumRow>& albums, bool json) {
  json_object* array = json ? json_object_new_array() : nullptr;
  for (const AlbumRow& row : albums) {
    const std::string name = CellText(row.name), type = CellText(row.type),
                      description = CellText(row.description), count = CellText(row.count),
                      id = CellText(row.id);
    if (!json) {
      PrintLine({name, type, description, count, id});
      continue;
    }
    json_object* album = json_object_new_object();
    AddText(album, "name", name);
    AddText(album, "type", type);
    AddText(album, "description", description);
    json_object_object_add(album, "count", CountValue(count));
    AddText(album, "id", id);
    json_object_array_add(array, album);
  }
  if (json) PrintJson(array);
}

void PrintPhotoList(const std::vector<ListedPhoto>& photos, bool json) {
  json_object* array = json ? json_object_new_array() : nullptr;
  for (const ListedPhoto& photo : photos) {
    if (!json) {
      PrintLine({photo.title, photo.address, photo.key});
      continue;
    }
    json_object* object = json_object_new_object();
    AddText(object, "title", photo.title);
    AddText(object, "url", photo.address);
    AddText(object, "key", photo.key);
    json_object_array_add(array, object);
  }
  if (json) PrintJson(array);
}

}  // namespace qz
