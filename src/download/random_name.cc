// MakeRandomName: length uniform in 5..8; each character a digit with
// probability one third, else a lowercase letter.
#include "download/random_name.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <random>
#include <thread>

namespace qz {
namespace {

std::mt19937_64& ThreadGenerator() {
  // One generator per thread, seeded with what tells the threads apart (the
  // thread's id and where its generator lives) beside the device's bits.
  thread_local std::mt19937_64 generator;
  thread_local bool seeded = false;
  if (!seeded) {
    std::random_device device;
    std::seed_seq seed{
        static_cast<unsigned long long>(device()), static_cast<unsigned long long>(device()),
        static_cast<unsigned long long>(
            std::chrono::steady_clock::now().time_since_epoch().count()),
        static_cast<unsigned long long>(std::hash<std::thread::id>()(std::this_thread::get_id())),
        static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(&generator))};
    generator.seed(seed);
    seeded = true;
  }
  return generator;
}

int Draw(std::mt19937_64& g, int min, int max) {
  return std::uniform_int_distribution<int>(min, max)(g);
}

}  // namespace

std::string MakeRandomName() {
  std::mt19937_64& g = ThreadGenerator();
  int length = Draw(g, 5, 8);
  std::string name;
  name.reserve(length);
  for (int i = 0; i < length; ++i) {
    if (Draw(g, 1, 3) == 1) {
      name += static_cast<char>('0' + Draw(g, 0, 9));
    } else {
      name += static_cast<char>(Draw(g, 97, 122));
    }
  }
  return name;
}

}  // namespace qz
