// CProtocol cuts the byte stream of a connection into frames and back: a frame is the magic byte 16, the
// body length as uint32 and the body. With encryption on, the length counts 4 filler bytes as well, a pad
// byte (1 to 8) follows, and the filler and body travel as one triple-DES (ECB, PKCS7) ciphertext under the
// wire key. Bodies are at most MAX_READ bytes, filler included.
//
// Threads: the socket side calls receiveData, the main thread handleData; they share only a queue of
// received bytes under a small lock, so socket reads never wait for packet handlers. handleData may be
// re-entered from one of its own handlers: the nested call does nothing. Sending runs under the batching
// protocol's lock and, here, under a lock of its own.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "net/frame/protocol.h"
#include "net/stream/serialize_stream.h"

namespace ormo::net {

class Des3Ecb;

struct CProtocolHead {
  static constexpr uint8_t WEX_MESSAGE_TYPE_QRN = 16;
  static constexpr uint8_t WEX_MESSAGE_TYPE_CROSS_DOMAIN = 32;
  static constexpr uint8_t WEX_MESSAGE_STATUS_COMPRESSION = 1;
  static constexpr uint8_t WEX_MESSAGE_STATUS_ENCRYPT = 2;
  static constexpr int WEX_MAX_DEFAULT_RECV_LENGTH = 524288;
  static constexpr int WEX_MAX_SEND_LENGTH = 524288;
  static constexpr int WEX_MAX_DEFAULT_SEND_LENGTH = 524288;
  static constexpr int WEX_STREAM_MAX_LENTH = 131072;
  static constexpr int WEX_TO_COMPRESS_LENTH = 4096;
  static constexpr int SIZE_OF_BYTE_T = 1;
  static constexpr int SIZE_OF_UINT_T = 4;
  static constexpr int SIZE_OF_PRO_HEAD = 5;
  static constexpr int SIZE_OF_PRO_ADD_LEN = 1;

  uint8_t _magic = WEX_MESSAGE_TYPE_QRN;
  uint32_t _messageSize = 0;

  // The 5 head bytes, on a stream whose bit mark is off.
  void write(CSerializeStream& stream) const {
    stream.writeByte(_magic);
    stream.writeInt(int32_t(_messageSize));
  }
  void read(CSerializeStream& stream) {
    _magic = stream.readByte();
    _messageSize = uint32_t(stream.readInt());
  }
};

class CProtocol : public IProtocol {
 public:
  static constexpr int MAX_READ = 0x80000;
  static constexpr size_t EXPAND_READ_UNIT = 0x8000;  // extra room when the receive queue grows
  static constexpr int FILLER_SIZE = 4;
  static constexpr int kBlockSize = 8;

  CProtocol();
  ~CProtocol() override;

  // The wire key: a text of digits whose bytes, zero-filled to 24, are the triple-DES key. A setting,
  // read by each protocol object on its first encrypted frame. Never logged.
  static constexpr std::string_view kDefaultWireKey = "40982236617405518820";
  static void SetWireKey(std::string text);
  static std::string GetWireKey();

  size_t receiveData(std::span<const uint8_t> bytes) override;
  int handleData(IBusinessHandler* handler, IIOHandler* ioHandler, IBusinessHandler* fatherHandler) override;
  bool sendDataEncrypt(std::span<const uint8_t> bytes, IIOHandler* handler) override;
  // Encryption off, nothing received, no head pending.
  void reset() override;
  bool flush(IIOHandler*) override { return true; }
  void setIsEncry(bool isEncry) override { _isEncry = isEncry; }
  bool getIsEncry() const override { return _isEncry; }
  void discardReceived() override;

  // The largest body a frame can carry: the filler of an encrypted frame counts against it.
  static constexpr size_t BodyLimit(bool encrypted) {
    return size_t(encrypted ? MAX_READ - FILLER_SIZE : MAX_READ);
  }
  size_t maxBodySize() const override { return BodyLimit(_isEncry); }

  static uint8_t GetAddByteLen(uint32_t len, uint32_t blockSize) {
    return blockSize == 0 ? 0 : uint8_t(blockSize - len % blockSize);
  }

 private:
  enum class Parse { Frame, NeedMore, Broken };
  // Reads the frame at `_readPos` and hands its body on, or says why not.
  Parse parseFrame(IBusinessHandler* handler, IBusinessHandler* fatherHandler);
  void takeIncoming();
  void makeFiller();

  // Received bytes not yet taken by the main thread.
  std::mutex _incomingLock;
  std::vector<uint8_t> _incoming;

  // Main thread, under the receive lock.
  std::recursive_mutex _lockObj;
  bool _parsing = false;
  std::vector<uint8_t> _buffer;
  size_t _readPos = 0;
  bool _readHead = false;
  bool _headEncrypted = false;
  CProtocolHead _protocolHead;
  uint8_t _addLen = 0;
  std::vector<uint8_t> _messageBuffer;
  std::unique_ptr<Des3Ecb> _receiveCipher;

  // Under the send lock.
  std::mutex _sendLock;
  std::vector<uint8_t> _sendBuffer;
  std::vector<uint8_t> _tmpBuffer;
  std::unique_ptr<Des3Ecb> _sendCipher;
  bool _hasFiller = false;
  uint8_t _confuseBuffer[FILLER_SIZE] = {};

  std::atomic<bool> _isEncry = false;
};

}  // namespace ormo::net
