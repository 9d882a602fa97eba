// The command line's error paths: no message shows a secret (a cookie
// value, a password of the account or of a proxy, the answer of a locked
// album), whether it came on the command line, in a file, from the
// environment or in a settings file; and each diagnostic is one English
// line, whatever the service said in Chinese.
#include <gtest/gtest.h>

#include <fstream>

#include "sim/sim_server.h"
#include "tests/support/subprocess.h"
#include "tests/support/temp_dir.h"

namespace qz {
namespace {

using testing::BinaryPath;
using testing::CommandResult;
using testing::RunCommand;
using testing::TempDir;

/// The lines of err that start with "qzalbum: " and hold a character
/// beyond ASCII outside double quotes.
std::string MixedDiagnostics(const std::string& err) {
  // Walks err line by line and returns the offending lines whole, so a failed expectation prints
  // the text at fault. Empty input, or input with no such line, gives an empty string.
  std::string mixed;
  size_t at = 0;
  while (at < err.size()) {
    size_t end = err.find('\n', at);
    // Text after the last newline still counts as a line: end becomes the size, at moves one past
    // it, and the loop stops.
    if (end == std::string::npos) end = err.size();
    const std::string line = err.substr(at, end - at);
    // Advanced before the prefix check, since the continue below would otherwise read the same
    // line again without end.
    at = end + 1;
    if (line.compare(0, 9, "qzalbum: ") != 0) continue;
    // Both flags start afresh on each line, so a quote left open on one cannot hide the next. For
    // example, qzalbum: refused "拒绝" passes, while the same word without quotes is collected.
    bool quoted = false, foreign = false;
    for (char c : line) {
      if (c == '"') quoted = !quoted;
      // Plain char may be signed, which makes UTF-8 bytes negative; without the cast the
      // comparison with 0x80 would then never hold.
      if (!quoted && static_cast<unsigned char>(c) >= 0x80) foreign = true;
    }
    if (foreign) mixed += line + "\n";
  }
  return mixed;
}

// Each case hides this among its values; no output may hold it, nor its
// second half alone (a cut copy is a copy).
constexpr char kSecret[] = "Zq8sEcReT4vW";
// The last six of the secret's twelve characters. A search for them also finds the whole secret,
// so the test needs only this one search.
constexpr char kSecretTail[] = "ReT4vW";

// Gives each test two running services and a folder of its own. An ASSERT that fails in SetUp
// keeps the test body from running against a service that did not start.
class Secrets : public ::testing::Test {
 protected:
  void SetUp() override {
    SimOptions refusing;
    refusing.corpus = SampleCorpus();
    refusing.qrPlan = "refuse";
    refusing.qrWaitPolls = 0;
    refusingSim_ = std::make_unique<SimServer>(std::move(refusing));
    ASSERT_TRUE(refusingSim_->start());
    SimOptions options;
    options.corpus = SampleCorpus();
    // The same code that the password cases type on stdin, so the code agrees and the password is
    // left to be wrong.
    options.fixedCaptcha = "AB12";
    // Differs from kSecret, so a case passing "s04=" plus the secret gives a wrong answer for this
    // album.
    options.locks["s04"] = {"", "the right one"};
    sim_ = std::make_unique<SimServer>(std::move(options));
    ASSERT_TRUE(sim_->start());
    std::string header;
    for (const auto& [name, value] : sim_->issueSession("10002"))
      header += name + "=" + value + "; ";
    // A live session takes the wrong-answer cases past login, so that they can fail on the answer
    // itself.
    session_ = Write("session.txt", header + "\n");
  }
  // The stream is a temporary, closed at the end of its statement, so the file is complete before
  // its path is handed to a command. A name used twice overwrites the earlier file.
  std::string Write(const std::string& name, const std::string& text) {
    const std::string path = dir_.path() + "/" + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }

