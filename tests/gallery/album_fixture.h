// Album folders as a download leaves them, for the gallery's tests: photo
// files and a 相册信息.json written here, independently of the program.
#pragma once

#include <string>
#include <vector>

namespace qz::testing {

struct FixturePhoto {
  std::string file;   ///< empty: not saved
  std::string title, description, taken;
  std::string bytes;  ///< the file's content
  bool video = false;
  bool failed = false;
  std::string reason;
};

struct FixtureAlbum {
  std::string name, description, type = "公开", created, modified;
  std::string account = "10001";
  std::vector<FixturePhoto> photos;
};

/// A saved photo; a video; a listed photo that could not be saved.
FixturePhoto Saved(const std::string& file, const std::string& title, const std::string& bytes,
                   const std::string& description = "", const std::string& taken = "");
FixturePhoto Video(const std::string& file, const std::string& title);
FixturePhoto Lost(const std::string& title, const std::string& reason);

/// A JPEG of width x height, one colour.
std::string SolidJpeg(int width, int height, int r, int g, int b);
/// A JPEG of a drawn landscape.
std::string SceneJpeg(int width, int height, unsigned seed);
/// A 1 x 1 GIF, pure red.
std::string RedGif();

/// Makes folder and writes the photos' files and the album's 相册信息.json.
void WriteAlbumFolder(const std::string& folder, const FixtureAlbum& album);

}  // namespace qz::testing
