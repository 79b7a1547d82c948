// What every layer above the frames shares: the packet kinds, call models and reply statuses written on the
// wire (one byte each), the enumerations that stay inside the client, the call and reply heads that open
// call and reply packets, and the call time-out setting.
//
// Heads are written with the bit mark off, so each field takes its full width:
//   call   00 | messageId int32 | callSynchType 01 | rmiIdentity int16 | arguments (bit mark on)
//   reply  01 | messageId int32 | dispatchStatus   | results (bit mark on)
// Message id 0 means that no reply is wanted. Values; CRMIConfig may be read from any thread.
#pragma once

#include <atomic>
#include <compare>
#include <cstdint>
#include <string>

#include "net/stream/serialize_stream.h"

namespace ormo::net {

enum class ERMIMessageType : uint8_t {
  MessageTypeCall = 0,
  MessageTypeCallRet = 1,
  MessageTypeCallRedirect = 2,
  MessageTypeCallRetRedirect = 3,
  MessageTypeMQ = 4,
};

enum class ERMICallModel : uint8_t { CallModelSync = 0, CallModelAsync = 1 };

enum class ERMIDispatchStatus : uint8_t {
  DispatchOK = 0,
  DispatchTimeOut = 1,
  DispatchException = 2,
  DispatchObjectNotExist = 3,
  DispatchOperationNotExist = 4,
  DispatchAsync = 5,
};

// The kind of a packet parked until the connection is up.
enum class EMessageType { EMessageTypeRMI = 0, EMessageTypeRMIRouter = 1, EMessageTypeMQ = 2 };

// Bits of the packet families a connection handles.
enum EPrccessMessageType : int {
  EPrccessMessageTypeRMI = 1,
  EPrccessMessageTypeRouter = 2,
  EPrccessMessageTypeMQ = 4,
  EPrccessMessageTypeAll = 7,
};

// Connection events queued on a session for the main thread.
enum class ESessionEventType { ESessionEventConnect = 1, ESessionEventError = 2, ESessionEventClose = 3 };

struct SRMICall {
  int32_t messageId = 0;
  ERMICallModel callSynchType = ERMICallModel::CallModelSync;
  int16_t rmiIdentity = 0;  // the remote operation, in the server's numbering

  void __write(CSerializeStream& os) const;
  void __read(CSerializeStream& is);
  auto operator<=>(const SRMICall&) const = default;
};

struct SRMIReturn {
  int32_t messageId = 0;
  ERMIDispatchStatus dispatchStatus = ERMIDispatchStatus::DispatchOK;

  void __write(CSerializeStream& os) const;
  void __read(CSerializeStream& is);
  auto operator<=>(const SRMIReturn&) const = default;
};

struct SIdentity {
  std::string name;

  void __write(CSerializeStream& os) const { os.writeString(name); }
  void __read(CSerializeStream& is) { name = is.readString(); }
  auto operator<=>(const SIdentity&) const = default;
};

// One operation of a local remote object.
struct SRMIInfo {
  std::string identity;
  std::string operation;

  void __write(CSerializeStream& os) const;
  void __read(CSerializeStream& is);
  auto operator<=>(const SRMIInfo&) const = default;
};

struct SSessionKey {
  std::string key;

  void __write(CSerializeStream& os) const { os.writeString(key); }
  void __read(CSerializeStream& is) { key = is.readString(); }
  auto operator<=>(const SSessionKey&) const = default;
};

// Reads and writes the wire enumerations; a value above the last member raises "ExceptionCodeSerialize"
// (10008).
class CRMiDefine {
 public:
  static void __write(CSerializeStream& os, ERMIMessageType value) { os.writeByte(uint8_t(value)); }
  static void __write(CSerializeStream& os, ERMICallModel value) { os.writeByte(uint8_t(value)); }
  static void __write(CSerializeStream& os, ERMIDispatchStatus value) { os.writeByte(uint8_t(value)); }
  static void __read(CSerializeStream& is, ERMIMessageType& value);
  static void __read(CSerializeStream& is, ERMICallModel& value);
  static void __read(CSerializeStream& is, ERMIDispatchStatus& value);
  static const CException& serializeError();
};

class CRMIConfig {
 public:
  static CRMIConfig& instance();
  // Milliseconds a call waits for its reply.
  int getTimeOut() const { return _timeOut; }
  void setTimeOut(int timeOut) { _timeOut = timeOut; }

 private:
  std::atomic<int> _timeOut = 10000;
};

}  // namespace ormo::net
