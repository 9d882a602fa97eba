// The fixtures' files: JPEGs from the substitute service's drawing, the
// metadata through json-c.
#include "tests/gallery/album_fixture.h"

#include <json-c/json.h>
#include <sys/stat.h>

#include <fstream>

#include "sim/jpeg_image.h"
#include "sim/scene_drawing.h"

namespace qz::testing {
namespace {

void Put(json_object* o, const char* key, const std::string& text) {
  json_object_object_add(o, key, text.empty() ? nullptr : json_object_new_string(text.c_str()));
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace

FixturePhoto Saved(const std::string& file, const std::string& title, const std::string& bytes,
                   const std::string& description, const std::string& taken) {
  FixturePhoto photo;
  photo.file = file;
  photo.title = title;
  photo.bytes = bytes;
  photo.description = description;
  photo.taken = taken;
  return photo;
}

FixturePhoto Video(const std::string& file, const std::string& title) {
  FixturePhoto photo = Saved(file, title, "not a picture: a video's bytes");
  photo.video = true;
  return photo;
}

FixturePhoto Lost(const std::string& title, const std::string& reason) {
  FixturePhoto photo;
  photo.title = title;
  photo.failed = true;
  photo.reason = reason;
  return photo;
}

std::string SolidJpeg(int width, int height, int r, int g, int b) {
  sim::RgbImage image(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      unsigned char* p = image.at(x, y);
      p[0] = static_cast<unsigned char>(r);
      p[1] = static_cast<unsigned char>(g);
      p[2] = static_cast<unsigned char>(b);
    }
  return sim::EncodeJpeg(image, 90);
}

std::string SceneJpeg(int width, int height, unsigned seed) {
  return sim::EncodeJpeg(sim::DrawScene(width, height, seed), 85);
}

std::string RedGif() {
  static const unsigned char kGif[] = {
      'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0,  // 1 x 1, two colours
      0xFF, 0, 0, 0, 0, 0,                                   // red, black
      ',', 0, 0, 0, 0, 1, 0, 1, 0, 0,                        // the image
      2, 2, 0x44, 0x01, 0, ';'};                             // pixel 0; the end
  return std::string(reinterpret_cast<const char*>(kGif), sizeof kGif);
}

void WriteAlbumFolder(const std::string& folder, const FixtureAlbum& album) {
  ::mkdir(folder.c_str(), 0755);
  json_object* top = json_object_new_object();
  json_object_object_add(top, "format", json_object_new_int(1));
  Put(top, "account", album.account);
  json_object* a = json_object_new_object();
  Put(a, "id", "id-" + album.name);
  Put(a, "name", album.name);
  Put(a, "description", album.description);
  Put(a, "type", album.type);
  Put(a, "created", album.created);
  Put(a, "modified", album.modified);
  json_object_object_add(a, "count", json_object_new_int(static_cast<int>(album.photos.size())));
  const std::size_t slash = folder.find_last_of('/');
  Put(a, "folder", folder.substr(slash + 1));
  json_object_object_add(top, "album", a);
  json_object* photos = json_object_new_array();
  int n = 0;
  for (const FixturePhoto& photo : album.photos) {
    json_object* p = json_object_new_object();
    json_object_object_add(p, "n", json_object_new_int(++n));
    Put(p, "file", photo.file);
    Put(p, "title", photo.title);
    Put(p, "description", photo.description);
    Put(p, "key", "k" + std::to_string(n));
    Put(p, "url", "http://photo.example/" + std::to_string(n));
    json_object_object_add(p, "width", nullptr);
    json_object_object_add(p, "height", nullptr);
    Put(p, "taken", photo.taken);
    Put(p, "uploaded", "");
    json_object_object_add(p, "size", photo.file.empty() ? nullptr
                                          : json_object_new_int64(static_cast<int64_t>(photo.bytes.size())));
    json_object_object_add(p, "video", json_object_new_boolean(photo.video));
    json_object_object_add(p, "smaller", json_object_new_boolean(false));
    json_object_object_add(p, "failed", json_object_new_boolean(photo.failed));
    Put(p, "reason", photo.reason);
    json_object_array_add(photos, p);
    if (!photo.file.empty()) WriteFile(folder + "/" + photo.file, photo.bytes);
  }
  json_object_object_add(top, "photos", photos);
  Put(top, "written", "2027-01-05T04:00:00Z");
  WriteFile(folder + "/相册信息.json",
            json_object_to_json_string_ext(top, JSON_C_TO_STRING_PRETTY | JSON_C_TO_STRING_NOSLASHESCAPE));
  json_object_put(top);
}

}  // namespace qz::testing
