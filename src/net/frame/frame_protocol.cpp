/*
 * Turns received bytes into frame bodies for a handler, and bodies into frames for sending.
 * receiveData queues bytes in _incoming; handleData moves them to _buffer, where parseFrame cuts
 * frames off at _readPos until the bytes run short or a frame is broken. Sending assembles a whole
 * frame in _sendBuffer and passes it on in one call. Each direction builds its cipher at its first
 * encrypted frame, so the wire key has to be set before then. Where both receive locks are needed,
 * _lockObj is taken before _incomingLock.
 */
#include "net/frame/frame_protocol.h"

#include <fmt/format.h>

#include <array>
#include <cstring>
#include <random>

#include "core/logger.h"
#include "engine/base/global.h"
#include "net/cipher/des3.h"
#include "net/stream/size_coding.h"

namespace ormo::net {
namespace {

constexpr size_t kHeadSize = CProtocolHead::SIZE_OF_PRO_HEAD;
constexpr size_t kEncryptedHeadSize = kHeadSize + CProtocolHead::SIZE_OF_PRO_ADD_LEN;
constexpr size_t kInitialBuffer = 1 << 20;

struct WireKeySetting {
  std::mutex mutex;
  std::string text{CProtocol::kDefaultWireKey};
};
Global<WireKeySetting> wireKey;

std::array<uint8_t, 24> WireKeyBytes() {
  const std::string text = CProtocol::GetWireKey();
  std::array<uint8_t, 24> key{};
  // Text beyond 24 bytes is cut off.
  std::memcpy(key.data(), text.data(), std::min(text.size(), key.size()));
  return key;
}

// The cipher of one direction, made on first use.
Des3Ecb& CipherOf(std::unique_ptr<Des3Ecb>& slot) {
  // Once made, the cipher outlives reset and a later SetWireKey. A refused key throws and leaves
  // the slot empty, so the next encrypted frame tries again.
  if (!slot) slot = std::make_unique<Des3Ecb>(WireKeyBytes());
  return *slot;
}

// The send side's cipher, or none when the wire key is refused: every encrypted frame then fails, and
// one error line says why (without the key).
Des3Ecb* SendCipher(std::unique_ptr<Des3Ecb>& slot) {
  try {
    return &CipherOf(slot);
  } catch (const std::exception& error) {
    // Static, so the line is logged once per process and not once per connection.
    static std::once_flag reported;
    std::call_once(reported, [&] {
      core::Logger::LogError(fmt::format("[LogError] the wire key cannot be used: {}", error.what()), false);
    });
    return nullptr;
  }
}

}  // namespace

CProtocol::CProtocol() = default;
CProtocol::~CProtocol() = default;

void CProtocol::SetWireKey(std::string text) {
  const std::lock_guard lock(wireKey->mutex);
  wireKey->text = std::move(text);
}

std::string CProtocol::GetWireKey() {
  const std::lock_guard lock(wireKey->mutex);
  return wireKey->text;
}

size_t CProtocol::receiveData(std::span<const uint8_t> bytes) {
  size_t had;
  size_t waiting;
  size_t grown = 0;
  {
    const std::lock_guard lock(_incomingLock);
    if (_incoming.capacity() == 0) _incoming.reserve(kInitialBuffer);
    had = _incoming.size();
    // With 1,048,576 reserved, 1,000,000 waiting and 100,000 arriving, only 48,576 are free; the
    // larger of 1,132,768 and 2,097,152 is reserved.
    if (_incoming.capacity() - had < bytes.size()) {
      // At least doubled, so that a long backlog costs linear time to collect.
      _incoming.reserve(std::max(had + bytes.size() + EXPAND_READ_UNIT, _incoming.capacity() * 2));
      grown = _incoming.capacity();
    }
    _incoming.insert(_incoming.end(), bytes.begin(), bytes.end());
    waiting = _incoming.size();
  }
  if (grown) {
    core::Logger::LogSys(
        fmt::format("[LogSys] receiveData buffer expand to size:{}, _bufferLength:{}, length:{}", grown, had,
                    bytes.size()));
  }
  return waiting;
}

void CProtocol::takeIncoming() {
  const std::lock_guard lock(_incomingLock);
  if (_incoming.empty()) return;
  if (_buffer.empty()) {
    _buffer.swap(_incoming);  // the common case: no copy
  } else {
    _buffer.insert(_buffer.end(), _incoming.begin(), _incoming.end());
    _incoming.clear();
  }
}

void CProtocol::discardReceived() {
  // The lock is recursive because handleData calls this while holding it.
  const std::lock_guard lock(_lockObj);
  {
    const std::lock_guard incoming(_incomingLock);
    _incoming.clear();
  }
  _buffer.clear();
  _readPos = 0;
  _readHead = false;
  _addLen = 0;
}

void CProtocol::reset() {
  discardReceived();
  _isEncry = false;
}

int CProtocol::handleData(IBusinessHandler* handler, IIOHandler*, IBusinessHandler* fatherHandler) {
  const std::lock_guard lock(_lockObj);
  if (_parsing) return 0;  // a handler pumping its own connection: the outer parse goes on
  _parsing = true;
  // Clears the flag on every way out, exceptions included; otherwise later calls would return 0
  // without parsing.
  struct Done {
    CProtocol& self;
    ~Done() { self._parsing = false; }
  } done{*this};

  // Taken once per call: bytes that arrive while the handlers run wait for the next handleData.
  takeIncoming();
  Parse result = Parse::Frame;
  try {
    while ((result = parseFrame(handler, fatherHandler)) == Parse::Frame) {
    }
  } catch (...) {
    // After an exception the remaining bytes are dropped too, so the next call does not resume in
    // the middle of this batch.
    discardReceived();
    throw;
  }
  if (result == Parse::Broken) {
    discardReceived();
    return -1;
  }
  // One shift per call, not per frame: parsing stays linear in the bytes received.
  _buffer.erase(_buffer.begin(), _buffer.begin() + std::ptrdiff_t(_readPos));
  _readPos = 0;
  return 0;
}

CProtocol::Parse CProtocol::parseFrame(IBusinessHandler* handler, IBusinessHandler* fatherHandler) {
  const size_t available = _buffer.size() - _readPos;
  const uint8_t* frame = _buffer.data() + _readPos;
  if (!_readHead) {
    // Fixed together with the head, so switching encryption while a body is still arriving does
    // not change how that frame is read.
    _headEncrypted = _isEncry;
    if (available < (_headEncrypted ? kEncryptedHeadSize : kHeadSize)) return Parse::NeedMore;
    _protocolHead._magic = frame[0];  // not checked: peers are known by their port, not by this byte
    _protocolHead._messageSize = SizeCoding::ReadUint32(frame + 1);
    _addLen = _headEncrypted ? frame[kHeadSize] : 0;
    _readHead = true;
    // Checked before waiting for the body, so an oversized length ends the parse at once and is
    // not buffered for.
    if (_protocolHead._messageSize > uint32_t(MAX_READ)) return Parse::Broken;
    // The filler is cut off below with subspan, which needs at least that many bytes.
    if (_headEncrypted && _protocolHead._messageSize < uint32_t(FILLER_SIZE)) return Parse::Broken;
  }
  const size_t size = _protocolHead._messageSize;
  const size_t frameSize = _headEncrypted ? kEncryptedHeadSize + size + _addLen : kHeadSize + size;
  if (available < frameSize) return Parse::NeedMore;

  std::span<const uint8_t> body;
  if (_headEncrypted) {
    // The pad byte comes from the peer. Decrypt refuses a total that is not whole blocks, and the
    // size comparison catches a pad that disagrees with the PKCS7 padding actually removed.
    if (!CipherOf(_receiveCipher).Decrypt({frame + kEncryptedHeadSize, size + _addLen}, _messageBuffer) ||
        _messageBuffer.size() != size) {
      return Parse::Broken;
    }
    body = std::span<const uint8_t>(_messageBuffer).subspan(FILLER_SIZE);
  } else {
    body = {frame + kHeadSize, size};
  }
  // The frame leaves the buffer before its handlers run.
  _readPos += frameSize;
  _readHead = false;
  // A handler that returns false counts as a broken frame: handleData drops everything received
  // and answers -1.
  return handler->handlePacket(body, fatherHandler) ? Parse::Frame : Parse::Broken;
}

void CProtocol::makeFiller() {
  // A generator of our own: the filler is noise the receiver drops, and nobody else's sequence moves.
  std::minstd_rand generator(std::random_device{}());
  std::uniform_int_distribution<int> byte(0, 126);
  for (uint8_t& filler : _confuseBuffer) filler = uint8_t(byte(generator));
  // The filler is made once per protocol object and reused for later frames.
  _hasFiller = true;
}

bool CProtocol::sendDataEncrypt(std::span<const uint8_t> bytes, IIOHandler* handler) {
  const std::lock_guard lock(_sendLock);
  // Read once, because the flag is atomic and may change during the call; the limit, head and body
  // must agree.
  const bool encrypted = _isEncry;
  if (bytes.size() > BodyLimit(encrypted)) return false;
  _sendBuffer.clear();
  _sendBuffer.push_back(CProtocolHead::WEX_MESSAGE_TYPE_QRN);
  if (encrypted) {
    if (!_hasFiller) makeFiller();
    _tmpBuffer.assign(std::begin(_confuseBuffer), std::end(_confuseBuffer));
    _tmpBuffer.insert(_tmpBuffer.end(), bytes.begin(), bytes.end());
    const uint32_t size = uint32_t(_tmpBuffer.size());
    SizeCoding::AppendUint32(_sendBuffer, size);
    // The pad that PKCS7 will add, 1 to 8. A 10-byte body gives size 14 and pad 2, so 16 bytes of
    // ciphertext; size 16 gives pad 8, a whole extra block.
    _sendBuffer.push_back(uint8_t(kBlockSize - (size & (kBlockSize - 1))));
    Des3Ecb* cipher = SendCipher(_sendCipher);
    // Encrypt appends, so the ciphertext lands right behind the 6 head bytes.
    if (!cipher || !cipher->Encrypt(_tmpBuffer, _sendBuffer)) return false;
  } else {
    SizeCoding::AppendUint32(_sendBuffer, uint32_t(bytes.size()));
    _sendBuffer.insert(_sendBuffer.end(), bytes.begin(), bytes.end());
  }
  return handler->sendData(_sendBuffer) != -1;
}

}  // namespace ormo::net
