// A QR-code picture back to its modules, for showing it as text.
//
// The client never knows what a code says (the service makes it); it only
// redraws the picture it got. The modules are read off the PNG: dark pixels
// bounded, the module size taken from the top-left finder pattern (seven
// modules wide), each module sampled at its centre.
#pragma once

#include <string>
#include <vector>

namespace qz {

/// Modules of a square code, row by row; true for dark.
struct QrModules {
  int size = 0;
  std::vector<bool> dark;
  bool at(int x, int y) const { return dark[static_cast<size_t>(y) * size + x]; }
};

/// Reads png into *modules; false when it is no PNG or shows no code.
bool QrModulesFromPng(const std::string& png, QrModules* modules);

/// The code in Unicode half blocks, two module rows a line, with a quiet
/// zone of two modules. Light modules are drawn by the glyphs; with colours
/// the text forces white on black, so it reads right on any terminal.
std::string QrHalfBlocks(const QrModules& modules, bool colours);

}  // namespace qz
