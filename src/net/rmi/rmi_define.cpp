/*
 * Puts the heads of call and reply packets, and the one-byte enumerations inside them, on the wire
 * and reads them back. Each __read takes the fields in the order its __write puts them, so the two
 * must change together. An enumeration byte out of range raises the one shared serialize error.
 */
#include "net/rmi/rmi_define.h"

#include "engine/base/global.h"

namespace ormo::net {
namespace {

Global<CRMIConfig> config;

// Members must run from 0 to last without gaps, since only the upper bound is tested. For
// ERMICallModel last is 1: byte 1 passes, byte 2 throws before the caller's value is assigned.
template <class Enum>
Enum ReadEnum(CSerializeStream& is, Enum last) {
  const uint8_t value = is.readByte();
  if (value > uint8_t(last)) throw CRMiDefine::serializeError();
  return Enum(value);
}

}  // namespace

void SRMICall::__write(CSerializeStream& os) const {
  os.writeInt(messageId);
  CRMiDefine::__write(os, callSynchType);
  os.writeShort(rmiIdentity);
}

void SRMICall::__read(CSerializeStream& is) {
  messageId = is.readInt();
  CRMiDefine::__read(is, callSynchType);
  rmiIdentity = is.readShort();
}

void SRMIReturn::__write(CSerializeStream& os) const {
  os.writeInt(messageId);
  CRMiDefine::__write(os, dispatchStatus);
}

void SRMIReturn::__read(CSerializeStream& is) {
  messageId = is.readInt();
  CRMiDefine::__read(is, dispatchStatus);
}

void SRMIInfo::__write(CSerializeStream& os) const {
  os.writeString(identity);
  os.writeString(operation);
}

void SRMIInfo::__read(CSerializeStream& is) {
  identity = is.readString();
  operation = is.readString();
}

const CException& CRMiDefine::serializeError() {
  static const CException error("ExceptionCodeSerialize", ExceptionCodeSerialize);
  return error;
}

void CRMiDefine::__read(CSerializeStream& is, ERMIMessageType& value) {
  value = ReadEnum(is, ERMIMessageType::MessageTypeMQ);
}

void CRMiDefine::__read(CSerializeStream& is, ERMICallModel& value) {
  value = ReadEnum(is, ERMICallModel::CallModelAsync);
}

void CRMiDefine::__read(CSerializeStream& is, ERMIDispatchStatus& value) {
  value = ReadEnum(is, ERMIDispatchStatus::DispatchAsync);
}

CRMIConfig& CRMIConfig::instance() { return *config; }

}  // namespace ormo::net
