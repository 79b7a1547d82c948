// CGroupProtocol batches outgoing packets into one frame and splits received frames back into packets.
// A batch is a run of packets, each its length in the size coding and its bytes. Packets collected
// between two flushes leave as one frame; a packet that would take the batch past the largest frame body
// first flushes what is there, and one too large for any frame is refused alone.
//
// Appends come from the main thread and the keep-alive timer, flushes from the pump and from appends: all
// run under the batch lock, which a thread may take again while it holds it. The bottom protocol carries
// the frames; a batching protocol made without one only stores its encryption switch.
#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "net/frame/protocol.h"

namespace ormo::net {

class CGroupProtocol : public IProtocol, public IBusinessHandler {
 public:
  explicit CGroupProtocol(std::shared_ptr<IProtocol> bottom = nullptr);

  size_t receiveData(std::span<const uint8_t> bytes) override;
  // The bottom protocol hands each frame body to handlePacket, which hands each packet to `handler`.
  int handleData(IBusinessHandler* handler, IIOHandler* ioHandler, IBusinessHandler* fatherHandler) override;
  // Splits one batch; false when a packet length does not fit the rest, or a packet handler says false.
  bool handlePacket(std::span<const uint8_t> bytes, IBusinessHandler* handler) override;
  // Appends one packet; false when it was refused or the flush it set off failed.
  bool sendDataEncrypt(std::span<const uint8_t> bytes, IIOHandler* handler) override;
  // Sends the batch as one frame; an empty batch sends nothing. On failure the batch is dropped.
  bool flush(IIOHandler* handler) override;
  void reset() override;
  void setIsEncry(bool isEncry) override;
  bool getIsEncry() const override;
  void discardReceived() override;
  // The bottom protocol's frame body limit; without one, the plain frame's.
  size_t maxBodySize() const override;

  const std::shared_ptr<IProtocol>& bottom() const { return _buttonProtocol; }
  // Bytes waiting in the batch.
  size_t pendingBytes();

 private:
  size_t maxBatch() const;

  std::shared_ptr<IProtocol> _buttonProtocol;
  std::vector<uint8_t> _sendGroupBuffer;
  bool _sending = false;
  int _groupCount = 0;
  int _maxFlushSize = 0x80000;
  int _maxGroupCount = 0;  // 0: no limit on the packets of a batch
  bool _isEncry = false;   // kept when there is no bottom protocol
  std::recursive_mutex _lockObj;
};

}  // namespace ormo::net
