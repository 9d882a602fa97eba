// Bodies that never end: a chunked stream with no last chunk, and a
// Content-Length beyond any photo. The client gives up at its body bound
// (or at once on the announced length), and the engine writes nothing.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>

#include "tests/badinput/badinput_run.h"
#include "tests/badinput/raw_service.h"
#include "web/web_client.h"
#include "web/web_session.h"

namespace qz {
namespace {

using testing::BadInputRun;
using testing::RawService;

constexpr size_t kChunk = 64 * 1024;

/// Streams chunks until the client goes (or 4 GiB, so that the server
/// thread ends by itself); counts the bytes it managed to send.
void ServeEndless(RawService* service, std::atomic<uint64_t>* sent) {
  service->onGet("/endless.jpg", [sent](const httplib::Request&, httplib::Response& res) {
    res.set_chunked_content_provider("image/jpeg", [sent](size_t offset, httplib::DataSink& sink) {
      static const std::string chunk(kChunk, 'x');
      if (offset > (4ull << 30) || !sink.write(chunk.data(), chunk.size())) return false;
      *sent += chunk.size();
      return true;
    });
  });
  // 600 MiB announced, then bytes for as long as the client reads.
  service->onGet("/huge.jpg", [sent](const httplib::Request&, httplib::Response& res) {
    res.set_content_provider(600u << 20, "image/jpeg",
                             [sent](size_t, size_t, httplib::DataSink& sink) {
                               static const std::string chunk(kChunk, 'y');
                               if (!sink.write(chunk.data(), chunk.size())) return false;
                               *sent += chunk.size();
                               return true;
                             });
  });
}

TEST(EndlessBody, ClientStopsAtItsBound) {
  RawService service;
  std::atomic<uint64_t> sent{0};
  ServeEndless(&service, &sent);
  ASSERT_TRUE(service.start());
  WebSession session;
  for (const char* path : {"/endless.jpg", "/huge.jpg"}) {
    SCOPED_TRACE(path);
    WebClient client(session);
    client.setMaxBodyBytes(1u << 20);
    ASSERT_TRUE(client.open("GET", "http://" + service.hostPort() + path));
    auto start = std::chrono::steady_clock::now();
    bool sentOk = client.send({}, 5000, 5000, 5000);
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 30);
    EXPECT_FALSE(sentOk && client.bodyComplete());
    EXPECT_LE(client.responseBytes().size(), 1u << 20);
    EXPECT_NE(client.lastError().find("bound"), std::string::npos) << client.lastError();
  }
}

using EndlessBodyRun = BadInputRun;

// The engine at the default bound: a length over it is refused before the
// body is read, so the photo fails after a few chunks, not 600 MiB.
TEST_F(EndlessBodyRun, HugeLengthFailsThePhotoEarly) {
  RawService service;
  std::atomic<uint64_t> sent{0};
  ServeEndless(&service, &sent);
  service.serveSelfRoute();
  service.serveBytes("/10001/16", testing::RawAlbumList({{"a", "a1"}}));
  service.onGet("/cgi-bin/common/cgi_view_album",
                [&service](const httplib::Request&, httplib::Response& res) {
                  std::string address = "http://" + service.hostPort() + "/huge.jpg";
                  res.set_content(testing::RawPhotoList({{"huge", address}}), "text/xml");
                });
  ASSERT_TRUE(service.start());
  ListAlbums(service.hostPort());
  Download();

  ExpectCalmEnd();
  EXPECT_EQ(run_.failed, 1);
  EXPECT_TRUE(SavedPhotos().empty());
  EXPECT_EQ(StrayFiles(), std::vector<std::string>{});
  EXPECT_LT(sent.load(), 64ull << 20) << "read far into a body it had to refuse";
  EXPECT_NE(FailureList().find("huge"), std::string::npos) << FailureList();
}

}  // namespace
}  // namespace qz
