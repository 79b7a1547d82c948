// The interfaces between a TCP connection and the remote-call packets. A protocol object turns packets
// into frames on the way out and frames back into packets on the way in; a business handler receives the
// packets; an I/O handler carries whole frames to the socket.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace ormo::net {

class IBusinessHandler {
 public:
  virtual ~IBusinessHandler() = default;
  // False means the data cannot be handled. `handler` is the next level up, when there is one.
  virtual bool handlePacket(std::span<const uint8_t> buffer, IBusinessHandler* handler) = 0;
};

class IIOHandler {
 public:
  virtual ~IIOHandler() = default;
  // Hands one whole frame to the socket; -1 when it cannot be sent.
  virtual int sendData(std::span<const uint8_t> buffer) = 0;
};

class IProtocol {
 public:
  virtual ~IProtocol() = default;
  // Socket side: keeps received bytes for the next handleData. Answers how many bytes now wait.
  virtual size_t receiveData(std::span<const uint8_t> bytes) = 0;
  // Main thread: hands every complete frame's packets on; 0 when it stops for lack of data, -1 when the
  // data cannot be parsed (everything received is then discarded).
  virtual int handleData(IBusinessHandler* handler, IIOHandler* ioHandler,
                         IBusinessHandler* fatherHandler) = 0;
  virtual bool sendDataEncrypt(std::span<const uint8_t> bytes, IIOHandler* handler) = 0;
  virtual void reset() = 0;
  virtual bool flush(IIOHandler* handler) = 0;
  virtual void setIsEncry(bool isEncry) = 0;
  virtual bool getIsEncry() const = 0;
  // The largest body that one sendDataEncrypt takes with the current encryption setting.
  virtual size_t maxBodySize() const = 0;
  // Drops every received byte not yet parsed, after data that cannot be parsed.
  virtual void discardReceived() = 0;
};

}  // namespace ormo::net
