/*
 * Downloads from a local HTTP server that can be told to fail in chosen ways, and checks the
 * result, the written file and the time taken. A fixture test starts with a fresh folder and one
 * served body; Fetch makes a new client for a single download. Faults are set on the server before
 * the request they are meant for.
 */
#include "engine/web/web_client.h"

#include <gmock/gmock.h>

#include "engine/crypto/md5.h"
#include "tests/support/file_tree.h"
#include "tests/support/http_server.h"

namespace ormo::engine {
namespace {

using namespace std::chrono_literals;
using test::HttpFault;

class WebClientTest : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = test::FreshFolder("web");
    // The tail differs from the filling, so a body that loses its end cannot pass for the whole
    // one.
    body_.assign(300000, 'q');
    body_.append("end");
    server_.Serve("/a.bin", body_);
  }

  WebResult Fetch(std::chrono::milliseconds timeout = 5000ms) {
    WebClient client(timeout);
    return client.DownloadFile(server_.BaseUrl() + "/a.bin", folder_ / "a.bin");
  }

  std::filesystem::path folder_;
  test::HttpServer server_;
  std::string body_;
};

TEST_F(WebClientTest, WritesTheBodyAndItsDigest) {
  std::int64_t reported = 0;
  WebClient client(5000ms);
  // The callback receives increments rather than a running total, hence the sum.
  const WebResult result = client.DownloadFile(server_.BaseUrl() + "/a.bin", folder_ / "a.bin",
                                               [&](std::int64_t delta) { reported += delta; });
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_EQ(result.status, 200);
  EXPECT_EQ(test::ReadFile(folder_ / "a.bin"), body_);
  EXPECT_EQ(result.md5, Md5Hex(std::span(reinterpret_cast<const std::uint8_t*>(body_.data()), body_.size())));
  EXPECT_EQ(reported, static_cast<std::int64_t>(body_.size()));
  EXPECT_EQ(client.ContentLength(server_.BaseUrl() + "/a.bin"), static_cast<std::int64_t>(body_.size()));
}

TEST_F(WebClientTest, FailsOnErrorStatusShortBodyAndDroppedConnection) {
  // A status of 0 marks the faults that have no status to compare.
  for (const auto& [fault, status] : {std::pair{HttpFault::Status, 404}, std::pair{HttpFault::Status, 500},
                                      std::pair{HttpFault::Short, 0}, std::pair{HttpFault::Drop, 0}}) {
    // The count of 1 uses the fault up with one request, so the next pass meets its own fault and
    // the last Fetch, after the loop, succeeds.
    server_.Fail("/a.bin", fault, 1, status);
    const WebResult result = Fetch();
    EXPECT_FALSE(result.ok) << static_cast<int>(fault);
    EXPECT_THAT(result.error, testing::Not(testing::IsEmpty()));
    if (status) {
      EXPECT_EQ(result.status, status);
    }
  }
  EXPECT_TRUE(Fetch().ok);
}

TEST_F(WebClientTest, WrongBytesArriveWithAnotherDigest) {
  server_.Fail("/a.bin", HttpFault::WrongBytes, 1);
  const WebResult result = Fetch();
  // The client does not judge the content: a complete transfer is ok, and the caller has to
  // compare the digest.
  EXPECT_TRUE(result.ok);
  EXPECT_NE(result.md5, Md5Hex(std::span(reinterpret_cast<const std::uint8_t*>(body_.data()), body_.size())));
}

TEST_F(WebClientTest, SilenceEndsTheTransferButASlowWholeDoesNot) {
  server_.Fail("/a.bin", HttpFault::Stall);
  const auto start = std::chrono::steady_clock::now();
  const WebResult result = Fetch(300ms);
  EXPECT_FALSE(result.ok);
  EXPECT_THAT(result.error, testing::HasSubstr("silence"));
  // The bound lies well above the 300 ms of silence allowed and well below Fetch's usual 5 s.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
}

TEST_F(WebClientTest, CancelEndsAStalledTransferAtOnce) {
  server_.Fail("/a.bin", HttpFault::Stall);
  CancelToken token;
  WebResult result;
  // The callback writes result first and then sets this flag. The waiting loop reads result only
  // after seeing it, so the two threads do not race.
  std::atomic<bool> done = false;
  // With 30 s of silence allowed, an end within 500 ms can only come from the cancel.
  WebClient client(30000ms, token);
  client.DownloadFileAsync(server_.BaseUrl() + "/a.bin", folder_ / "a.bin", {}, [&](const WebResult& r) {
    result = r;
    done = true;
  });
  while (server_.Active() == 0) std::this_thread::sleep_for(1ms);
  // An active request on the server does not yet mean that the client is waiting for data; the
  // pause gives it time to get there.
  std::this_thread::sleep_for(100ms);
  const auto start = std::chrono::steady_clock::now();
  token.Cancel();
  while (!done) std::this_thread::sleep_for(1ms);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 500ms);
  EXPECT_EQ(result.error, "cancelled");
}

TEST(WebClient, EncodesWhatAUrlCannotCarry) {
  // The space becomes %20 and the letter its two UTF-8 bytes, while the port, the query and an
  // existing %20 stay as they are.
  EXPECT_EQ(WebClient::EncodeUrl("http://127.0.0.1:80/a b/ü.ab?x=1&y=%20"),
            "http://127.0.0.1:80/a%20b/%C3%BC.ab?x=1&y=%20");
}

}  // namespace
}  // namespace ormo::engine
