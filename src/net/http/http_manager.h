// HTTP requests for the scripts: GET, POST of a form, POST of a raw body, each answered once through a
// callback of (response, error) on the main thread. Requests wait in a queue and at most one leaves it per
// frame (a fast GET starts at once); each then runs as a routine on the app's host component, so stopping
// the host's routines abandons and cancels the requests in flight.
//
// GET and form requests succeed when an answer below 400 arrives; they give up after 30 s without a
// connection or 60 s without data. Raw requests succeed only with status 200 and allow an hour. Any thread
// may queue requests; they start and answer on the main thread.
#pragma once

#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "core/manager.h"
#include "engine/base/callback.h"
#include "engine/describe/class_info.h"
#include "engine/routine/routine.h"

namespace ormo::engine {
class Component;
}

namespace ormo::net {

class HttpManager : public core::BaseManager<HttpManager> {
 public:
  using Text = std::optional<std::string>;
  using Table = std::map<std::string, std::string>;
  using HttpCallback = engine::Callback<void(Text response, Text error)>;
  // Where requests run: the app's host component. Until it is set, requests are dropped with a warning.
  using HostSource = engine::Callback<engine::Component*()>;

  enum Kind { kGet = 1, kForm = 2, kRaw = 3 };

  struct HttpPack {
    std::string url;
    int type = kGet;
    std::optional<Table> param;
    std::optional<Table> header;
    HttpCallback callback;
  };

  static constexpr std::chrono::seconds kConnectTimeout{30};
  static constexpr std::chrono::seconds kStallTimeout{60};
  static constexpr std::chrono::seconds kRawTimeout{3600};

  static void SetHostSource(HostSource source);

  void Get(std::string url, HttpCallback callback, bool fast = false,
           std::optional<Table> headers = std::nullopt);
  void Post(std::string url, std::optional<Table> param, HttpCallback callback,
            std::optional<Table> headers = std::nullopt);
  void PostRaw(std::string url, std::optional<Table> param, HttpCallback callback,
               std::optional<Table> headers = std::nullopt);

  void Init() override {}
  void NewUpdate() override;
  void Restart() override;
  void Destroy() override;

  static std::string Encode(std::string url) { return url; }
  static std::string Decode(std::string text) { return text; }

  // Starts one request now.
  void Req(HttpPack pack);
  size_t queued();

  static void Describe(auto& type) {
    type.Named("HttpManager");
    type.StaticProperty(
        "Instance", +[] { return &Instance(); }, engine::Says("the one HTTP manager, made on first use"));
    type.Static("Encode", &HttpManager::Encode, engine::Says("url", "gives the text back unchanged"));
    type.Static("Decode", &HttpManager::Decode, engine::Says("text", "gives the text back unchanged"));
    type.Method("Get", &HttpManager::Get,
                engine::Says("url, callback, fast, headers",
                             "an HTTP GET; callback(response, error) on the main thread; fast starts it at "
                             "once, ahead of the queue"));
    type.Method("Post", &HttpManager::Post,
                engine::Says("url, param, callback, headers",
                             "queues a form POST of the fields in param; callback(response, error)"));
    type.Method("PostRaw", &HttpManager::PostRaw,
                engine::Says("url, param, callback, headers",
                             "queues a POST of param as a raw body; callback(response, error)"));
    type.Method("Init", &HttpManager::Init, engine::Says("", "nothing"));
    type.Method("NewUpdate", &HttpManager::NewUpdate,
                engine::Says("", "starts the oldest queued request, one per frame"));
    type.Method("Restart", &HttpManager::Restart,
                engine::Says("", "empties the queue; requests already started go on"));
    type.Method("Destroy", &HttpManager::Destroy,
                engine::Says("", "empties the queue; requests already started go on"));
  }

 private:
  static engine::Routine Run(HttpPack pack);
  void Enqueue(HttpPack pack);

  std::deque<HttpPack> queueData;
  std::mutex queueLock;
};

}  // namespace ormo::net
