// JSON output read back by python3's json module.
#include "tests/support/python_json.h"

#include <gtest/gtest.h>

#include "tests/support/subprocess.h"

namespace qz::testing {

std::vector<std::string> ParsedByPython(const std::string& json,
                                        const std::vector<std::string>& fields) {
  std::string names;
  for (const std::string& f : fields) names += "'" + f + "',";
  const std::string script =
      "import json, sys\n"
      "fields = [" +
      names +
      "]\n"
      "for item in json.loads(sys.stdin.buffer.read().decode('utf-8')):\n"
      "    assert sorted(item) == sorted(fields), item\n"
      "    print(' '.join('n:%d' % v if type(v) is int else v.encode('utf-8').hex()\n"
      "                   for v in (item[f] for f in fields)))\n";
  CommandResult r = RunCommand({"/usr/bin/env", "python3", "-c", script}, {}, json);
  EXPECT_EQ(r.exitCode, 0) << r.err << json;
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = r.out.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(r.out.substr(start, end - start));
  return lines;
}

std::string Hex(const std::string& bytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
    out += kDigits[c >> 4];
    out += kDigits[c & 15];
  }
  return out;
}

}  // namespace qz::testing
