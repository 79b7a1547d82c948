// An HTTP transfer that a routine waits for: `co_await engine::Until(request)` moves the transfer on each
// time the routine driver asks whether it is done. The routine's frame holds the request, so a stopped
// routine cancels its transfer. Main thread only.
#pragma once

#include "engine/routine/routine.h"
#include "net/http/http_transfer.h"

namespace ormo::net {

class HttpRequest : public engine::Request {
 public:
  explicit HttpRequest(const HttpTransfer::Options& options) : transfer_(options) {}
  bool done() const override { return transfer_.Poll(); }
  const HttpTransfer& transfer() const { return transfer_; }
  // Ended with a 2xx answer.
  bool succeeded() const {
    return transfer_.done() && transfer_.transportError().empty() && transfer_.status() >= 200 &&
           transfer_.status() < 300;
  }

 private:
  mutable HttpTransfer transfer_;
};

}  // namespace ormo::net
