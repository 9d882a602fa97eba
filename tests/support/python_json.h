// JSON output read back by python3's json module, an independent parser.
#pragma once

#include <string>
#include <vector>

namespace qz::testing {

/// Parses json (one array of objects, each holding exactly fields) with
/// python3 and gives one line per object: its fields in order, texts as the
/// hex of their UTF-8 bytes, numbers as "n:N". A parse failure fails the test.
std::vector<std::string> ParsedByPython(const std::string& json,
                                        const std::vector<std::string>& fields);

/// Lower-case hex of bytes, as ParsedByPython gives texts.
std::string Hex(const std::string& bytes);

}  // namespace qz::testing
