// The callback side of a remote call. A CRMIObject receives the reply (__response) or the failure
// (qrnException) of one call; the script bridge derives its per-call callback from it. A CRMIObjectBind
// is the pooled record of one call waiting for its reply: its message id, its callback, its deadline and,
// while the connection is not up, a copy of its packet.
//
// Main thread, except that a record's deadline is only read. Every call completes exactly once: by its
// reply, its time-out, a close, a failed connect, a refused write or a failed registration; the record
// then goes back to its pool.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "net/rmi/object_pool.h"
#include "net/rmi/rmi_define.h"

namespace ormo::net {

class CRMIConnection;
class CSession;

struct CContext {
  std::shared_ptr<CRMIConnection> _connection;
  std::shared_ptr<CSession> _session;
  ERMIDispatchStatus _dispatchStatus = ERMIDispatchStatus::DispatchOK;
  int32_t _messageId = 0;
  ERMIMessageType _messageType = ERMIMessageType::MessageTypeCall;
};

class CRMIObject {
 public:
  virtual ~CRMIObject() = default;
  // Serves an incoming call; this client serves none.
  virtual ERMIDispatchStatus __dispatch(CContext&, const SRMICall&, CSerializeStream&, CSerializeStream&) {
    return ERMIDispatchStatus::DispatchOK;
  }
  // The reply arrived with status OK. The stream (bit mark on, at the first result) lasts for this call.
  virtual void __response(CSerializeStream& /*stream*/) {}
  // The call failed. The error may be shared: read its code and text at once.
  virtual void qrnException(const CException& /*ex*/) {}
  virtual const std::map<uint16_t, SRMIInfo>& getRMIInfos() const { return _hashMapRMIInfo; }

 protected:
  std::map<uint16_t, SRMIInfo> _hashMapRMIInfo;
};

class CRMIProxyObject : public CRMIObject {
 public:
  void bindSession(const std::shared_ptr<CSession>& session) { _session = session; }
  std::shared_ptr<CSession> getSession() const { return _session.lock(); }
  void setIdentity(SIdentity identity) { _identity = std::move(identity); }
  void getIdentity(SIdentity& identity) const { identity = _identity; }
  const SIdentity& getIdentity() const { return _identity; }

 private:
  std::weak_ptr<CSession> _session;
  SIdentity _identity;
};

class CRMIObjectBind {
 public:
  enum class EOutGoingStatus {
    EOutGoingWaitToSend = 0,
    EOutGoingSendError = 1,
    EOutGoingTimeOut = 2,
    EOutGoingComplate = 3
  };
  using Clock = std::chrono::steady_clock;

  CRMIObjectBind();

  static std::shared_ptr<CRMIObjectBind> Create();
  // Resets the record and gives it back to the pool; nothing for none.
  static void Delete(std::shared_ptr<CRMIObjectBind> record);
  static ObjectPool<CRMIObjectBind>& pool();

  // Empties the packet, clears the deadline, id, status, kind and session; keeps the callback object.
  void reset();

  // The time-out runs on the monotonic clock, whatever the game's clock does.
  void startTimeout(int milliseconds);
  void stopTimeout() { _deadline.reset(); }
  bool isTimeout() const { return _deadline && Clock::now() >= *_deadline; }

  void setMessageId(int32_t id) { _messageId = id; }
  int32_t getMessageId() const { return _messageId; }
  void setCallModel(ERMICallModel model) { _callModel = model; }
  ERMICallModel getCallModel() const { return _callModel; }
  void setRMIObject(std::shared_ptr<CRMIObject> object) { _rmiObject = std::move(object); }
  const std::shared_ptr<CRMIObject>& getRMIObject() const { return _rmiObject; }
  void setDispatchStatus(ERMIDispatchStatus status) { _dispatchStatus = status; }
  ERMIDispatchStatus getDispatchStatus() const { return _dispatchStatus; }
  void setOutgoingStatus(EOutGoingStatus status) { _outGoingStatus = status; }
  EOutGoingStatus getOutgoingStatus() const { return _outGoingStatus; }
  void setMessageType(EMessageType type) { _messageType = type; }
  EMessageType getMessageType() const { return _messageType; }
  void setSession(const std::shared_ptr<CSession>& session) { _session = session; }
  std::shared_ptr<CSession> getSession() const { return _session.lock(); }
  void setCreateTime(std::chrono::system_clock::time_point time) { _createTime = time; }
  std::chrono::system_clock::time_point getCreateTime() const { return _createTime; }
  void setRMICall(const SRMICall& call) { _rmiCall = call; }
  const SRMICall& getRMICall() const { return _rmiCall; }
  // The packet of a parked call, a copy of its own.
  void setBuffer(std::span<const uint8_t> packet) { _buffer.assign(packet.begin(), packet.end()); }
  std::span<const uint8_t> getBuffer() const { return _buffer; }

  // The reply to this call: hands it to the callback object by its status.
  void __back(CContext& context, CSerializeStream& stream);

  // Answering a call (the serving side of the protocol).
  void __perpareToDispatch(CSerializeStream& des, ERMIDispatchStatus status);
  void __response(CSerializeStream& os, ERMIDispatchStatus status);
  virtual void __exception(const CException& ex);
  virtual ~CRMIObjectBind() = default;

 private:
  std::chrono::system_clock::time_point _createTime;
  ERMICallModel _callModel = ERMICallModel::CallModelSync;
  ERMIDispatchStatus _dispatchStatus = ERMIDispatchStatus::DispatchOK;
  EOutGoingStatus _outGoingStatus = EOutGoingStatus::EOutGoingWaitToSend;
  EMessageType _messageType = EMessageType::EMessageTypeRMI;
  int32_t _messageId = 0;
  SRMICall _rmiCall;
  std::shared_ptr<CRMIObject> _rmiObject;
  std::vector<uint8_t> _buffer;
  std::weak_ptr<CSession> _session;
  std::optional<Clock::time_point> _deadline;
  SRMIReturn _callRet;
  CContext _context;
  CSerializeStream _exStream;
};

}  // namespace ormo::net
