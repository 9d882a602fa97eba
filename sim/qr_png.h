// QR-code pictures for the substitute's login: a text encoded with
// libqrencode, drawn as a grey PNG (s pixels a module, a 4-module margin).
#pragma once

#include <string>

namespace qz::sim {

/// The PNG bytes of text's QR code; empty when it cannot be encoded.
std::string QrPng(const std::string& text, int pixelsPerModule);

}  // namespace qz::sim
