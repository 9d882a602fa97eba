// Small pictures' arithmetic: the box, the averaging, and the eight EXIF
// orientations against the pictures of their definition.
#include "gallery/picture_scale.h"

#include <gtest/gtest.h>

namespace qz {
namespace {

// A picture whose pixels are letters: one byte of each pixel names it.
RgbPixels Letters(int width, const std::string& rows) {
  RgbPixels p{width, static_cast<int>(rows.size()) / width, {}};
  for (char c : rows) p.bytes.insert(p.bytes.end(), {std::uint8_t(c), 0, 0});
  return p;
}

std::string RowsOf(const RgbPixels& p) {
  std::string s;
  for (int y = 0; y < p.height; ++y) {
    if (y) s += '/';
    for (int x = 0; x < p.width; ++x) s += static_cast<char>(p.bytes[(std::size_t(y) * p.width + x) * 3]);
  }
  return s;
}

TEST(PictureScaleTest, OrientationsShowThePictureUpright) {
  // The stored picture ABC/DEF; each row: how the orientation shows it
  // (TIFF 6.0 / EXIF 2.3, tag 274).
  const RgbPixels stored = Letters(3, "ABCDEF");
  const struct {
    int orientation;
    const char* shown;
  } cases[] = {
      {1, "ABC/DEF"},    {2, "CBA/FED"},    {3, "FED/CBA"},    {4, "DEF/ABC"},
      {5, "AD/BE/CF"},   {6, "DA/EB/FC"},   {7, "FC/EB/DA"},   {8, "CF/BE/AD"},
      {0, "ABC/DEF"},    {9, "ABC/DEF"},
  };
  for (const auto& c : cases) EXPECT_EQ(RowsOf(Upright(stored, c.orientation)), c.shown) << c.orientation;
}

// The APP1 segment of a JPEG with one IFD entry (tag, type SHORT, value).
std::string Exif(bool little, unsigned tag, unsigned value) {
  auto u16 = [&](unsigned v) {
    return little ? std::string{char(v & 0xFF), char(v >> 8)} : std::string{char(v >> 8), char(v & 0xFF)};
  };
  auto u32 = [&](unsigned v) { return little ? u16(v & 0xFFFF) + u16(v >> 16) : u16(v >> 16) + u16(v & 0xFFFF); };
  return std::string("Exif\0\0", 6) + (little ? "II" : "MM") + u16(42) + u32(8) + u16(1) + u16(tag) +
         u16(3) + u32(1) + u16(value) + u16(0) + u32(0);
}

TEST(PictureScaleTest, ReadsTheOrientationTag) {
  EXPECT_EQ(ExifOrientation(Exif(true, 0x0112, 6)), 6);
  EXPECT_EQ(ExifOrientation(Exif(false, 0x0112, 8)), 8);
  EXPECT_EQ(ExifOrientation(Exif(true, 0x0110, 6)), 1);   // another tag
  EXPECT_EQ(ExifOrientation(Exif(false, 0x0112, 9)), 1);  // no orientation
  const std::string whole = Exif(true, 0x0112, 3);
  for (std::size_t cut = 0; cut < whole.size() - 4; ++cut)
    EXPECT_EQ(ExifOrientation(whole.substr(0, cut)), 1) << cut;
  EXPECT_EQ(ExifOrientation("JFIF"), 1);
}

TEST(PictureScaleTest, FitsTheBoxKeepingProportions) {
  const struct {
    int w, h, fw, fh;
  } cases[] = {
      {1920, 1080, 360, 202}, {1080, 1920, 202, 360}, {360, 360, 360, 360},
      {100, 50, 100, 50},     {10000, 3, 360, 1},     {0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    int w = -1, h = -1;
    FitInBox(c.w, c.h, 360, &w, &h);
    EXPECT_EQ(w, c.fw) << c.w << "x" << c.h;
    EXPECT_EQ(h, c.fh) << c.w << "x" << c.h;
  }
}

TEST(PictureScaleTest, AveragesThePixelsEachNewOneCovers) {
  RgbPixels in{4, 2, {}};
  const int reds[8] = {0, 10, 200, 255, 20, 30, 100, 0};
  for (int r : reds) in.bytes.insert(in.bytes.end(), {std::uint8_t(r), 7, 255});
  const RgbPixels out = ScaleDown(in, 2, 1);
  ASSERT_EQ(out.bytes.size(), 6u);
  EXPECT_EQ(out.bytes[0], 15);   // (0 + 10 + 20 + 30) / 4
  EXPECT_EQ(out.bytes[3], 139);  // (200 + 255 + 100 + 0) / 4, rounded
  EXPECT_EQ(out.bytes[1], 7);
  EXPECT_EQ(out.bytes[5], 255);
}

}  // namespace
}  // namespace qz
