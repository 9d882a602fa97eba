// Fault injection as a client sees it on the wire: statuses, resets, short
// bodies, pauses, redirects, missing photos; and that a seed repeats a run.
#include <gtest/gtest.h>

#include <chrono>

#include "sim/sim_server.h"
#include "tests/sim/sim_test_util.h"

namespace qz {
namespace {

using testing::BodyOf;
using testing::HeaderOf;
using testing::RawGet;
using testing::StatusOf;

// The tables below also spell this size out as the text "200000" for Content-Length; change both
// together.
constexpr uint64_t kPhotoSize = 200000;  // several socket buffers

// One album, g1, with photos 1 to 5. The fault is set for photo requests alone, at pct percent;
// slowMs has an effect only when the fault is kSlow.
SimOptions PhotoFault(SimFault fault, double pct) {
  SimOptions options;
  options.corpus = testing::SmallCorpus(1, 5, kPhotoSize);
  options.faults.set(SimKind::kPhoto, fault, pct);
  options.faults.slowMs = 300;
  return options;
}

TEST(ParseFault, Table) {
  const struct {
    const char* text;
    bool ok;
    // In refused rows this field and the two after it are fillers: the loop moves on before
    // reading them.
    int kind;  // -1: every kind
    SimFault fault;
    double pct;
  } kCases[] = {
      {"photo:500=10", true, int(SimKind::kPhoto), SimFault::kStatus500, 10},
      {"route:reset-mid=2.5", true, int(SimKind::kRoute), SimFault::kResetMid, 2.5},
      {"photos-list:redirect-file=100", true, int(SimKind::kPhotoList), SimFault::kRedirectFile,
       100},
      {"all:slow=7", true, -1, SimFault::kSlow, 7},
      {"albums:429=0", true, int(SimKind::kAlbums), SimFault::kStatus429, 0},
      {"photo:500=101", false, 0, SimFault::kStatus500, 0},
      {"photo:500=-1", false, 0, SimFault::kStatus500, 0},
      {"photo:500=", false, 0, SimFault::kStatus500, 0},
      {"photo:500=1x", false, 0, SimFault::kStatus500, 0},
      {"photo:404=1", false, 0, SimFault::kStatus500, 0},
      {"image:500=1", false, 0, SimFault::kStatus500, 0},
      {"photo=500:1", false, 0, SimFault::kStatus500, 0},
  };
  // Both ends of the range, 0 and 100, are accepted, while -1 and 101 are refused, as are a
  // missing number and one with text after it.
  for (const auto& c : kCases) {
    FaultSpec want;
    ASSERT_EQ(ParseFault(c.text, &want), c.ok) << c.text;
    if (!c.ok) continue;
    for (int k = 0; k < int(SimKind::kCount); ++k) {
      // Every kind is looked at, not just the named one: "photo:500=10" must give 10 for photos
      // and 0 for the rest, while "all:slow=7" must give 7 throughout.
      const bool chosen = c.kind == -1 || c.kind == k;
      EXPECT_EQ(want.percent[k][int(c.fault)], chosen ? c.pct : 0) << c.text << " kind " << k;
    }
  }
}

TEST(Faults, AllStatus500OnPhotosOnly) {
  auto server = testing::StartServer(PhotoFault(SimFault::kStatus500, 100));
  ASSERT_TRUE(server);
  for (int n = 1; n <= 5; ++n) {
    // Each photo is asked for twice, so that a share of 100 is seen to hit repeated requests too.
    // The 5 * 2 = 10 requests are the 10 expected in the statistics below.
    for (int again = 0; again < 2; ++again) {
      EXPECT_EQ(StatusOf(RawGet(server->port(), "/photo/g1/" + std::to_string(n) + ".jpg")), 500);
    }
  }
  EXPECT_EQ(StatusOf(RawGet(server->port(), "/GetRoute?UIN=10001")), 200);
  EXPECT_EQ(StatusOf(RawGet(server->port(),
                            "/cgi-bin/common/cgi_view_album?uin=10001&refer=portal&albumid=g1")),
            200);
  const SimStats stats = server->stats();
  // A request answered with a fault still counts as a photo request.
  EXPECT_EQ(stats.photo, 10u);
  EXPECT_EQ(stats.faults[int(SimFault::kStatus500)], 10u);
}

TEST(Faults, EachFaultAsTheClientSeesIt) {
  // Taken from a corpus built here with the arguments PhotoFault uses, so the server's bytes are
  // compared with a copy that never went over the wire.
  const std::string full =
      SimPhotoBytes(testing::SmallCorpus(1, 5, kPhotoSize).accounts[0].albums[0].photos[0]);
  const std::string target = "/photo/g1/1.jpg";
  const struct {
    SimFault fault;
    int status;
    // Compared only in rows whose status is 200.
    size_t body;  // body bytes received
    bool reset;   // ended by a reset
    const char* header;
    const char* value;  // "" : not checked; "*" : prefix of the server's own address
  } kCases[] = {
      {SimFault::kStatus503, 503, 0, false, "", ""},
      {SimFault::kStatus429, 429, 0, false, "Retry-After", "1"},
      {SimFault::kResetBefore, 200, 0, true, "Content-Length", "200000"},
      {SimFault::kShortBody, 200, kPhotoSize / 2, false, "Content-Length", "200000"},
      {SimFault::kSlow, 200, kPhotoSize, false, "Content-Type", "image/jpeg"},
      {SimFault::kRedirectSame, 302, 0, false, "Location", "*"},
      {SimFault::kRedirectFile, 302, 0, false, "Location", "file:///etc/passwd"},
      {SimFault::kRedirectDead, 302, 0, false, "Location", "http://127.0.0.1:1/"},
  };
  for (const auto& c : kCases) {
    const std::string name = FaultName(c.fault);
    // A new server for each row, so that its fault count starts at zero and must end at exactly 1.
    auto server = testing::StartServer(PhotoFault(c.fault, 100));
    ASSERT_TRUE(server) << name;
    const auto begin = std::chrono::steady_clock::now();
    const testing::RawExchange exchange = RawGet(server->port(), target);
    const auto elapsed = std::chrono::steady_clock::now() - begin;
    EXPECT_EQ(exchange.reset, c.reset) << name;
    // Headers read before a reset may be dropped with it.
    if (!c.reset || StatusOf(exchange) != 0) {
      EXPECT_EQ(StatusOf(exchange), c.status) << name;
    }
    const std::string body = BodyOf(exchange);
    if (c.status == 200) {
      EXPECT_EQ(body.size(), c.body) << name;
      // Whatever arrived must be the photo's beginning. For kShortBody that is the first 100000 of
      // 200000 bytes, though Content-Length still announces them all.
      EXPECT_EQ(body, full.substr(0, body.size())) << name;
    }
    const std::string value = HeaderOf(exchange, c.header);
    if (std::string(c.value) == "*") {
      EXPECT_EQ(value, "http://" + server->hostPort() + "/moved" + target) << name;
      // The redirect's target answers plainly with the same photo.
      const auto moved = RawGet(server->port(), "/moved" + target);
      // The share is 100, yet the moved address answers without a fault, so a client that follows
      // the redirect gets the photo instead of going round in a loop. This second request must not
      // raise the fault count checked below either.
      EXPECT_EQ(StatusOf(moved), 200);
      EXPECT_EQ(BodyOf(moved), full);
    } else if (*c.value) {
      EXPECT_EQ(value, c.value) << name;
    }
    if (c.fault == SimFault::kSlow) {
      // PhotoFault sets a pause of 300 ms, and 20 ms are allowed for timer differences. There is
      // no upper limit, so a busy machine does not fail the test.
      EXPECT_GE(elapsed, std::chrono::milliseconds(280));
    }
    EXPECT_EQ(server->stats().faults[int(c.fault)], 1u) << name;
  }
}

TEST(Faults, ResetInTheMiddleCutsTheBodyWithAReset) {
  auto server = testing::StartServer(PhotoFault(SimFault::kResetMid, 100));
  ASSERT_TRUE(server);
  const testing::RawExchange exchange = RawGet(server->port(), "/photo/g1/2.jpg");
  EXPECT_TRUE(exchange.reset);
  // Only an upper bound: a reset may throw away data that had already arrived, so the exact number
  // of bytes differs from run to run.
  EXPECT_LT(BodyOf(exchange).size(), kPhotoSize);
}

TEST(Faults, MissingPhotoIs404WhateverTheShares) {
  // With the share at 0 the 404 can come only from the missing list. Its entries are album id and
  // photo number, so "g1/3" stands for /photo/g1/3.jpg.
  SimOptions options = PhotoFault(SimFault::kStatus500, 0);
  options.faults.missingPhotos = {"g1/3"};
  auto server = testing::StartServer(options);
  ASSERT_TRUE(server);
  EXPECT_EQ(StatusOf(RawGet(server->port(), "/photo/g1/3.jpg")), 404);
  EXPECT_EQ(StatusOf(RawGet(server->port(), "/photo/g1/2.jpg")), 200);
  EXPECT_EQ(server->stats().missing, 1u);
}

// Statuses of a fixed sequence of requests (with repeats) to a server with
// a mix of faults on every kind.
std::vector<int> StatusSequence(uint64_t seed) {
  SimOptions options;
  options.corpus = testing::SmallCorpus(2, 10, 2000);
  // Only this differs between calls with different seeds; the corpus, the shares and the requests
  // stay the same.
  options.seed = seed;
  for (SimKind kind : {SimKind::kRoute, SimKind::kAlbums, SimKind::kPhotoList, SimKind::kPhoto}) {
    options.faults.set(kind, SimFault::kStatus500, 15);
    options.faults.set(kind, SimFault::kStatus503, 15);
    options.faults.set(kind, SimFault::kStatus429, 10);
  }
  auto server = testing::StartServer(options);
  std::vector<int> statuses;
  // An empty result stands for a server that did not start. The caller checks the size first, as
  // two empty sequences would compare equal.
  if (!server) return statuses;
  // A round is 1 + 1 + 2 * (1 + 10) = 24 requests, sent one after another so that their order is
  // fixed. Later rounds repeat the same addresses.
  for (int round = 0; round < 3; ++round) {
    statuses.push_back(StatusOf(RawGet(server->port(), "/GetRoute?UIN=10001")));
    statuses.push_back(StatusOf(RawGet(server->port(), "/10001/16")));
    for (int a = 1; a <= 2; ++a) {
      statuses.push_back(StatusOf(RawGet(
          server->port(),
          "/cgi-bin/common/cgi_view_album?uin=10001&refer=portal&albumid=g" + std::to_string(a))));
      for (int n = 1; n <= 10; ++n) {
        const std::string path = "/photo/g" + std::to_string(a) + "/" + std::to_string(n) + ".jpg";
        statuses.push_back(StatusOf(RawGet(server->port(), path)));
      }
    }
  }
  return statuses;
}

TEST(Faults, SeededRunsRepeat) {
  const std::vector<int> first = StatusSequence(7);
  ASSERT_EQ(first.size(), 3u * 24);
  // This call starts a server of its own, so the sequence has to come from the seed and the
  // requests, not from anything left over from the first run.
  EXPECT_EQ(StatusSequence(7), first);
  EXPECT_NE(StatusSequence(8), first);
  int ok = 0, failed = 0;
  // The conditional picks one of the two counters, and the increment applies to the one picked.
  for (int status : first) (status == 200 ? ok : failed)++;
  // The shares 15 + 15 + 10 leave 60 % to pass, about 43 of 72 requests against 29 failing. The
  // bounds lie well below both numbers, so they do not depend on the exact draw of one seed.
  EXPECT_GT(ok, 20);  // about 60 % pass
  EXPECT_GT(failed, 10);
}

}  // namespace
}  // namespace qz
