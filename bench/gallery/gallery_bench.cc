// gallery_bench [PHOTOS [WIDTH HEIGHT]]: an album of PHOTOS photos (default
// 10 000 of 1920 x 1080, hard links to one JPEG so the disk holds one), its
// small pictures made, made again (all reused), the album and account
// pages written; then, when chromium is there, the album page opened in it
// (--dump-dom) against a blank page. Prints one line per figure.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "gallery/album_record.h"
#include "gallery/gallery.h"
#include "gallery/thumbnail.h"
#include "gallery/thumbnails.h"
#include "sim/jpeg_image.h"
#include "sim/scene_drawing.h"

namespace {

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

double RunSeconds(const std::string& command) {
  const auto start = std::chrono::steady_clock::now();
  if (std::system(command.c_str()) != 0) return -1;
  return Seconds(start);
}

}  // namespace

int main(int argc, char** argv) {
  const int photos = argc > 1 ? std::atoi(argv[1]) : 10000;
  const int width = argc > 3 ? std::atoi(argv[2]) : 1920;
  const int height = argc > 3 ? std::atoi(argv[3]) : 1080;
  char root[] = "/tmp/qz-gallery-bench-XXXXXX";
  if (::mkdtemp(root) == nullptr) return 1;
  const std::string account = std::string(root) + "/10001";
  const std::string album = account + "/big";
  ::mkdir(account.c_str(), 0755);
  ::mkdir(album.c_str(), 0755);
  const std::string jpeg = qz::sim::EncodeJpeg(qz::sim::DrawScene(width, height, 7), 88);
  const std::string first = album + "/1.JPG";
  std::ofstream(first, std::ios::binary) << jpeg;
  std::string json = "{\"format\": 1, \"account\": \"10001\", \"album\": {\"name\": \"big\", "
                     "\"folder\": \"big\", \"count\": " + std::to_string(photos) + "}, \"photos\": [";
  for (int n = 1; n <= photos; ++n) {
    const std::string name = std::to_string(n) + ".JPG";
    if (n > 1 && ::link(first.c_str(), (album + "/" + name).c_str()) != 0) return 1;
    json += (n > 1 ? ",\n" : "\n") + std::string("{\"n\": ") + std::to_string(n) + ", \"file\": \"" +
            name + "\", \"title\": \"照片 " + std::to_string(n) +
            "\", \"description\": \"第 " + std::to_string(n) +
            " 张\", \"taken\": \"2015-05-30T08:00:00+08:00\", \"video\": false}";
  }
  std::ofstream(album + "/相册信息.json") << json << "]}";

  qz::AlbumRecord record;
  std::string error;
  if (!qz::ReadAlbumRecord(album + "/相册信息.json", &record, &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  std::printf("photos %d of %dx%d, %zu bytes each\n", photos, width, height, jpeg.size());
  auto start = std::chrono::steady_clock::now();
  const int alone = std::min(photos, 200);
  for (int n = 1; n <= alone; ++n) {
    std::string small;
    qz::MakeThumbnail(first, qz::kThumbnailBox, &small, &error);
  }
  std::printf("one small picture, read and made in memory: %.2f ms\n",
              1000 * Seconds(start) / alone);
  start = std::chrono::steady_clock::now();
  qz::ThumbnailCount made;
  qz::PrepareThumbnails(album, record, &made);
  const double makeSeconds = Seconds(start);
  std::printf("small pictures made: %d in %.2f s, %.2f ms each\n", made.made, makeSeconds,
              1000 * makeSeconds / photos);
  start = std::chrono::steady_clock::now();
  qz::ThumbnailCount reused;
  qz::PrepareThumbnails(album, record, &reused);
  std::printf("small pictures reused: %d in %.3f s\n", reused.reused, Seconds(start));
  // The paths are ASCII: their local form is their UTF-8 form.
  start = std::chrono::steady_clock::now();
  if (!qz::WriteAlbumGallery(album, &error) || !qz::WriteAccountGallery(account, &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  struct stat page;
  ::stat((album + "/index.html").c_str(), &page);
  std::printf("pages written (small pictures reused): %.3f s, album page %lld bytes\n",
              Seconds(start), static_cast<long long>(page.st_size));

  if (std::system("command -v chromium >/dev/null") == 0) {
    const std::string browser =
        "chromium --headless --no-sandbox --disable-gpu --no-first-run --user-data-dir=" +
        std::string(root) + "/profile --dump-dom ";
    std::ofstream(std::string(root) + "/blank.html") << "<!doctype html><p>x";
    RunSeconds(browser + "file://" + root + "/blank.html >/dev/null 2>&1");  // warm up
    double blank = 1e9, full = 1e9;
    for (int i = 0; i < 3; ++i) {
      blank = std::min(blank, RunSeconds(browser + "file://" + root + "/blank.html >/dev/null 2>&1"));
      full = std::min(full, RunSeconds(browser + "file://" + album + "/index.html >/dev/null 2>&1"));
    }
    std::printf("chromium --dump-dom: blank page %.2f s, album page %.2f s: %.2f s for the album\n",
                blank, full, full - blank);
  }
  std::system(("rm -rf " + std::string(root)).c_str());
  return 0;
}
