// Where the command line sends the service's requests: QZALBUM_SERVICE,
// then --service over it; --proxy as given.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "frontend/common_options.h"
#include "frontend/option_table.h"
#include "engine/engine_options.h"

namespace qz {
namespace {

EngineOptions Applied(std::vector<std::string> args) {
  args.insert(args.begin(), "qzalbum");
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  ParsedCommandLine parsed;
  std::string err;
  EXPECT_TRUE(ParseCommandLine(QzalbumCommandLine(), static_cast<int>(argv.size()), argv.data(),
                               &parsed, &err))
      << err;
  EngineOptions options;
  ApplyConnectionOptions(parsed, &options);
  return options;
}

TEST(ConnectionOptions, EnvironmentThenServiceOption) {
  struct Case {
    const char* name;
    const char* environment;  // null: unset
    std::vector<std::string> args;
    std::string service;
    std::string proxy;
  };
  const std::vector<Case> cases = {
      {"neither: the public hosts", nullptr, {"albums", "10001"}, "", ""},
      {"empty variable: the public hosts", "", {"albums", "10001"}, "", ""},
      {"the variable", "sim.local:81", {"albums", "10001"}, "sim.local:81", ""},
      {"the option over the variable",
       "sim.local:81",
       {"albums", "10001", "--service", "127.0.0.1:9"},
       "127.0.0.1:9",
       ""},
      {"a proxy", nullptr, {"albums", "10001", "--proxy", "http://p:3128"}, "", "http://p:3128"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.environment == nullptr) {
      ::unsetenv("QZALBUM_SERVICE");
    } else {
      ::setenv("QZALBUM_SERVICE", c.environment, 1);
    }
    const EngineOptions options = Applied(c.args);
    EXPECT_EQ(options.service, c.service);
    EXPECT_EQ(options.proxy, c.proxy);
  }
  ::unsetenv("QZALBUM_SERVICE");
}

}  // namespace
}  // namespace qz
