// A QR picture read back to modules: compared with libqrencode's own matrix
// of the same text, at two scales; half blocks drawn two rows a line.
#include <gtest/gtest.h>
#include <qrencode.h>

#include "frontend/qr_modules.h"
#include "sim/qr_png.h"

namespace qz {
namespace {

TEST(QrModules, PictureReadsBackToTheEncodersMatrix) {
  const std::string text = "https://txz.qq.com/p?k=123456789&f=549000912";
  QRcode* code = QRcode_encodeString8bit(text.c_str(), 0, QR_ECLEVEL_M);
  ASSERT_NE(code, nullptr);
  for (int scale : {3, 5}) {
    QrModules modules;
    ASSERT_TRUE(QrModulesFromPng(sim::QrPng(text, scale), &modules)) << scale;
    ASSERT_EQ(modules.size, code->width);
    int differences = 0;
    for (int y = 0; y < code->width; ++y) {
      for (int x = 0; x < code->width; ++x) {
        differences += modules.at(x, y) != ((code->data[y * code->width + x] & 1) != 0);
      }
    }
    EXPECT_EQ(differences, 0) << scale;
  }
  QRcode_free(code);
}

TEST(QrModules, NoPictureNoModules) {
  QrModules modules;
  EXPECT_FALSE(QrModulesFromPng("", &modules));
  EXPECT_FALSE(QrModulesFromPng("\x89PNG\r\n\x1a\nbroken", &modules));
  EXPECT_FALSE(QrModulesFromPng("GIF89a", &modules));
}

TEST(QrModules, HalfBlocksTwoRowsALine) {
  QrModules modules;
  modules.size = 21;
  modules.dark.assign(21 * 21, true);
  const std::string text = QrHalfBlocks(modules, false);
  // 21 modules and 2 quiet ones each side: 25 rows in 13 lines.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 13);
  // The first line: quiet rows only, drawn light.
  std::string first;
  for (int i = 0; i < 25; ++i) first += "\u2588";
  EXPECT_EQ(text.substr(0, text.find('\n')), first);
  // The middle lines: light quiet columns around dark modules.
  const size_t second = text.find('\n') + 1;
  const std::string line = text.substr(second, text.find('\n', second) - second);
  EXPECT_EQ(line, "\u2588\u2588" + std::string(21, ' ') + "\u2588\u2588");
  // The last line: a quiet row over nothing, the upper halves light.
  std::string last;
  for (int i = 0; i < 25; ++i) last += "\u2580";
  EXPECT_EQ(text.substr(text.rfind('\n', text.size() - 2) + 1), last + "\n");
}

}  // namespace
}  // namespace qz
