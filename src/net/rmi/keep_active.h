// The keep-alive proxy of a session: a call to operation 1 with message id 0, which wants no reply. Each
// session has its own, so that the ticks of two sessions build their packets apart; the ticks of one
// proxy are serialised. A tick that finds the connection gone drops its packet.
#pragma once

#include <memory>
#include <mutex>

#include "net/rmi/rmi_object.h"

namespace ormo::net {

class AMI_IKeepActive_keepActive : public CRMIObject {
 public:
  void __response(CSerializeStream&) override { qrnResponse(); }
  void qrnException(const CException&) override {}
  virtual void qrnResponse() {}
};

class IKeepActive : public CRMIProxyObject {
 public:
  static constexpr int16_t kOperation = 1;
  // Any thread without a callback: the packet goes into the live connection's batch, or nowhere. With a
  // callback (main thread) it is an ordinary call that waits for its reply.
  virtual void keepActive_async(const std::shared_ptr<AMI_IKeepActive_keepActive>& cb, int key);

 private:
  std::mutex _lock;
  SRMICall call;
  CContext context;
  CSerializeStream __os;
  CSerializeStream _staging;
};

}  // namespace ormo::net