  std::unique_ptr<SimServer> sim_;
  std::unique_ptr<SimServer> refusingSim_;  // refuses every QR-code login
  TempDir dir_;
  std::string session_;  // a cookies file of a live session of 10002
};

TEST_F(Secrets, NoErrorPathShowsOneAndEachSpeaksEnglish) {
  const std::string secret = kSecret;
  // Made up here rather than issued by the sim, so it is well formed but no live session. Both
  // keys carry the secret, and a leak of either one is found.
  const std::string cookieText = "uin=o0000010002; p_skey=" + secret + "; skey=@" + secret;
  const std::string closed = "127.0.0.1:1";
  const std::string service = sim_->hostPort();
  TempDir config;
  // An ofstream creates no folders, so the settings file's folder must exist first.
  ASSERT_EQ(RunCommand({"/bin/mkdir", "-p", config.path() + "/qzalbum"}).exitCode, 0);
  std::ofstream(config.path() + "/qzalbum/qzalbum.conf") << "cookies = " << cookieText << "\n";
  // The whole table is built before the first command runs, including the files its Write calls
  // make; those names must therefore differ from one another.
  const struct {
    const char* name;
    std::vector<std::string> args;
    std::vector<std::string> env;
    std::string input;
    // 2 where the arguments are malformed or do not fit the command or dialect, 1 where the run
    // itself fails.
    int exitCode;
  } cases[] = {
      {"cookies given in place of a file",
       {"albums", "10001", "--cookies", cookieText, "--service", service},
       {},
       "",
       1},
      {"cookies in place of a file, joined",
       {"albums", "10001", "--cookies=" + cookieText, "--service", service},
       {},
       "",
       1},
      {"cookies in place of a file, in the settings file",
       {"albums", "10001", "--service", service},
       {"XDG_CONFIG_HOME=" + config.path()},
       "",
       1},
      {"cookies of the classic dialect",
       {"albums", "10001", "--api", "classic", "--cookies", cookieText, "--service", service},
       {},
       "",
       2},
      {"a cookies file without uin",
       {"albums", "10001", "--cookies", Write("no-uin.txt", "p_skey=" + secret + "\n"), "--service",
        service},
       {},
       "",
       1},
      {"a cookies file of no cookie",
       {"albums", "10001", "--cookies", Write("garbage.txt", secret + "\n"), "--service", service},
       {},
       "",
       1},
      {"a stale session",
       {"albums", "10001", "--cookies", Write("stale.txt", cookieText), "--service", service},
       {},
       "",
       1},
      {"a session and an unreachable service",
       {"download", "10001", "--all", "--out", dir_.path() + "/out", "--cookies",
        Write("far.txt", cookieText), "--answer", "s04=" + secret, "--service", closed},
       {},
       "",
       1},
      {"a wrong password",
       {"albums", "10001", "--api", "classic", "--login", "10001", "--service", service},
       {"QZALBUM_PASSWORD=" + secret},
       "AB12\n",
       1},
      {"a password and no code",
       {"albums", "10001", "--api", "classic", "--login", "10001", "--service", service},
       {"QZALBUM_PASSWORD=" + secret},
       "",
       1},
      {"a password and an unreachable service",
       {"albums", "10001", "--api", "classic", "--login", "10001", "--service", closed},
       {"QZALBUM_PASSWORD=" + secret},
       "AB12\n",
       1},
      {"a wrong answer, download",
       {"download", "10001", "--album", "s04", "--out", dir_.path() + "/out2", "--answer",
        "s04=" + secret, "--cookies", session_, "--service", service},
       {},
       "",
       1},
      {"a wrong answer, photos",
       {"photos", "10001", "--album", "s04", "--answer", "s04=" + secret, "--cookies", session_,
        "--service", service},
       {},
       "",
       1},
      {"an answer for no album",
       {"photos", "10001", "--album", "s04", "--answer", "s99=" + secret, "--cookies", session_,
        "--service", service},
       {},
       "",
       1},
      {"an answer without its album",
       {"photos", "10001", "--album", "s04", "--answer", secret, "--service", service},
       {},
       "",
       2},
      {"an answer for a command that takes none",
       {"albums", "10001", "--answer", "s04=" + secret, "--service", service},
       {},
       "",
       2},
      {"a QR-code login refused, with an answer",
       {"photos", "10001", "--album", "s04", "--login", "1", "--answer", "s04=" + secret,
        "--service", refusingSim_->hostPort()},
       {},
       "",
       1},
      {"a proxy's password",
       {"albums", "10001", "--proxy", "http://me:" + secret + "@127.0.0.1:1", "--service", service},
       {},
       "",
       1},
  };
  // The checks are EXPECTs, so one failing case does not stop the rest, and the trace names the
  // case in each failure.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> argv = {BinaryPath("qzalbum")};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    // The case's own entries first: the first of a name is the one read.
    std::vector<std::string> env = c.env;
    // Points the settings folder at a path this test never creates, so settings of whoever runs
    // the test stay out. The settings-file case names its own folder earlier in the list, and that
    // one wins.
    env.insert(env.end(), {"QZALBUM_API=", "XDG_CONFIG_HOME=" + dir_.path() + "/none"});
    const CommandResult r = RunCommand(argv, env, c.input, 60);
    // Shows that the intended error path was taken; a missing secret would prove little about a
    // run that ended otherwise.
    EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
    // Without this, a command that failed silently would pass the two checks below, as empty
    // output holds neither a secret nor Chinese.
    EXPECT_NE(r.err.find("qzalbum: "), std::string::npos) << "no reason given:\n" << r.err;
    for (const std::string& output : {r.out, r.err}) {
      EXPECT_EQ(output.find(kSecretTail), std::string::npos) << output;
    }
    // Chinese from the service may still appear inside double quotes; only the program's own words
    // must be ASCII.
    EXPECT_EQ(MixedDiagnostics(r.err), "");
  }
}

}  // namespace
}  // namespace qz
