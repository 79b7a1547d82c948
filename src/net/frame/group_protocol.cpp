/*
 * Packs many small packets into one frame body and unpacks them on arrival, on top of another
 * protocol that does the framing. Outgoing packets collect in _sendGroupBuffer, each behind its
 * length, until a size or count limit or a call to flush sends them as one body. Incoming bodies
 * come back through handlePacket, which splits them for the real handler.
 */
#include "net/frame/group_protocol.h"

#include <algorithm>

#include "net/frame/frame_protocol.h"
#include "net/stream/size_coding.h"

namespace ormo::net {

CGroupProtocol::CGroupProtocol(std::shared_ptr<IProtocol> bottom) : _buttonProtocol(std::move(bottom)) {}

size_t CGroupProtocol::receiveData(std::span<const uint8_t> bytes) {
  return _buttonProtocol->receiveData(bytes);
}

int CGroupProtocol::handleData(IBusinessHandler* handler, IIOHandler* ioHandler, IBusinessHandler*) {
  // Puts itself in as the handler and passes the real one as the father, which the lower protocol
  // hands back to handlePacket below.
  return _buttonProtocol->handleData(this, ioHandler, handler);
}

bool CGroupProtocol::handlePacket(std::span<const uint8_t> bytes, IBusinessHandler* handler) {
  size_t position = 0;
  while (position < bytes.size()) {
    uint32_t length = 0;
    // Comparing with the bytes left avoids adding position and length, which could overflow.
    // Packets ahead of a damaged one have already been delivered by then.
    if (!SizeCoding::Read(bytes, position, length) || bytes.size() - position < length) return false;
    const std::span<const uint8_t> packet = bytes.subspan(position, length);
    position += length;
    if (!handler->handlePacket(packet, nullptr)) return false;
  }
  return true;
}

size_t CGroupProtocol::maxBodySize() const {
  return _buttonProtocol ? _buttonProtocol->maxBodySize() : size_t(CProtocol::MAX_READ);
}

size_t CGroupProtocol::maxBatch() const { return std::min(maxBodySize(), size_t(_maxFlushSize)); }

bool CGroupProtocol::sendDataEncrypt(std::span<const uint8_t> bytes, IIOHandler* handler) {
  const std::lock_guard lock(_lockObj);
  const size_t limit = maxBatch();
  const size_t entry = SizeCoding::Length(bytes.size()) + bytes.size();
  if (entry > limit) return false;  // too large for any frame; the batch stays as it was
  // With a limit of 1000, 700 bytes waiting and an entry of 400, the 700 go out first and the
  // entry starts the next batch. flush takes _lockObj again, so that lock must be recursive.
  if (_sendGroupBuffer.size() + entry > limit && !flush(handler)) return false;
  ++_groupCount;
  SizeCoding::Append(_sendGroupBuffer, uint32_t(bytes.size()));
  _sendGroupBuffer.insert(_sendGroupBuffer.end(), bytes.begin(), bytes.end());
  // A _maxGroupCount of 0 leaves size as the only trigger.
  if (_sendGroupBuffer.size() >= limit || (_maxGroupCount > 0 && _groupCount >= _maxGroupCount)) {
    return flush(handler);
  }
  return true;
}

bool CGroupProtocol::flush(IIOHandler* handler) {
  const std::lock_guard lock(_lockObj);
  // A flush from inside a running send returns here, so the batch is not sent twice.
  if (_sendGroupBuffer.empty() || _sending) return true;
  _sending = true;
  struct Done {
    CGroupProtocol& self;
    ~Done() {
      // The batch is emptied whether or not the send succeeds; a failed one is reported by the
      // return value and not sent again.
      self._sendGroupBuffer.clear();
      self._sending = false;
    }
  } done{*this};
  const bool sent = _buttonProtocol->sendDataEncrypt(_sendGroupBuffer, handler);
  if (sent) _groupCount = 0;
  return sent;
}

void CGroupProtocol::reset() {
  if (_buttonProtocol) _buttonProtocol->reset();
}

void CGroupProtocol::setIsEncry(bool isEncry) {
  _isEncry = isEncry;
  if (_buttonProtocol) _buttonProtocol->setIsEncry(isEncry);
}

bool CGroupProtocol::getIsEncry() const { return _buttonProtocol ? _buttonProtocol->getIsEncry() : _isEncry; }

void CGroupProtocol::discardReceived() {
  if (_buttonProtocol) _buttonProtocol->discardReceived();
}

size_t CGroupProtocol::pendingBytes() {
  const std::lock_guard lock(_lockObj);
  return _sendGroupBuffer.size();
}

}  // namespace ormo::net
