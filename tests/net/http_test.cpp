/*
 * Runs HttpManager against real sockets on the loopback address. Responder accepts connections on
 * its own thread, while the test thread plays the engine's frame loop: NewUpdate starts queued
 * requests and World::RunFrame moves on the routines that carry them. Callbacks made by Into write
 * into an Answer, and Frames loops until the awaited ones have come or time runs out. The
 * certificate test uses a forked openssl server in place of Responder.
 */
#include <arpa/inet.h>
#include <gmock/gmock.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <thread>

#include "engine/base/global.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "net/http/http_manager.h"
#include "tests/support/hex_bytes.h"
#include "tests/support/wire_server.h"

namespace ormo::net {
namespace {

using namespace std::chrono_literals;
using engine::World;

// Answers each request with the status and body set for its path, and keeps every request it read.
class Responder {
 public:
  // The defaults also serve paths that were not set: they get status 200 and an empty body.
  struct Answer {
    int status = 200;
    std::string body;
  };

  Responder() {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    // The port is left at zero so that the system picks a free one, which getsockname reads back
    // below.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(listener_, 8);
    socklen_t length = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    // Started last, when the socket is already listening. A client may connect before the thread
    // reaches accept, as the connection waits in the backlog.
    thread_ = std::thread([this] { Serve(); });
  }
  // Shutting the listener down makes a blocked accept fail, which ends Serve. Without it the join
  // would wait for a connection that may not come.
  ~Responder() {
    stop_ = true;
    ::shutdown(listener_, SHUT_RDWR);
    ::close(listener_);
    thread_.join();
  }

  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  // Takes the lock because Serve looks up answers on its own thread.
  void Set(const std::string& path, Answer answer) {
    const std::lock_guard lock(mutex_);
    answers_[path] = std::move(answer);
  }
  // Answers a copy, so a test can go through it while the server thread adds more.
  std::vector<std::string> Requests() {
    const std::lock_guard lock(mutex_);
    return requests_;
  }

 private:
  // Serves one connection at a time, so requests_ holds the requests in the order they were read.
  void Serve() {
    while (!stop_) {
      const int client = ::accept(listener_, nullptr, nullptr);
      if (client < 0) return;
      std::string request;
      char chunk[4096];
      // Unknown until the blank line after the headers has come, so the loop keeps reading. It is
      // then the head, the 4 bytes of the blank line and the body: a form post with 11 bytes of
      // body is complete at end + 15.
      size_t expected = std::string::npos;
      while (request.size() < expected) {
        const ssize_t got = ::recv(client, chunk, sizeof chunk, 0);
        // A connection that closes early ends the loop, and what has come so far is treated as the
        // request.
        if (got <= 0) break;
        request.append(chunk, size_t(got));
        const size_t end = request.find("\r\n\r\n");
        if (end != std::string::npos && expected == std::string::npos) {
          size_t length = 0;
          const size_t at = request.find("Content-Length: ");
          // 16 is the length of the searched text with its space. A match after the end of the
          // headers belongs to the body and is ignored.
          if (at != std::string::npos && at < end) length = std::stoul(request.substr(at + 16));
          expected = end + 4 + length;
        }
      }
      // The path lies between the first two spaces: "GET /ok HTTP/1.1" gives "/ok".
      const std::string path = request.substr(
          request.find(' ') + 1, request.find(' ', request.find(' ') + 1) - request.find(' ') - 1);
      Answer answer;
      {
        const std::lock_guard lock(mutex_);
        requests_.push_back(request);
        if (answers_.contains(path)) answer = answers_[path];
      }
      // The socket is closed after one response, and the Connection header tells the client not to
      // reuse it.
      const std::string response = "HTTP/1.1 " + std::to_string(answer.status) +
                                   " X\r\nContent-Length: " + std::to_string(answer.body.size()) +
                                   "\r\nConnection: close\r\n\r\n" + answer.body;
      ::send(client, response.data(), response.size(), MSG_NOSIGNAL);
      ::close(client);
    }
  }

  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_ = false;
  std::mutex mutex_;
  std::map<std::string, Answer> answers_;
  std::vector<std::string> requests_;
  std::thread thread_;
};

// Has no behaviour of its own. Requests run as routines on it, so stopping its routines stops
// them.
class Host : public engine::Component {
 public:
  static void Describe(auto& type) {
    type.Named("HttpTestHost");
    type.Base(engine::of<engine::Component>);
  }
};

// Counts the calls so that a callback made twice shows. An empty optional means no text was given,
// which differs from an empty text.
struct Answer {
  int calls = 0;
  HttpManager::Text response;
  HttpManager::Text error;
};

class Http : public testing::Test {
 protected:
  void SetUp() override {
    host = engine::SceneObject::Create("app")->AddComponent<Host>();
    HttpManager::SetHostSource([this]() -> engine::Component* { return host; });
  }
  void TearDown() override {
    World::Clear();
    ResetGlobals();
  }
  static HttpManager& manager() { return HttpManager::Instance(); }
  // Holds the Answer by reference, so it must live as long as its request can still call back.
  HttpManager::HttpCallback Into(Answer& answer) {
    return [&answer](HttpManager::Text response, HttpManager::Text error) {
      ++answer.calls;
      answer.response = std::move(response);
      answer.error = std::move(error);
    };
  }
  // Frames, each with the manager's update, until the answers have come.
  bool Frames(const std::function<bool()>& done, std::chrono::milliseconds timeout = 10s) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
      // Running out of time is not a failure here. The caller judges the result, and one test uses
      // the timeout simply to let time pass.
      if (std::chrono::steady_clock::now() > deadline) return false;
      manager().NewUpdate();
      World::RunFrame(0.016);
      // Gives the network and the server thread time to work instead of spinning.
      std::this_thread::sleep_for(1ms);
    }
    return true;
  }

