/*
 * Reads, writes and dispatches pushed messages. A block writes its head and then its body, and
 * reads them back in the same order; CMessageManager supplies an empty body by cloning the
 * prototype of the type read. CBigMessageQueue then picks the handler by the head's command.
 * Handler ids circulate between the heads and one shared pool.
 */
#include "net/rmi/message_block.h"

#include <tuple>

#include "engine/base/global.h"

namespace ormo::net {
namespace {

Global<ObjectPool<SHandlerId>> handlerIdPool;
Global<CMessageManager> messageManager;
Global<CBigMessageQueue> messageQueue;

// The pool takes over each pointer and ignores empty ones; the clear then drops the moved-from
// entries.
void GiveBack(HandlerIds& ids) {
  for (std::shared_ptr<SHandlerId>& id : ids) SHandlerId::Delete(std::move(id));
  ids.clear();
}

}  // namespace

ObjectPool<SHandlerId>& SHandlerId::pool() { return *handlerIdPool; }
std::shared_ptr<SHandlerId> SHandlerId::New() { return pool().New(); }
void SHandlerId::Delete(std::shared_ptr<SHandlerId> id) { pool().Delete(std::move(id)); }

bool SHandlerId::Equal(const SHandlerId* a, const SHandlerId* b) {
  if (a == b) return true;
  if (!a || !b) return false;
  return a->type == b->type && a->typeEx == b->typeEx && a->typeEx2 == b->typeEx2 && a->id == b->id;
}

bool SHandlerId::Less(const SHandlerId* a, const SHandlerId* b) {
  // Covers the same object and two nulls, which are not less. After that both pointers are
  // dereferenced, so a single null must not get here.
  if (Equal(a, b)) return false;
  // The first differing field decides: (1, 5, 0, 9) is less than (1, 5, 0, 10) by id, but (1, 7,
  // 0, 1) is not less than (1, 5, 0, 9), since typeEx 7 is above 5.
  return std::tie(a->type, a->typeEx, a->typeEx2, a->id) < std::tie(b->type, b->typeEx, b->typeEx2, b->id);
}

// Order and widths must match __read exactly, as nothing in the bytes marks the fields.
void SHandlerId::__write(CSerializeStream& os) const {
  os.writeByte(type);
  os.writeShort(typeEx);
  os.writeByte(typeEx2);
  os.writeInt(id);
}

void SHandlerId::__read(CSerializeStream& is) {
  type = is.readByte();
  typeEx = is.readShort();
  typeEx2 = is.readByte();
  id = is.readInt();
}

void SeqHandlerIdHelper::__write(CSerializeStream& os, const HandlerIds& list) {
  os.writeSize(int32_t(list.size()));
  for (const std::shared_ptr<SHandlerId>& id : list) id->__write(os);
}

void SeqHandlerIdHelper::__read(CSerializeStream& is, HandlerIds& list) {
  list.clear();
  const int32_t count = is.readSize();
  for (int32_t i = 0; i < count; ++i) {  // never reserved: the count is the wire's
    std::shared_ptr<SHandlerId> id = SHandlerId::New();
    id->__read(is);
    list.push_back(std::move(id));
  }
}

void SMessageHead::Clear() {
  command = 0;
  channelId = 0;
  GiveBack(fromIds);
  GiveBack(toIds);
}

void SMessageHead::__write(CSerializeStream& os) const {
  os.writeSize(command);
  SeqHandlerIdHelper::__write(os, fromIds);
  SeqHandlerIdHelper::__write(os, toIds);
}

void SMessageHead::__read(CSerializeStream& is) {
  command = is.readSize();
  // The helper merely clears its list, so ids left from the previous message go back to the pool
  // first; otherwise they would be freed instead of reused.
  GiveBack(fromIds);
  SeqHandlerIdHelper::__read(is, fromIds);
  GiveBack(toIds);
  SeqHandlerIdHelper::__read(is, toIds);
}

void CMessageBlock::Clear() {
  _messageHead.Clear();
  _messageBase.reset();
}

void CMessageBlock::__write(CSerializeStream& os) {
  // The reader has to switch the mark at the same two points, or the fields would be decoded
  // differently from how they were written. The stream is left with the mark on.
  os.setUseBitMark(false);
  __writeHead(os);
  os.setUseBitMark(true);
  __writeBody(os);
}

void CMessageBlock::__writeHead(CSerializeStream& os) { _messageHead.__write(os); }

void CMessageBlock::__writeBody(CSerializeStream& os) {
  if (!_messageBase) {
    // Type 0 stands for "no body", so a prototype must not use 0 as its type.
    os.writeSize(0);
    return;
  }
  os.writeSize(_messageBase->getType());
  _messageBase->__write(os);
}

void CMessageBlock::__read(CSerializeStream& is) {
  is.setUseBitMark(false);
  __readHead(is);
  is.setUseBitMark(true);
  __readBody(is);
}

void CMessageBlock::__readHead(CSerializeStream& is) { _messageHead.__read(is); }

void CMessageBlock::__readBody(CSerializeStream& is) {
  const int32_t type = is.readSize();
  // Leaves a body set earlier in place, so a reused block needs Clear before it is read again.
  if (type == 0) return;
  _messageBase = CMessageManager::instance().createMessage(type);
  // An unregistered type gives no body, and its bytes stay unread in the stream.
  if (_messageBase) _messageBase->__read(is);
}

CMessageManager& CMessageManager::instance() { return *messageManager; }

bool CMessageManager::regist(std::unique_ptr<IMessageBase> prototype) {
  const int32_t type = prototype->getType();
  // emplace keeps an existing prototype: a second one of the same type is dropped and the answer
  // is false. The prototype must not be null.
  return _messageMap.emplace(type, std::move(prototype)).second;
}

bool CMessageManager::unRegist(int32_t type) { return _messageMap.erase(type) > 0; }

const IMessageBase* CMessageManager::findMessage(int32_t type) const {
  const auto found = _messageMap.find(type);
  return found == _messageMap.end() ? nullptr : found->second.get();
}

std::unique_ptr<IMessageBase> CMessageManager::createMessage(int32_t type) const {
  const IMessageBase* prototype = findMessage(type);
  return prototype ? prototype->clone() : nullptr;
}

CBigMessageQueue& CBigMessageQueue::instance() { return *messageQueue; }

int CBigMessageQueue::registeHandler(int32_t command, std::shared_ptr<IMessageHandler> handler) {
  // The latest handler wins, unlike regist. Storing a null handler silences the command, because
  // sendMessage skips empty entries.
  m_CommandMessageHandlers[command] = std::move(handler);
  return 0;
}

void CBigMessageQueue::sendMessage(CMessageBlock* block, CSerializeStream& istream) {
  if (!block) return;
  const auto found = m_CommandMessageHandlers.find(block->head().command);
  if (found == m_CommandMessageHandlers.end() || !found->second) return;
  const std::shared_ptr<IMessageHandler> handler = found->second;  // alive even if it replaces itself
  handler->onMessage(*block, istream);
}

}  // namespace ormo::net
