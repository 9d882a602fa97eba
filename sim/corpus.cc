// The corpora: the demo sample, generated ones, photo bytes and export.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>

#include "sim/jpeg_image.h"
#include "sim/scene_drawing.h"
#include "sim/seeded_random.h"
#include "sim/sim_server.h"

namespace qz {
namespace {

constexpr int kBaseVariants = 8;
constexpr size_t kSegmentMax = 4 + 65533;  // marker, length, payload

SimPhoto HeldPhoto(const char* title, uint64_t seed) {
  SimPhoto photo;
  photo.title = title;
  auto bytes =
      std::make_shared<const std::string>(sim::EncodeJpeg(sim::DrawScene(640, 480, seed), 85));
  photo.size = bytes->size();
  photo.bytes = std::move(bytes);
  photo.seed = seed;
  return photo;
}

SimAlbum SampleAlbum(const char* id, const char* name, const char* priv, const char* desc,
                     std::initializer_list<const char*> titles, uint64_t seed) {
  SimAlbum album{id, name, priv, desc, {}};
  for (const char* title : titles) album.photos.push_back(HeldPhoto(title, seed++));
  return album;
}

SimCorpus BuildSample() {
  SimAccount account{"10001", "qzalbum", {}};
  account.albums.push_back(SampleAlbum("s01", "旅行风景", "1", "去年夏天的旅行",
                                       {"海边日落", "山间小路", "湖面倒影", "城市夜景", "海边日落"},
                                       100));
  account.albums.push_back(
      SampleAlbum("s02", "美食记录", "1", "好吃的东西", {"早餐", "火锅", "生日蛋糕"}, 200));
  account.albums.push_back(
      SampleAlbum("s03", "家人朋友", "4", "只给好友看", {"全家福", "毕业合影", "朋友聚会"}, 300));
  account.albums.push_back(
      SampleAlbum("s04", "私密相册", "2", "需要密码", {"秘密一", "秘密二"}, 400));
  return SimCorpus{{account}};
}

// Small viewable JPEGs that generated photos are padded from.
const std::string& BaseJpeg(uint64_t variant) {
  static const auto* bases = [] {
    auto* list = new std::vector<std::string>;
    for (int i = 0; i < kBaseVariants; ++i) {
      list->push_back(sim::EncodeJpeg(sim::DrawScene(96, 64, 9000 + i), 70));
    }
    return list;
  }();
  return (*bases)[variant % kBaseVariants];
}

std::string TrickyTitle(int index) {
  static const std::string kLong = [] {
    std::string text;
    for (int i = 0; i < 60; ++i) text += "长标题测试";  // 300 characters
    return text;
  }();
  switch (index % 17) {
    case 0:
    case 1:
      return "重复的标题";
    case 2:
      return "斜杠/分隔";
    case 3:
      return "冒号:时间 12:30";
    case 4:
      return "反斜杠\\路径";
    case 5:
      return "";
    case 6:
      return "..";
    case 7:
      return kLong;
    case 8:
      return "控制\x01字符\x1f和\x7f";
    // Names Windows takes for devices, with an extension too and with the
    // spaces before it that Windows drops.
    case 10:
      return "CON";
    case 11:
      return "PRN";
    case 12:
      return "LPT1";
    case 13:
      return "CONIN$";
    case 14:
      return "nul";
    case 15:
      return "Con .x";
    case 16:
      return "aux.txt";
    default:
      return "普通照片 " + std::to_string(index);
  }
}

// The first generated album keeps its plain name; the others, with tricky
// titles, take names Windows refuses as they are: devices, with an
// extension, with trailing spaces and dots. No two of them are one name
// on Windows once made portable.
std::string GeneratedAlbumName(int a, bool tricky) {
  static const char* const kTricky[] = {"CON", "nul.txt", "aux ", "COM1.", "Prn", "LPT3 .相册"};
  if (!tricky || a == 1) return "生成相册 " + std::to_string(a);
  return kTricky[(a - 2) % (sizeof kTricky / sizeof kTricky[0])];
}

// Appends n seeded bytes.
void AppendSeeded(std::string* out, size_t n, sim::SeededRandom& random) {
  while (n > 0) {
    uint64_t word = random.next();
    for (int i = 0; i < 8 && n > 0; ++i, --n, word >>= 8) *out += static_cast<char>(word & 0xFF);
  }
}

// Comment segments (FF FE, length, payload) of pad bytes in all; pad >= 4.
void AppendCommentPadding(std::string* out, size_t pad, sim::SeededRandom& random) {
  while (pad > 0) {
    size_t segment = std::min(pad, kSegmentMax);
    if (pad - segment > 0 && pad - segment < 4) segment = pad - 4;
    const size_t length = segment - 2;  // the length field counts itself
    *out += '\xFF';
    *out += '\xFE';
    *out += static_cast<char>(length >> 8);
    *out += static_cast<char>(length & 0xFF);
    AppendSeeded(out, segment - 4, random);
    pad -= segment;
  }
}

bool MakeFolder(const std::string& path) {
  return ::mkdir(path.c_str(), 0755) == 0 || errno == EEXIST;
}

bool WriteFile(const std::string& path, const std::string& bytes) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  return std::fclose(file) == 0 && written;
}

}  // namespace