  Host* host = nullptr;
  // As a fixture member it is running before SetUp and still there during TearDown.
  Responder server;
};

TEST_F(Http, GetAnswersTheBodyOrAnErrorText) {
  server.Set("/ok", {200, "hello"});
  server.Set("/empty", {200, ""});
  server.Set("/missing", {404, "not here"});
  Answer ok, empty, missing, refused;
  manager().Get(server.Url("/ok"), Into(ok));
  manager().Get(server.Url("/empty"), Into(empty));
  manager().Get(server.Url("/missing"), Into(missing));
  // Nothing listens on this port, so the connection itself fails and there is no status to report.
  manager().Get("http://127.0.0.1:" + std::to_string(test::UnusedPort()) + "/", Into(refused));
  ASSERT_TRUE(Frames([&] { return ok.calls && empty.calls && missing.calls && refused.calls; }));
  EXPECT_EQ(ok.response, "hello");
  EXPECT_EQ(ok.error, std::nullopt);
  EXPECT_EQ(empty.response, "");  // an empty body is a text, not nothing
  EXPECT_EQ(missing.response, std::nullopt);
  EXPECT_THAT(missing.error.value_or(""), testing::HasSubstr("404"));
  EXPECT_FALSE(refused.error.value_or("").empty());
  for (const Answer* answer : {&ok, &empty, &missing, &refused}) EXPECT_EQ(answer->calls, 1);
  const std::string request = server.Requests().at(0);
  EXPECT_THAT(request, testing::Not(testing::HasSubstr("Content-Type")));
}

TEST_F(Http, FormPostsSayJsonUnlessTheirHeadersSayOtherwise) {
  Answer plain, custom;
  manager().Post(server.Url("/form"), HttpManager::Table{{"a", "1"}, {"b", "x y"}}, Into(plain));
  manager().Post(
      server.Url("/form"), HttpManager::Table{{"a", "1"}}, Into(custom),
      HttpManager::Table{{"Content-Type", "application/x-www-form-urlencoded"}, {"X-Game", "ormo"}});
  ASSERT_TRUE(Frames([&] { return plain.calls && custom.calls; }));
  EXPECT_EQ(plain.response, "");
  const std::vector<std::string> requests = server.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_THAT(requests[0], testing::StartsWith("POST /form "));
  EXPECT_THAT(requests[0], testing::HasSubstr("Content-Type: application/json\r\n"));
  // "a=1&b=x%20y" has 11 characters; the space is sent as %20 and counts as three.
  EXPECT_THAT(requests[0], testing::HasSubstr("Content-Length: 11\r\n"));
  EXPECT_THAT(requests[0], testing::EndsWith("\r\n\r\na=1&b=x%20y"));
  // Responder finds the end of a body by its Content-Length alone, so a chunked body would not be
  // read.
  EXPECT_THAT(requests[0], testing::Not(testing::HasSubstr("chunked")));
  EXPECT_THAT(requests[1], testing::HasSubstr("X-Game: ormo\r\n"));
  // The caller's Content-Type replaces the default and is not sent beside it.
  EXPECT_THAT(requests[1], testing::Not(testing::HasSubstr("application/json")));
}

