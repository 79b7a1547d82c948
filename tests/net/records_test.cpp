/*
 * Pins the byte layout of RMI heads and pushed messages and the behaviour of the small containers
 * around them, without any network. Streams are filled from hex text or written and turned back
 * into hex, so a change of field width, order or range check shows up as a differing byte or a
 * missing exception. The id map, the object pool and the message queue are driven directly through
 * their edge cases: wrap-around, reuse and replaced handlers.
 */
#include <gmock/gmock.h>

#include "net/rmi/id_map.h"
#include "net/rmi/message_block.h"
#include "net/rmi/object_pool.h"
#include "net/rmi/rmi_define.h"
#include "tests/support/hex_bytes.h"

namespace ormo::net {
namespace {

using test::Hex;
using test::ToHex;

CSerializeStream ReadStream(const std::vector<uint8_t>& data) {
  CSerializeStream stream(false);
  stream.InitWithData(data);
  return stream;
}

TEST(Records, HeadsHaveTheirBytes) {
  // The keep-alive call: type, message id 0, asynchronous, operation 1, with no flag bytes.
  CSerializeStream call;
  CRMiDefine::__write(call, ERMIMessageType::MessageTypeCall);
  SRMICall{0, ERMICallModel::CallModelAsync, 1}.__write(call);
  // The head is written before the bit mark is switched on, so its zero id takes up all four bytes
  // instead of becoming a flag. The leading 00 in the expected packet is the number of flag bytes,
  // which appendTo puts in front.
  call.setUseBitMark(true);
  CSerializeStream packet;
  CSerializeHelper::appendTo(call, packet);
  EXPECT_EQ(ToHex(packet.data()), "00 00 00 00 00 00 01 01 00");

  // A reply with status 0 to call 7 whose only result is the int32 5.
  CSerializeStream reply;
  CRMiDefine::__write(reply, ERMIMessageType::MessageTypeCallRet);
  SRMIReturn{7, ERMIDispatchStatus::DispatchOK}.__write(reply);
  reply.setUseBitMark(true);
  reply.writeInt(5);
  packet.clear();
  CSerializeHelper::appendTo(reply, packet);
  EXPECT_EQ(ToHex(packet.data()), "00 01 07 00 00 00 00 05 00 00 00");

  // Little-endian: the first four bytes are 0x7FFFFFFF, 01 is the asynchronous model, and 02 80 is
  // 0x8002, which is negative as an int16.
  CSerializeStream read = ReadStream(Hex("FF FF FF 7F 01 02 80"));
  SRMICall head;
  head.__read(read);
  EXPECT_EQ(head, (SRMICall{0x7FFFFFFF, ERMICallModel::CallModelAsync, int16_t(0x8002)}));
}

TEST(Records, EnumerationsAreRangeChecked) {
  struct Case {
    const char* bytes;
    bool ok;
  };
  // Message types run from 0 to 4, so 5 is the first value refused.
  for (const auto& [bytes, ok] : {Case{"04", true}, Case{"05", false}, Case{"FF", false}}) {
    CSerializeStream stream = ReadStream(Hex(bytes));
    ERMIMessageType type;
    if (ok) {
      EXPECT_NO_THROW(CRMiDefine::__read(stream, type)) << bytes;
    } else {
      try {
        CRMiDefine::__read(stream, type);
        ADD_FAILURE() << bytes;
      } catch (const CException& ex) {
        EXPECT_EQ(ex.code(), 10008);
        EXPECT_STREQ(ex.what(), "ExceptionCodeSerialize");
      }
    }
  }
  ERMIDispatchStatus status;
  CSerializeStream five = ReadStream(Hex("05"));
  EXPECT_NO_THROW(CRMiDefine::__read(five, status));
  CSerializeStream six = ReadStream(Hex("06"));
  EXPECT_THROW(CRMiDefine::__read(six, status), CException);
  ERMICallModel model;
  CSerializeStream two = ReadStream(Hex("02"));
  EXPECT_THROW(CRMiDefine::__read(two, model), CException);
}

TEST(Records, CompareFieldByField) {
  const SRMICall a{1, ERMICallModel::CallModelAsync, 2};
  const SRMICall b{1, ERMICallModel::CallModelAsync, 3};
  EXPECT_NE(a, b);
  EXPECT_LT(a, b);
  EXPECT_GT(b, a);
  // The first field decides: "a" sorts before "b" although "z" sorts after "a".
  EXPECT_LT((SRMIInfo{"a", "z"}), (SRMIInfo{"b", "a"}));
  EXPECT_EQ((SRMIReturn{4, ERMIDispatchStatus::DispatchAsync}),
            (SRMIReturn{4, ERMIDispatchStatus::DispatchAsync}));
}

TEST(IdMap, HandsOutIdsInTurnSkippingThoseInUseAndWrapsToOne) {
  CIDMap<int> map;
  int value = 10;
  EXPECT_EQ(map.insert(value), 1);
  EXPECT_EQ(map.insert(value), 2);
  EXPECT_TRUE(map.remove(1));
  EXPECT_FALSE(map.remove(1));
  EXPECT_EQ(map.insert(value), 3);  // a freed id waits for the counter to come round

  CIDMap<int> wrapping;
  // After the largest positive int32 the counter goes on at 1 and leaves out 0, the id carried by
  // calls that want no reply.
  wrapping.setLastId(0x7FFFFFFF);
  EXPECT_EQ(wrapping.insert(value), 1);
  EXPECT_EQ(wrapping.insert(value), 2);
  wrapping.setLastId(0x7FFFFFFF);
  EXPECT_EQ(wrapping.insert(value), 3);  // 1 and 2 are taken

  int found = 0;
  EXPECT_TRUE(wrapping.findRemove(2, found));
  EXPECT_EQ(found, 10);
  std::vector<int> all;
  wrapping.findRemoveAll(all);
  // Ids 1 and 3 are left, since findRemove took 2 out.
  EXPECT_EQ(all.size(), 2u);
  EXPECT_EQ(wrapping.size(), 0u);
}

TEST(ObjectPool, ReusesWhatCameBack) {
  ObjectPool<int> pool;
  std::shared_ptr<int> first = pool.New();
  int* address = first.get();
  pool.Delete(std::move(first));
  EXPECT_EQ(pool.New().get(), address);
  EXPECT_NE(pool.New().get(), nullptr);  // an empty pool makes a fresh one
}

// FF announces a command of four bytes, here 2C 01 00 00 = 300; smaller commands such as 05 take a
// single byte. An id takes eight bytes: one for type, two for typeEx, one for typeEx2 and four for
// id.
TEST(PushedMessages, HeadsReadWithFullWidthIdsAndGiveThemBack) {
  // command 300, no from ids, one to id {1, 2, 3, 4}, body one int32 9
  CSerializeStream stream =
      ReadStream(Hex("FF 2C 01 00 00 | 00 | 01 | 01 02 00 03 04 00 00 00 | 09 00 00 00"));
  CMessageBlock block;
  block.__readHead(stream);
  EXPECT_EQ(block.head().command, 300);
  EXPECT_TRUE(block.head().fromIds.empty());
  ASSERT_EQ(block.head().toIds.size(), 1u);
  const SHandlerId& to = *block.head().toIds[0];
  EXPECT_EQ(std::tuple(to.type, to.typeEx, to.typeEx2, to.id), std::tuple(1, 2, 3, 4));
  // The bit mark applies to the body only, so it goes on after the head has been read.
  stream.setUseBitMark(true);
  EXPECT_EQ(stream.readInt(), 9);

  CSerializeStream two = ReadStream(Hex("05 02 00000000 00000000 01000000 00000000 00"));
  block.__readHead(two);
  EXPECT_EQ(block.head().fromIds.size(), 2u);
  // Taken while the block still holds two from ids. Reading the next head, which has none, must
  // hand both back to the pool.
  const size_t idle = SHandlerId::pool().idleCount();
  CSerializeStream none = ReadStream(Hex("05 00 00"));
  block.__readHead(none);
  EXPECT_TRUE(block.head().fromIds.empty());
  EXPECT_TRUE(block.head().toIds.empty());
  EXPECT_EQ(SHandlerId::pool().idleCount(), idle + 2);

  // and written the same way
  CSerializeStream out;
  // 254 is the largest command written as one byte, because FF is the mark for the long form.
  block.head().command = 254;
  block.head().__write(out);
  EXPECT_EQ(ToHex(out.data()), "FE 00 00");
}

TEST(PushedMessages, HandlerIdsCompareByFieldsButAreEqualOnlyToThemselves) {
  SHandlerId a{1, 0, 0, 5};
  // The third field outranks the fourth, so b is greater than a although its last field is
  // smaller.
  SHandlerId b{1, 0, 1, 0};
  SHandlerId c{1, 0, 0, 5};
  EXPECT_TRUE(SHandlerId::Less(&a, &b));
  EXPECT_TRUE(SHandlerId::Greater(&b, &a));
  EXPECT_TRUE(SHandlerId::Equal(&a, &c));
  EXPECT_NE(&a, &c);
  EXPECT_FALSE(SHandlerId::Equal(&a, nullptr));
  EXPECT_TRUE(SHandlerId::Equal(nullptr, nullptr));
}

struct Recorder : IMessageHandler {
  std::vector<int> seen;
  void onMessage(CMessageBlock& message, CSerializeStream& stream) override {
    // Puts command and body into one number: command 5 with body 7 gives 5007.
    seen.push_back(message.head().command * 1000 + stream.readInt());
  }
};

TEST(PushedMessages, OneHandlerPerCommandReplacingTheLast) {
  CBigMessageQueue queue;
  auto first = std::make_shared<Recorder>();
  auto second = std::make_shared<Recorder>();
  queue.registeHandler(5, first);
  EXPECT_EQ(queue.registeHandler(5, second), 0);
  CMessageBlock block;
  block.head().command = 5;
  CSerializeStream body = ReadStream(Hex("07 00 00 00"));
  queue.sendMessage(&block, body);
  block.head().command = 6;  // nobody's
  queue.sendMessage(&block, body);
  EXPECT_TRUE(first->seen.empty());
  EXPECT_THAT(second->seen, testing::ElementsAre(5007));
}

}  // namespace
}  // namespace ormo::net
