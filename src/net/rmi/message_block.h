// Pushed messages: packets a server sends of its own accord (type 4). The data is the type byte, then the
// head with the bit mark off (the command in the size coding, the "from" and "to" handler ids, each count
// in the size coding and each id 8 bytes: type byte, typeEx int16, typeEx2 byte, id int32), then the
// body with the bit mark on, which the message's handler reads itself.
//
// Main thread. Handler ids are pooled: a head gives its ids back when it is cleared.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "net/rmi/object_pool.h"
#include "net/stream/serialize_stream.h"

namespace ormo::net {

class SHandlerId {
 public:
  uint8_t type = 0;
  int16_t typeEx = 0;
  uint8_t typeEx2 = 0;
  int32_t id = 0;

  // From the pool: the fields keep the values of the id's last use until they are set.
  static std::shared_ptr<SHandlerId> New();
  static void Delete(std::shared_ptr<SHandlerId> id);
  static ObjectPool<SHandlerId>& pool();

  // Both none, the same object, or equal fields; an id never equals none.
  static bool Equal(const SHandlerId* a, const SHandlerId* b);
  // For two present ids: by type, typeEx, typeEx2, then id.
  static bool Less(const SHandlerId* a, const SHandlerId* b);
  static bool Greater(const SHandlerId* a, const SHandlerId* b) { return !Less(a, b) && !Equal(a, b); }

  void __write(CSerializeStream& os) const;
  void __read(CSerializeStream& is);
};

using HandlerIds = std::vector<std::shared_ptr<SHandlerId>>;

class SeqHandlerIdHelper {
 public:
  static void __write(CSerializeStream& os, const HandlerIds& list);
  // Empties the list (its ids are not given back here), then reads a count and that many ids from the pool.
  static void __read(CSerializeStream& is, HandlerIds& list);
};

struct SMessageHead {
  int32_t command = 0;
  int32_t channelId = 0;  // not on the wire: the receiving session's channel
  HandlerIds fromIds;
  HandlerIds toIds;

  // Zeroes the head and gives every id back to the pool.
  void Clear();
  void __write(CSerializeStream& os) const;
  void __read(CSerializeStream& is);
};

// A typed body, for peers that build them.
class IMessageBase {
 public:
  virtual ~IMessageBase() = default;
  virtual void __write(CSerializeStream& os) const = 0;
  virtual void __read(CSerializeStream& is) = 0;
  virtual std::unique_ptr<IMessageBase> clone() const = 0;
  virtual int32_t getType() const = 0;
};

class CMessageBlock {
 public:
  virtual ~CMessageBlock() = default;

  void Clear();
  virtual void __write(CSerializeStream& os);
  virtual void __writeHead(CSerializeStream& os);
  virtual void __writeBody(CSerializeStream& os);
  virtual void __read(CSerializeStream& is);
  virtual void __readHead(CSerializeStream& is);
  virtual void __readBody(CSerializeStream& is);

  SMessageHead& head() { return _messageHead; }
  const SMessageHead& head() const { return _messageHead; }
  IMessageBase* body() const { return _messageBase.get(); }
  void setBody(std::unique_ptr<IMessageBase> body) { _messageBase = std::move(body); }

 private:
  SMessageHead _messageHead;
  std::unique_ptr<IMessageBase> _messageBase;
};

// Body prototypes by type; empty on this client.
class CMessageManager {
 public:
  static CMessageManager& instance();
  bool regist(std::unique_ptr<IMessageBase> prototype);
  bool unRegist(int32_t type);
  const IMessageBase* findMessage(int32_t type) const;
  std::unique_ptr<IMessageBase> createMessage(int32_t type) const;

 private:
  std::unordered_map<int32_t, std::unique_ptr<IMessageBase>> _messageMap;
};

class IMessageHandler {
 public:
  virtual ~IMessageHandler() = default;
  // During the pump's packet handling, once per message of the handler's command. The block is reused by
  // the next message and the stream (bit mark on, at the first body field) lasts only for this call.
  virtual void onMessage(CMessageBlock& /*message*/, CSerializeStream& /*istream*/) {}
};

// The one dispatcher of pushed messages: at most one handler per command.
class CBigMessageQueue {
 public:
  static CBigMessageQueue& instance();
  // Replaces any earlier handler of the command; answers 0.
  int registeHandler(int32_t command, std::shared_ptr<IMessageHandler> handler);
  // Calls the command's handler, if it has one. The handler may replace itself while it runs.
  void sendMessage(CMessageBlock* block, CSerializeStream& istream);

 private:
  std::unordered_map<int32_t, std::shared_ptr<IMessageHandler>> m_CommandMessageHandlers;
};

}  // namespace ormo::net
