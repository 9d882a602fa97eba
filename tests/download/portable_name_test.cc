// Names every system keeps: a photo's file name and an album's folder name
// carry no name Windows takes for a device and no trailing dot or space, on
// Linux as on Windows, and a folder an earlier run saved under its former
// name keeps it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <string>

#include "download/photo_file.h"
#include "download/safe_name.h"
#include "text/code_page.h"

namespace qz {
namespace {

namespace fs = std::filesystem;

std::string Utf8(const std::u8string& text) { return std::string(text.begin(), text.end()); }
fs::path Path(const std::string& utf8) { return fs::path(std::u8string(utf8.begin(), utf8.end())); }

std::string PhotoName(const std::string& titleUtf8) {
  return LocalToUtf8(FirstFileName(Utf8ToLocal(titleUtf8), PhotoNaming::kByTitle));
}

std::string FolderName(const std::string& albumUtf8) {
  return LocalToUtf8(AlbumFolderName(Utf8ToLocal(albumUtf8)));
}

// Microsoft's list of reserved names, COM0 and LPT0 and the superscript
// digits included: some systems accept them, a name mapped here is kept by
// all. Windows looks at the part before the first dot, with the spaces
// before that dot dropped; a trailing dot or space of the whole name goes.
TEST(PortableNameTest, DeviceNamesAndTrailingDotsAndSpaces) {
  struct Case {
    std::string name;    // title or album name, UTF-8
    std::string photo;   // the photo's first file name
    std::string folder;  // the album's folder
  } cases[] = {
      {"CON", "CON_.JPG", "CON_"},
      {"con", "con_.JPG", "con_"},
      {"Prn", "Prn_.JPG", "Prn_"},
      {"aUX", "aUX_.JPG", "aUX_"},
      {"NUL", "NUL_.JPG", "NUL_"},
      {"COM1", "COM1_.JPG", "COM1_"},
      {"com9", "com9_.JPG", "com9_"},
      {"LPT1", "LPT1_.JPG", "LPT1_"},
      {"lPt9", "lPt9_.JPG", "lPt9_"},
      {"COM0", "COM0_.JPG", "COM0_"},
      {"LPT0", "LPT0_.JPG", "LPT0_"},
      {"COM¹", "COM¹_.JPG", "COM¹_"},
      {"lpt³", "lpt³_.JPG", "lpt³_"},
      {"CONIN$", "CONIN$_.JPG", "CONIN$_"},
      {"conout$", "conout$_.JPG", "conout$_"},
      // With an extension, and spaces or dots before it.
      {"nul.txt", "nul_.txt.JPG", "nul_.txt"},
      {"CON.tar.gz", "CON_.tar.gz.JPG", "CON_.tar.gz"},
      {"Con .x", "Con_ .x.JPG", "Con_ .x"},
      {"aux  ..x", "aux_  ..x.JPG", "aux_  ..x"},
      {"COM1.", "COM1_..JPG", "COM1_"},
      {"con ", "con_ .JPG", "con_"},
      {"CON. ", "CON_. .JPG", "CON__"},
      {"LPT3 .相册", "LPT3_ .相册.JPG", "LPT3_ .相册"},
      // Trailing dots and spaces of other names.
      {"旅行.", "旅行..JPG", "旅行_"},
      {"a. .", "a. ..JPG", "a___"},
      {"end ", "end .JPG", "end_"},
      // Names that merely hold a device name, or look like one.
      {"CONSOLE", "CONSOLE.JPG", "CONSOLE"},
      {"COM10", "COM10.JPG", "COM10"},
      {"LPT", "LPT.JPG", "LPT"},
      {"COM", "COM.JPG", "COM"},
      {"COM²³", "COM²³.JPG", "COM²³"},
      {"COM⁴", "COM⁴.JPG", "COM⁴"},
      {"NULL", "NULL.JPG", "NULL"},
      {"CON_", "CON_.JPG", "CON_"},
      {" CON", " CON.JPG", " CON"},
      {"xnul.txt", "xnul.txt.JPG", "xnul.txt"},
      {"CONIN", "CONIN.JPG", "CONIN"},
      {"CON$", "CON$.JPG", "CON$"},
      {"AUX-1", "AUX-1.JPG", "AUX-1"},
      {"旅行 2024", "旅行 2024.JPG", "旅行 2024"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PhotoName(c.name), c.photo);
    EXPECT_EQ(FolderName(c.name), c.folder);
  }
}

/// A scratch folder, removed with what it holds.
struct ScratchFolder {
  fs::path path =
      fs::temp_directory_path() / ("qz-portable-" + std::to_string(std::random_device{}()));
  ScratchFolder() { fs::create_directories(path); }
  ~ScratchFolder() { fs::remove_all(path); }
  std::string utf8() const { return Utf8(path.generic_u8string()); }
};

// Titles whose portable names meet ("CON" and "CON_", "nul" and "NUL_"
// differ only in case, one file on Windows) keep one file each: the
// second takes the collision rule's name, none replaces another.
TEST(PortableNameTest, TitlesThatMeetKeepAFileEach) {
  ScratchFolder folder;
  const std::string titles[] = {"CON", "CON_", "CON", "nul.x", "nul_.x"};
  std::set<std::string> names;
  for (const std::string& title : titles) {
    std::string name, error;
    ASSERT_TRUE(SavePhotoFile(Utf8ToLocal(folder.utf8()), Utf8ToLocal(title), title,
                              PhotoNaming::kByTitle, &name, &error))
        << error;
    names.insert(LocalToUtf8(name));
  }
  ASSERT_EQ(names.size(), 5u);
  std::multiset<std::string> saved;  // each file holds its title's bytes
  for (const auto& entry : fs::directory_iterator(folder.path)) {
    const std::string name = Utf8(entry.path().filename().u8string());
    EXPECT_TRUE(names.count(name)) << name;
    EXPECT_TRUE(name.starts_with("CON_") || name.starts_with("nul_.x")) << name;
    std::ifstream file(entry.path(), std::ios::binary);
    saved.insert(std::string(std::istreambuf_iterator<char>(file), {}));
  }
  EXPECT_EQ(saved, std::multiset<std::string>(std::begin(titles), std::end(titles)));
  EXPECT_TRUE(names.count("CON_.JPG") && names.count("nul_.x.JPG"));
}

// A name cut to fit may end in the spaces after a device name: the device
// is still set apart, and the whole stays within one file name.
TEST(PortableNameTest, ANameCutToFitStaysPortable) {
  const std::string spaced = "CON" + std::string(300, ' ') + "x";
  const std::string photo = PhotoName(spaced);
  EXPECT_EQ(photo.size(), 255u);
  EXPECT_EQ(photo, "CON_" + std::string(247, ' ') + ".JPG");
  const std::string folder = FolderName(spaced);
  EXPECT_EQ(folder, "CON" + std::string(252, '_'));
  const std::string dotted = "相册" + std::string(300, '.');
  EXPECT_EQ(FolderName(dotted), "相册" + std::string(249, '_'));
}

// The folder an earlier run saved an album in under the name it had before
// is used again where a path through that name reaches it: on Linux every
// name; on Windows, which made "旅行." the folder "旅行" and reads it so in
// a longer path, that one, but not "end " (made "end", read "end " in a
// path) nor a device. Elsewhere the album gets its portable name.
TEST(PortableNameTest, AnEarlierFolderKeepsItsName) {
  ScratchFolder scratch;
  const std::string root = scratch.utf8();
  const std::string local = Utf8ToLocal(root);
  struct Case {
    std::string album;  // UTF-8; the earlier folder has this name
    std::string now;    // its folder when there is none
    bool windowsKeeps;  // Windows reaches the earlier folder through its name
  } cases[] = {
      {"CON", "CON_", false},
      {"旅行.", "旅行_", true},
      {"end ", "end_", false},
  };
#ifdef _WIN32
  constexpr bool kWindows = true;
#else
  constexpr bool kWindows = false;
#endif
  for (const Case& c : cases) {
    SCOPED_TRACE(c.album);
    const std::string album = Utf8ToLocal(c.album);
    EXPECT_EQ(LocalToUtf8(AlbumFolderIn(local, album)), root + "/" + c.now);
    std::error_code ignored;
    fs::create_directory(scratch.path / Path(c.album), ignored);
    const bool kept = !kWindows || c.windowsKeeps;
    EXPECT_EQ(LocalToUtf8(AlbumFolderIn(local, album)), root + "/" + (kept ? c.album : c.now));
  }
  // A name that did not change is the folder it always was.
  EXPECT_EQ(AlbumFolderIn(local, "plain"), local + "/plain");
}

}  // namespace
}  // namespace qz
