// The peers' options as a user runs them against the sim: download --json,
// --log, --retries, --timeout, and the values each of them refuses.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "frontend/transfer_options.h"
#include "sim/sim_server.h"
#include "tests/support/subprocess.h"
#include "tests/support/temp_dir.h"

namespace qz {
namespace {

using testing::BinaryPath;
using testing::CommandResult;
using testing::ReadFile;
using testing::RunCommand;
using testing::TempDir;

class TransferOptions : public ::testing::Test {
 protected:
  void Start(SimOptions options = {}) {
    if (options.corpus.accounts.empty()) options.corpus = SampleCorpus();
    sim_ = std::make_unique<SimServer>(std::move(options));
    ASSERT_TRUE(sim_->start());
    // The cookies of a logged-in browser, as one header line.
    for (const auto& [name, value] : sim_->issueSession("10002")) {
      header_ += name + "=" + value + "; ";
      secrets_.push_back(value);
    }
    cookies_ = dir_.path() + "/cookies.txt";
    std::ofstream(cookies_) << header_ << "\n";
  }
  CommandResult Qzalbum(std::vector<std::string> args) {
    args.insert(args.begin(), BinaryPath("qzalbum"));
    for (const char* more : {"--service", "", "--cookies", ""}) args.push_back(more);
    args[args.size() - 3] = sim_->hostPort();
    args.back() = cookies_;
    return RunCommand(args, {"QZALBUM_API="}, "", 120);
  }
  // Python's json module reads the summary: the independent parser.
  std::string Python(const std::string& json, const std::string& expression) {
    const std::string path = dir_.path() + "/summary.json";
    std::ofstream(path, std::ios::binary) << json;
    CommandResult r = RunCommand(
        {"/usr/bin/python3", "-c",
         "import json,sys\nd=json.load(open(sys.argv[1],encoding='utf-8'))\nprint(" +
             expression + ")",
         path});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return r.out;
  }

