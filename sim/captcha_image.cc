// Draws verification codes with a 5x7 bitmap font of our own, scaled up,
// on a noisy light background, and encodes the picture as JPEG.
#include "sim/captcha_image.h"

#include <cstring>

#include "sim/jpeg_image.h"
#include "sim/seeded_random.h"

namespace qz::sim {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
constexpr int kWidth = 130, kHeight = 54;
constexpr int kScaleX = 5, kScaleY = 6, kGap = 6, kLeft = 6;

// Seven rows of five bits per glyph, in kAlphabet's order.
constexpr unsigned char kFont[32][7] = {
    {0b01110, 0b10001, 0b10001, 0b11111, 0b10001, 0b10001, 0b10001},  // A
    {0b11110, 0b10001, 0b10001, 0b11110, 0b10001, 0b10001, 0b11110},  // B
    {0b01110, 0b10001, 0b10000, 0b10000, 0b10000, 0b10001, 0b01110},  // C
    {0b11110, 0b10001, 0b10001, 0b10001, 0b10001, 0b10001, 0b11110},  // D
    {0b11111, 0b10000, 0b10000, 0b11110, 0b10000, 0b10000, 0b11111},  // E
    {0b11111, 0b10000, 0b10000, 0b11110, 0b10000, 0b10000, 0b10000},  // F
    {0b01110, 0b10001, 0b10000, 0b10111, 0b10001, 0b10001, 0b01111},  // G
    {0b10001, 0b10001, 0b10001, 0b11111, 0b10001, 0b10001, 0b10001},  // H
    {0b00111, 0b00010, 0b00010, 0b00010, 0b00010, 0b10010, 0b01100},  // J
    {0b10001, 0b10010, 0b10100, 0b11000, 0b10100, 0b10010, 0b10001},  // K
    {0b10000, 0b10000, 0b10000, 0b10000, 0b10000, 0b10000, 0b11111},  // L
    {0b10001, 0b11011, 0b10101, 0b10101, 0b10001, 0b10001, 0b10001},  // M
    {0b10001, 0b10001, 0b11001, 0b10101, 0b10011, 0b10001, 0b10001},  // N
    {0b11110, 0b10001, 0b10001, 0b11110, 0b10000, 0b10000, 0b10000},  // P
    {0b01110, 0b10001, 0b10001, 0b10001, 0b10101, 0b10010, 0b01101},  // Q
    {0b11110, 0b10001, 0b10001, 0b11110, 0b10100, 0b10010, 0b10001},  // R
    {0b01111, 0b10000, 0b10000, 0b01110, 0b00001, 0b00001, 0b11110},  // S
    {0b11111, 0b00100, 0b00100, 0b00100, 0b00100, 0b00100, 0b00100},  // T
    {0b10001, 0b10001, 0b10001, 0b10001, 0b10001, 0b10001, 0b01110},  // U
    {0b10001, 0b10001, 0b10001, 0b10001, 0b10001, 0b01010, 0b00100},  // V
    {0b10001, 0b10001, 0b10001, 0b10101, 0b10101, 0b10101, 0b01010},  // W
    {0b10001, 0b10001, 0b01010, 0b00100, 0b01010, 0b10001, 0b10001},  // X
    {0b10001, 0b10001, 0b01010, 0b00100, 0b00100, 0b00100, 0b00100},  // Y
    {0b11111, 0b00001, 0b00010, 0b00100, 0b01000, 0b10000, 0b11111},  // Z
    {0b01110, 0b10001, 0b00001, 0b00010, 0b00100, 0b01000, 0b11111},  // 2
    {0b11111, 0b00010, 0b00100, 0b00010, 0b00001, 0b10001, 0b01110},  // 3
    {0b00010, 0b00110, 0b01010, 0b10010, 0b11111, 0b00010, 0b00010},  // 4
    {0b11111, 0b10000, 0b11110, 0b00001, 0b00001, 0b10001, 0b01110},  // 5
    {0b00110, 0b01000, 0b10000, 0b11110, 0b10001, 0b10001, 0b01110},  // 6
    {0b11111, 0b00001, 0b00010, 0b00100, 0b01000, 0b01000, 0b01000},  // 7
    {0b01110, 0b10001, 0b10001, 0b01110, 0b10001, 0b10001, 0b01110},  // 8
    {0b01110, 0b10001, 0b10001, 0b01111, 0b00001, 0b00010, 0b01100},  // 9
};

void SetPixel(RgbImage& image, int x, int y, unsigned char r, unsigned char g, unsigned char b) {
  if (x < 0 || y < 0 || x >= image.width || y >= image.height) return;
  unsigned char* p = image.at(x, y);
  p[0] = r;
  p[1] = g;
  p[2] = b;
}

void DrawGlyph(RgbImage& image, int glyph, int left, int top, SeededRandom& random) {
  const unsigned char r = random.below(120), g = random.below(120), b = random.below(120);
  for (int row = 0; row < 7; ++row) {
    for (int col = 0; col < 5; ++col) {
      if (!(kFont[glyph][row] >> (4 - col) & 1)) continue;
      for (int dy = 0; dy < kScaleY; ++dy) {
        for (int dx = 0; dx < kScaleX; ++dx) {
          SetPixel(image, left + col * kScaleX + dx, top + row * kScaleY + dy, r, g, b);
        }
      }
    }
  }
}

void DrawNoise(RgbImage& image, SeededRandom& random) {
  for (int i = 0; i < 300; ++i) {
    const unsigned char v = random.below(256);
    SetPixel(image, random.below(kWidth), random.below(kHeight), v, 255 - v, v / 2);
  }
  for (int line = 0; line < 2; ++line) {
    int y = random.below(kHeight);
    const int slope = int(random.below(5)) - 2;
    for (int x = 0; x < kWidth; ++x) SetPixel(image, x, y + slope * x / 26, 90, 90, 160);
  }
}

}  // namespace

std::string DrawCaptchaCode(uint64_t seed) {
  SeededRandom random(seed);
  std::string code;
  for (int i = 0; i < 4; ++i) code += kAlphabet[random.below(sizeof(kAlphabet) - 1)];
  return code;
}

std::string DrawCaptchaImage(const std::string& code, uint64_t seed) {
  SeededRandom random(seed ^ 0xC0DEull);
  RgbImage image(kWidth, kHeight);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      SetPixel(image, x, y, 225 + random.below(30), 225 + random.below(30), 200 + x / 3);
    }
  }
  for (size_t i = 0; i < code.size() && i < 4; ++i) {
    const char* found = std::strchr(kAlphabet, code[i]);
    if (code[i] == '\0' || !found) continue;
    const int left = kLeft + int(i) * (5 * kScaleX + kGap);
    DrawGlyph(image, int(found - kAlphabet), left, 3 + random.below(8), random);
  }
  DrawNoise(image, random);
  return EncodeJpeg(image, 90);
}

}  // namespace qz::sim