TEST_F(Http, RawPostsSucceedOnlyWith200) {
  server.Set("/raw", {200, "stored"});
  server.Set("/created", {201, "made"});
  server.Set("/missing", {404, ""});
  Answer stored, created, missing, nobody;
  manager().PostRaw(server.Url("/raw"), HttpManager::Table{{"raw", "{\"k\":1}"}}, Into(stored));
  manager().PostRaw(server.Url("/created"), std::nullopt, Into(created));
  // The body is taken from the entry "raw". This table has none, so the request goes out with
  // length 0.
  manager().PostRaw(server.Url("/missing"), HttpManager::Table{{"other", "x"}}, Into(missing));
  manager().PostRaw(server.Url("/raw"), std::nullopt, nullptr);  // no callback: nothing to call
  // The request without a callback cannot report back, so its arrival is seen in the server's
  // count of four.
  ASSERT_TRUE(Frames(
      [&] { return stored.calls && created.calls && missing.calls && server.Requests().size() == 4; }));
  EXPECT_EQ(stored.response, "stored");
  EXPECT_EQ(created.response, std::nullopt);  // neither an answer nor an error
  EXPECT_EQ(created.error, std::nullopt);
  EXPECT_THAT(missing.error.value_or(""), testing::HasSubstr("404"));
  const std::vector<std::string> requests = server.Requests();
  EXPECT_THAT(requests[0], testing::EndsWith("\r\n\r\n{\"k\":1}"));
  EXPECT_THAT(requests[2], testing::HasSubstr("Content-Length: 0\r\n"));
  (void)nobody;
}

TEST_F(Http, OneQueuedRequestStartsPerFrameAndAFastGetAtOnce) {
  Answer answers[3];
  for (Answer& answer : answers) manager().Get(server.Url("/q"), Into(answer));
  EXPECT_EQ(manager().queued(), 3u);
  manager().NewUpdate();
  EXPECT_EQ(manager().queued(), 2u);
  Answer fast;
  // The last argument starts the request at once, past the two still waiting, which is why the
  // queue stays at 2.
  manager().Get(server.Url("/fast"), Into(fast), true);
  EXPECT_EQ(manager().queued(), 2u);
  // Drops what is still queued but leaves started requests running: the first get and the fast one
  // are answered below.
  manager().Restart();
  EXPECT_EQ(manager().queued(), 0u);
  ASSERT_TRUE(Frames([&] { return answers[0].calls && fast.calls; }));
  EXPECT_EQ(answers[1].calls + answers[2].calls, 0);
}

TEST_F(Http, StoppingTheHostsRoutinesAbandonsTheRequest) {
  Answer answer;
  // Started at once, so the routine already exists when the host's routines are stopped.
  manager().Get(server.Url("/slow"), Into(answer), true);
  host->StopAllRoutines();
  // The condition is never met, so this runs frames for 200 ms. Nothing delays this path on the
  // server, so a request still alive would have time to answer.
  Frames([] { return false; }, 200ms);
  EXPECT_EQ(answer.calls, 0);
}

TEST_F(Http, ACertificateThatDoesNotVerifyIsRefused) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("ormo-tls-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::string key = (folder / "key.pem").string();
  const std::string cert = (folder / "cert.pem").string();
  // The certificate is signed by itself, so no known authority vouches for it. -nodes leaves the
  // key without a passphrase, for which the server would otherwise prompt.
  test::RunCommand("openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 -keyout " + key +
                   " -out " + cert + " 2>/dev/null");
  const int port = test::UnusedPort();
  const pid_t tls = ::fork();
  // The child becomes the openssl server. If that fails it leaves through _exit, which skips the
  // exit handlers and destructors it inherited from the test process.
  if (tls == 0) {
    ::execlp("openssl", "openssl", "s_server", "-quiet", "-www", "-accept", std::to_string(port).c_str(),
             "-key", key.c_str(), "-cert", cert.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  // Until the server takes connections.
  for (int tries = 0; tries < 500; ++tries) {
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(uint16_t(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool up = ::connect(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(probe);
    if (up) break;
    std::this_thread::sleep_for(10ms);
  }
  Answer answer;
  manager().Get("https://127.0.0.1:" + std::to_string(port) + "/", Into(answer), true);
  // Kept in a variable and asserted after the cleanup, since a failing ASSERT returns at once and
  // would leave the server process and the folder behind.
  const bool answered = Frames([&] { return answer.calls > 0; });
  ::kill(tls, SIGTERM);
  ::waitpid(tls, nullptr, 0);
  std::filesystem::remove_all(folder);
  ASSERT_TRUE(answered);
  EXPECT_EQ(answer.response, std::nullopt);
  EXPECT_THAT(answer.error.value_or(""), testing::HasSubstr("certificate"));
}

TEST(HttpText, EncodeAndDecodeChangeNothing) {
  // Neither function escapes or unescapes anything; the escaping seen in form bodies is done by
  // Post.
  EXPECT_EQ(HttpManager::Encode("a b&c"), "a b&c");
  EXPECT_EQ(HttpManager::Decode("%20"), "%20");
}

}  // namespace
}  // namespace ormo::net
