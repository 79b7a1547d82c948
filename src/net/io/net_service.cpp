#include "net/io/net_service.h"

#include <asio.hpp>

#include "engine/base/error.h"

namespace ormo::net {

struct NetService::Loop {
  asio::io_context context;
  asio::executor_work_guard<asio::io_context::executor_type> work = asio::make_work_guard(context);
};

NetService& NetService::instance() {
  static NetService service;
  return service;
}

NetService::NetService() : _loop(std::make_unique<Loop>()) {
  _thread = std::thread([this] {
    for (;;) {
      const bool ended = Guard("network thread", [this] { _loop->context.run(); });
      if (ended) return;  // run() returned: the loop was stopped
    }
  });
}

NetService::~NetService() {
  _loop->work.reset();
  _loop->context.stop();
  if (_thread.joinable()) _thread.join();
}

asio::io_context& NetService::context() { return _loop->context; }

void NetService::post(std::function<void()> work) {
  asio::post(_loop->context, [work = std::move(work)] { Guard("network thread", work); });
}

std::shared_ptr<void> NetService::startTimer(std::chrono::milliseconds delay, std::function<void()> work) {
  auto timer = std::make_shared<asio::steady_timer>(_loop->context, delay);
  timer->async_wait([weak = std::weak_ptr<asio::steady_timer>(timer),
                     work = std::move(work)](const asio::error_code& error) {
    if (!error && !weak.expired()) Guard("network timer", work);
  });
  // The handle cancels on the network thread, where the timer's callbacks run.
  return std::shared_ptr<void>(new int(0), [timer](int* handle) mutable {
    delete handle;
    asio::post(timer->get_executor(), [timer] { timer->cancel(); });
  });
}

}  // namespace ormo::net
