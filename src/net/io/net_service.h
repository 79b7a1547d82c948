// The network thread: one event loop that runs every socket and timer callback of the network engine.
// It starts on first use and is stopped and joined when the process ends. Any thread may post to it.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

namespace asio {
class io_context;
}

namespace ormo::net {

class NetService {
 public:
  static NetService& instance();
  ~NetService();
  NetService(const NetService&) = delete;
  NetService& operator=(const NetService&) = delete;

  asio::io_context& context();
  // Runs `work` once on the network thread after `delay`. Dropping the handle cancels it.
  std::shared_ptr<void> startTimer(std::chrono::milliseconds delay, std::function<void()> work);
  // Runs `work` on the network thread, after what was posted before.
  void post(std::function<void()> work);
  bool onNetworkThread() const { return std::this_thread::get_id() == _thread.get_id(); }

 private:
  NetService();
  struct Loop;
  std::unique_ptr<Loop> _loop;
  std::thread _thread;
};

}  // namespace ormo::net