SimCorpus SampleCorpus() {
  static const SimCorpus sample = BuildSample();
  return sample;
}

SimCorpus GenerateCorpus(const GenerateSpec& want) {
  SimAccount account{want.number, want.password, {}};
  for (int a = 1; a <= want.albums; ++a) {
    const std::string n = std::to_string(a);
    SimAlbum album{
        "g" + n, GeneratedAlbumName(a, want.trickyTitles), "1", "自动生成的相册 " + n, {}};
    album.photos.reserve(want.photosPerAlbum);
    for (int p = 1; p <= want.photosPerAlbum; ++p) {
      SimPhoto photo;
      photo.title = want.trickyTitles ? TrickyTitle(p - 1) : "照片 " + n + "-" + std::to_string(p);
      photo.size = want.photoBytes;
      photo.seed = sim::Mix(want.seed * 0x100000001ull + uint64_t(a) * 1000003u + p);
      album.photos.push_back(std::move(photo));
    }
    account.albums.push_back(std::move(album));
  }
  return SimCorpus{{account}};
}

namespace {

// "YYYY-MM-DD HH:MM:SS" of the moment minutes after base, counting 28 days
// a month and 12 months a year so that the text stays a date without a
// calendar.
std::string TimeText(int year, uint64_t minutes) {
  const uint64_t mi = minutes % 60, h = minutes / 60 % 24, days = minutes / 1440;
  char text[32];
  std::snprintf(text, sizeof text, "%04llu-%02llu-%02llu %02llu:%02llu:00",
                static_cast<unsigned long long>(year + days / 336),
                static_cast<unsigned long long>(1 + days / 28 % 12),
                static_cast<unsigned long long>(1 + days % 28), static_cast<unsigned long long>(h),
                static_cast<unsigned long long>(mi));
  return text;
}

}  // namespace

std::string SimPhotoDescription(size_t n) {
  return n % 3 == 1 ? "第 " + std::to_string(n) + " 张的说明" : std::string();
}

std::string SimUploadTime(size_t n) {
  std::string text = TimeText(2020, 1 * 1440 + 3 * 60 + 4 + n - 1);
  return text.substr(0, 17) + "05";
}

std::string SimShootTime(size_t n) {
  if (n % 4 == 3) return "0";
  return "\"" + TimeText(2019, (n - 1) * (1440 + 60)) + "\"";
}

std::string CurrentPhotoKey(const SimAlbum& album, size_t n) {
  return "key-" + album.id + "/" + std::to_string(n) + ".jpg";
}

std::string SimPhotoBytes(const SimPhoto& photo) {
  if (photo.bytes) return *photo.bytes;
  sim::SeededRandom random(photo.seed);
  const std::string& base = BaseJpeg(photo.seed);
  std::string out;
  out.reserve(photo.size);
  if (photo.size < base.size() + 4) {
    AppendSeeded(&out, photo.size, random);
    return out;
  }
  out.append(base, 0, 2);  // SOI
  AppendCommentPadding(&out, photo.size - base.size(), random);
  out.append(base, 2);
  return out;
}

std::string SimVideoBytes(const SimPhoto& photo) {
  const uint64_t held = photo.bytes ? photo.bytes->size() : 0;
  sim::SeededRandom random(sim::HashText(photo.title, photo.seed ^ held ^ 0x6D703476ull));
  std::string out(
      "\0\0\0\x18"
      "ftypmp42"
      "\0\0\0\0"
      "mp42isom",
      24);
  const uint32_t body = 2048 + random.below(2048);
  const uint32_t box = body + 8;
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((box >> shift) & 0xFF);
  out += "mdat";
  AppendSeeded(&out, body, random);
  return out;
}

bool ExportPhotos(const SimCorpus& corpus, const std::string& dir) {
  if (!MakeFolder(dir)) return false;
  for (const SimAccount& account : corpus.accounts) {
    for (const SimAlbum& album : account.albums) {
      const std::string folder = dir + "/" + album.id;
      if (!MakeFolder(folder)) return false;
      for (size_t i = 0; i < album.photos.size(); ++i) {
        const std::string path = folder + "/" + std::to_string(i + 1) + ".jpg";
        if (!WriteFile(path, SimPhotoBytes(album.photos[i]))) return false;
      }
    }
  }
  return true;
}

}  // namespace qz

namespace qz {

bool UrlListCorpus(const std::string& path, SimCorpus* corpus) {
  std::FILE* file = std::fopen(path.c_str(), "r");
  if (file == nullptr) return false;
  SimAlbum album{"b1", "bench", "1", "", {}};
  char line[4096];
  while (std::fgets(line, sizeof line, file) != nullptr) {
    std::string url(line);
    while (!url.empty() && (url.back() == '\n' || url.back() == '\r')) url.pop_back();
    if (url.empty()) continue;
    std::string name = url.substr(url.find_last_of('/') + 1);
    SimPhoto photo;
    photo.title = name.substr(0, name.find_last_of('.'));
    photo.address = url;
    album.photos.push_back(std::move(photo));
  }
  std::fclose(file);
  SimAccount account{"10001", "qzalbum", {std::move(album)}};
  corpus->accounts = {std::move(account)};
  return true;
}

}  // namespace qz
