// The errors of the network engine. Every failure carries a text and a code from three groups: system
// errors from 10000, remote-call errors from 20000 and the servers' own from 30000. The same pair travels
// on the wire when a server reports a failed call, and reaches a script's exception handler unchanged.
//
// Values, free to copy and to throw from any thread. The engine hands some shared instances to many
// receivers: a receiver reads the code and text at once and keeps no reference.
#pragma once

#include <exception>
#include <string>
#include <string_view>

namespace ormo::net {

// The three code groups.
enum EQRNErrorCode : int {
  ExceptionCodeSystemBase = 10000,
  ExceptionCodeRMIBase = 20000,
  ExceptionCodeUserBase = 30000,
};

enum EQRNErrorCodeSystem : int {
  ExceptionCodeUnkown = 10000,
  ExceptionOutOffMemery = 10001,
  ExceptionCodeBase = 10002,
  ExceptionCodeStd = 10003,
  ExceptionCodeDateTime = 10004,
  ExceptionCodeFunction = 10005,
  ExceptionCodeNullHandle = 10006,
  ExceptionCodeDB = 10007,
  ExceptionCodeSerialize = 10008,
  ExceptionCodeLang = 10009,
  ExceptionCodeXml = 10010,
  ExceptionCodeMq = 10011,
  ExceptionCodeReadOnly = 10012,
};

enum EQRNErrorRMI : int {
  ExceptionCodeRMI = 20000,
  ExceptionCodeNotSupported = 20001,
  ExceptionCodeInvoke = 20002,
  ExceptionCodeTimeOut = 20003,
  ExceptionCodeConnectionNotConnect = 20004,
  ExceptionCodeConnectionClosed = 20005,
  ExceptionCodeConnectionWrite = 20006,
  ExceptionCodeObjectNotExist = 20007,
  ExceptionCodeOperationNotExist = 20008,
  ExceptionCodeNotInstantiation = 20009,
};

class CException : public std::exception {
 public:
  explicit CException(std::string msg = "CException", int code = ExceptionCodeBase)
      : _str(std::move(msg)), _code(code) {}

  const char* what() const noexcept override { return _str.c_str(); }
  const std::string& message() const { return _str; }
  int code() const { return _code; }
  void setMessage(std::string msg) { _str = std::move(msg); }
  void setCode(int code) { _code = code; }

 private:
  std::string _str;
  int _code;
};

class CSerializeException : public CException {
 public:
  explicit CSerializeException(std::string buf) : CException(std::move(buf), ExceptionCodeSerialize) {}
};

class CRMIException : public CException {
 public:
  CRMIException(std::string msg, int code) : CException(std::move(msg), code) {}
};

class CTimeOutException : public CRMIException {
 public:
  CTimeOutException() : CRMIException("CTimeOutException", ExceptionCodeTimeOut) {}
};

class CConnectionNotConnectException : public CException {
 public:
  CConnectionNotConnectException()
      : CException("CConnectionNotConnectException", ExceptionCodeConnectionNotConnect) {}
};

class CConnectionClosedException : public CException {
 public:
  CConnectionClosedException() : CException("CConnectionClosedException", ExceptionCodeConnectionClosed) {}
};

class CConnectionWriteException : public CException {
 public:
  CConnectionWriteException() : CException("CConnectionWriteException", ExceptionCodeConnectionWrite) {}
};

class CNullHandleException : public CException {
 public:
  CNullHandleException(std::string_view file, int line);
};

// A fixed-size read past the end of the data. Not a network error: it says the reader asked for more than
// the packet holds.
class EndOfDataError : public std::exception {
 public:
  const char* what() const noexcept override { return "Unable to read beyond the end of the stream."; }
};

// A negative length read from the wire where bytes were to be taken.
class NegativeLengthError : public std::exception {
 public:
  const char* what() const noexcept override { return "A length read from the stream is negative."; }
};

}  // namespace ormo::net
