// ScriptHost: language, Run, ExecuteStatement, errors, text crossing.
#include "facilities/script_host.h"

#include <gtest/gtest.h>

#include "login/digest_script.h"
#include "text/code_page.h"

namespace qz {
namespace {

class ScriptHostTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(host_.Language(true, true), 1); }
  ScriptHost host_;
};

TEST(ScriptHostLanguage, StartsWithoutARunnableLanguageAndSelectsJScript) {
  ScriptHost host;
  EXPECT_EQ(host.Language(false, false), -1);  // "vbs" is not run here
  EXPECT_FALSE(host.ExecuteStatement("var x = 1;"));
  EXPECT_EQ(host.Language(true, true), 1);
  EXPECT_EQ(host.Language(false, false), 1);
  EXPECT_EQ(host.Language(false, true), -1);
  EXPECT_EQ(host.lastStatus(), kScriptBadLanguage);
}

TEST(ScriptHostLanguage, TimeoutIsWrittenAndReadBack) {
  ScriptHost host;
  EXPECT_EQ(host.Timeout(0, false), 10000);
  EXPECT_EQ(host.Timeout(2500, true), 2500);
  EXPECT_EQ(host.Timeout(0, false), 2500);
}

TEST_F(ScriptHostTest, ExecuteStatementReportsParseAndRuntimeFailures) {
  EXPECT_TRUE(host_.ExecuteStatement(DigestScript()));
  EXPECT_FALSE(host_.ExecuteStatement("function broken( {"));
  EXPECT_EQ(host_.lastStatus(), kScriptFailed);
  EXPECT_EQ(host_.Error().Source(), "JScript compilation error");
  EXPECT_FALSE(host_.ExecuteStatement("var a = 1;\nthrow new Error('boom');"));
  ScriptError error = host_.Error();
  EXPECT_EQ(error.Source(), "JScript runtime error");
  EXPECT_EQ(error.Description(), "boom");
  EXPECT_EQ(error.Line(), 2);
}

TEST_F(ScriptHostTest, CompilationErrorNamesTheLine) {
  EXPECT_FALSE(host_.ExecuteStatement("var ok = 1;\nvar = 2;\n"));
  ScriptError error = host_.Error();
  EXPECT_EQ(error.Line(), 2);
  EXPECT_EQ(error.Text(), "var = 2;");
  error.Clear();
  EXPECT_EQ(host_.Error().Description(), "");  // copies share one error object
}

TEST_F(ScriptHostTest, RunGivesStringResultsOnly) {
  ASSERT_TRUE(host_.ExecuteStatement(
      "function number() { return 42; }\n"
      "function none() { return 'args:' + arguments.length; }\n"
      "function join() { return Array.prototype.join.call(arguments, '|'); }\n"
      "function fails() { throw new Error('no'); }\n"));
  EXPECT_EQ(host_.Run("number"), "");
  EXPECT_EQ(host_.lastStatus(), kScriptOk);
  EXPECT_EQ(host_.Run("none"), "args:0");
  EXPECT_EQ(host_.Run("join", {"a", "b", std::nullopt, "d"}), "a|b");
  std::vector<std::optional<std::string>> twelve;
  for (int i = 0; i < 12; ++i) twelve.emplace_back(std::to_string(i));
  EXPECT_EQ(host_.Run("join", twelve), "0|1|2|3|4|5|6|7|8|9");
  EXPECT_EQ(host_.Run("fails"), "");
  EXPECT_EQ(host_.lastStatus(), kScriptFailed);
  EXPECT_EQ(host_.Run("missing"), "");
  EXPECT_EQ(host_.lastStatus(), kScriptFailed);
}

TEST_F(ScriptHostTest, StatementDefinitionsStayForLaterCalls) {
  ASSERT_TRUE(host_.ExecuteStatement("var greeting = 'hi';"));
  ASSERT_TRUE(host_.ExecuteStatement("function greet(s) { return greeting + ' ' + s; }"));
  EXPECT_EQ(host_.Run("greet", {"there"}), "hi there");
}

TEST_F(ScriptHostTest, TextsCrossAsUtf16Units) {
  ASSERT_TRUE(
      host_.ExecuteStatement("function units(s) { var r = []; for (var i = 0; i < s.length; i++)"
                             " r.push(s.charCodeAt(i).toString(16)); return r.join(' '); }\n"
                             "function echo(s) { return s; }\n"
                             "function lone() { return 'a' + String.fromCharCode(0xD800); }\n"));
  struct Case {
    const char* utf8;
    const char* units;
  } cases[] = {
      {"abc", "61 62 63"},
      {"中文", "4e2d 6587"},
      {"é€", "e9 20ac"},
      {"😀", "d83d de00"},  // one character outside the BMP: two units
  };
  for (const Case& c : cases) {
    std::string local = LocalText(c.utf8);
    EXPECT_EQ(host_.Run("units", {local}), c.units) << c.utf8;
    EXPECT_EQ(host_.Run("echo", {local}), local) << c.utf8;
  }
  EXPECT_EQ(host_.Run("lone").substr(0, 1), "a");  // a lone surrogate does not break the call
}

TEST_F(ScriptHostTest, ResetDropsDefinitionsAndCopiesShareTheEngine) {
  ASSERT_TRUE(host_.ExecuteStatement("function f() { return 'f'; }"));
  ScriptHost copy(host_);
  EXPECT_EQ(copy.Run("f"), "f");
  copy.Reset();
  EXPECT_EQ(host_.Run("f"), "");
  EXPECT_EQ(host_.Language(false, false), 1);
}

TEST(ScriptErrorEmpty, UnattachedErrorGivesEmptyResults) {
  ScriptError error;
  EXPECT_EQ(error.Number(), 0);
  EXPECT_EQ(error.lastStatus(), kScriptNoEngine);
  EXPECT_EQ(error.Description(), "");
}

}  // namespace
}  // namespace qz