  std::unique_ptr<SimServer> sim_;
  TempDir dir_;
  std::string header_, cookies_;
  std::vector<std::string> secrets_;
};

TEST_F(TransferOptions, DownloadJsonCountsEachAlbumAndNamesEveryFailure) {
  Start();
  TempDir out;
  const std::string albums =
      "'|'.join('%s:%d/%d/%d/%d/%s' % (a['name'],a['listed'],a['saved'],a['skipped'],"
      "a['failed'],a['listFailed']) for a in d['albums'])";
  CommandResult first = Qzalbum({"download", "10001", "--all", "--out", out.path(), "--json"});
  // The sample account's locked album is not opened without its answer.
  EXPECT_EQ(first.exitCode, 1) << first.err;
  EXPECT_EQ(Python(first.out, "d['exitStatus'], d['saved'], d['skipped']"), "1 11 0\n");
  const std::string listed = Python(first.out, albums);
  EXPECT_NE(listed.find("旅行风景:5/5/0/0/False"), std::string::npos) << listed;
  EXPECT_NE(listed.find("家人朋友:3/3/0/0/False"), std::string::npos) << listed;
  const std::string reasons = Python(first.out, "'|'.join(f['reason'] for f in d['failures'])");
  EXPECT_NE(reasons.find("locked by a password"), std::string::npos) << reasons;
  EXPECT_EQ(Python(first.out, "d['failureList'].endswith('下载失败清单.txt')"), "True\n");

  // A re-run fetches nothing: every photo is counted as saved before.
  CommandResult again = Qzalbum({"download", "10001", "--all", "--out", out.path(), "--json"});
  EXPECT_EQ(Python(again.out, "d['saved'], d['skipped']"), "0 11\n");
  EXPECT_NE(Python(again.out, albums).find("旅行风景:5/0/5/0/False"), std::string::npos);

  // A dry run's summary holds the photos it would fetch, and no lines.
  TempDir empty;
  CommandResult dry = Qzalbum(
      {"download", "10001", "--all", "--out", empty.path(), "--json", "--dry-run"});
  EXPECT_EQ(Python(dry.out, "len(d['planned']), d['dryRun']"), "11 True\n");
}

TEST_F(TransferOptions, LogHasOneLinePerRequestAndNoSecret) {
  Start();
  TempDir out;
  const std::string log = dir_.path() + "/requests.log";
  CommandResult r = Qzalbum({"download", "10001", "--album", "s01", "--out", out.path(), "--log",
                             log, "--log", log});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::string text = ReadFile(log);
  std::istringstream lines(text);
  std::string line;
  int photos = 0, all = 0;
  while (std::getline(lines, line)) {
    ++all;
    std::vector<std::string> fields;
    std::istringstream split(line);
    for (std::string f; std::getline(split, f, '\t');) fields.push_back(f);
    ASSERT_EQ(fields.size(), 7u) << line;
    EXPECT_EQ(fields[1], "GET") << line;
    EXPECT_EQ(fields[3], "200") << line;
    EXPECT_EQ(fields[6], "ok") << line;
    if (fields[2].find("g_tk=") != std::string::npos) {
      EXPECT_NE(fields[2].find("g_tk=*"), std::string::npos) << line;
    }
    if (std::stoll(fields[4]) > 1000 && fields[2].find("photo") != std::string::npos) ++photos;
  }
  EXPECT_GE(all, 5);
  EXPECT_GE(photos, 5) << text;
  for (const std::string& secret : secrets_) {
    if (secret.size() >= 4) {
      EXPECT_EQ(text.find(secret), std::string::npos) << secret;
    }
  }
  // A second run appends.
  Qzalbum({"download", "10001", "--album", "s01", "--out", out.path(), "--log", log});
  EXPECT_GT(ReadFile(log).size(), text.size());
}

// --retries and --timeout, seen in the log: one line per try.
TEST_F(TransferOptions, RetriesAndTimeoutShapeEachPhotosTries) {
  struct Case {
    SimFault fault;
    std::vector<std::string> options;
    int triesPerPhoto;
    const char* reason;
  } cases[] = {
      {SimFault::kStatus500, {"--retries", "0"}, 1, "HTTP status 500"},
      {SimFault::kStatus500, {"--retries", "2"}, 3, "HTTP status 500"},
      {SimFault::kSilent, {"--retries", "0", "--timeout", "1"}, 1, "1000 ms of silence"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason + std::to_string(c.triesPerPhoto));
    SimOptions options;
    options.faults.set(SimKind::kPhoto, c.fault, 100);
    sim_.reset();
    header_.clear();
    Start(std::move(options));
    TempDir out;
    const std::string log = out.path() + "/requests.log";
    std::vector<std::string> args = {"download", "10001", "--album", "s01", "--out", out.path(),
                                     "--log", log};
    args.insert(args.end(), c.options.begin(), c.options.end());
    CommandResult r = Qzalbum(args);
    EXPECT_EQ(r.exitCode, 1) << r.err;
    std::istringstream lines(ReadFile(log));
    int failedTries = 0;
    for (std::string line; std::getline(lines, line);) {
      if (line.find(c.reason) != std::string::npos) ++failedTries;
    }
    EXPECT_EQ(failedTries, 5 * c.triesPerPhoto) << ReadFile(log);
  }
}

TEST(TransferOptionValues, ByteRatesAndRefusals) {
  const struct {
    const char* text;
    long long rate;  // 0: refused
  } rates[] = {{"100", 100},       {"500k", 512000}, {"500K", 512000}, {"2M", 2097152},
               {"1.5k", 1536},     {"1g", 1LL << 30}, {"0", 0},        {"0.5", 0},
               {"", 0},            {"k", 0},          {"5x", 0},       {"-1k", 0},
               {"1.2.3", 0},       {".", 0},          {"2 M", 0}};
  for (const auto& c : rates) {
    long long rate = 0;
    EXPECT_EQ(ParseByteRate(c.text, &rate), c.rate != 0) << c.text;
    if (c.rate != 0) {
      EXPECT_EQ(rate, c.rate) << c.text;
    }
  }
}

TEST_F(TransferOptions, ValuesOutOfBoundsAreUsageErrorsAndAnUnwritableLogFails) {
  Start();
  for (const std::vector<std::string>& bad :
       {std::vector<std::string>{"--limit-rate", "0"}, {"--limit-rate", "fast"},
        {"--retries", "-1"}, {"--retries", "101"}, {"--timeout", "0"}, {"--timeout", "1s"}}) {
    std::vector<std::string> args = {"albums", "10001"};
    args.insert(args.end(), bad.begin(), bad.end());
    CommandResult r = Qzalbum(args);
    EXPECT_EQ(r.exitCode, 2) << bad[0] << " " << bad[1] << r.err;
    EXPECT_NE(r.err.find("qzalbum: " + bad[0]), std::string::npos) << r.err;
  }
  CommandResult r = Qzalbum({"albums", "10001", "--log", dir_.path() + "/no/such/folder/log"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("qzalbum: cannot open the log"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace qz
