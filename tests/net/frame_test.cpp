/*
 * Tests the two framing levels without a socket. CProtocol puts a magic byte and a four-byte
 * length before a body and can encrypt it; CGroupProtocol collects size-prefixed packets into one
 * such body and sends it when flushed or full. Wire records what goes out, and a test feeds those
 * bytes or handwritten ones to a receiving Stack. Receiving takes two calls: receiveData stores
 * the bytes, then handleData parses them and hands the packets to a Packets recorder.
 */
#include <gmock/gmock.h>

#include <memory>

#include "net/cipher/des3.h"
#include "net/frame/frame_protocol.h"
#include "net/frame/group_protocol.h"
#include "tests/support/hex_bytes.h"

namespace ormo::net {
namespace {

using test::Hex;
using test::ToHex;

// Keeps every frame it is asked to send.
struct Wire : IIOHandler {
  std::vector<std::vector<uint8_t>> frames;
  // What sendData reports back. Zero counts as sent; a test sets -1 to play a broken connection.
  int answer = 0;
  int sendData(std::span<const uint8_t> buffer) override {
    frames.emplace_back(buffer.begin(), buffer.end());
    return answer;
  }
};

// Keeps every packet it is handed.
struct Packets : IBusinessHandler {
  std::vector<std::vector<uint8_t>> packets;
  std::function<bool(std::span<const uint8_t>)> onPacket;
  bool handlePacket(std::span<const uint8_t> buffer, IBusinessHandler*) override {
    // Recorded before onPacket runs, so a packet whose handler throws is still counted.
    packets.emplace_back(buffer.begin(), buffer.end());
    return onPacket ? onPacket(buffer) : true;
  }
};

// Each byte is 7 more than the last, modulo 256, so a shifted or swapped part of the body shows.
// Body(3) is 01 08 0F.
std::vector<uint8_t> Body(size_t size, uint8_t seed = 1) {
  std::vector<uint8_t> body(size);
  for (size_t i = 0; i < size; ++i) body[i] = uint8_t(seed + i * 7);
  return body;
}

// Pads the default key with zeros to 24 bytes so that the tests can decrypt frames themselves. The
// key must not be longer than 24 characters, or the copy would run past the vector.
std::vector<uint8_t> WireKey() {
  std::vector<uint8_t> key(24, 0);
  const std::string_view digits = CProtocol::kDefaultWireKey;
  std::copy(digits.begin(), digits.end(), key.begin());
  return key;
}

// A batching protocol over a frame protocol, as a communicator builds them.
struct Stack {
  // Declared before group, which is initialised from it; members are built in the order of
  // declaration.
  std::shared_ptr<CProtocol> frames = std::make_shared<CProtocol>();
  CGroupProtocol group{frames};
  // Set on the batching level, yet it must take effect in the frame protocol below, where bodies
  // are encrypted.
  explicit Stack(bool encrypted = false) { group.setIsEncry(encrypted); }
};

TEST(Frames, HeadsAreMagicAndLength) {
  CSerializeStream stream;
  CProtocolHead{16, 300}.write(stream);
  // The length is stored low byte first: 300 is 0x12C, hence 2C 01 00 00.
  EXPECT_EQ(ToHex(stream.data()), "10 2C 01 00 00");
  CSerializeStream read(false);
  read.InitWithData(stream.data());
  CProtocolHead head{0, 0};
  head.read(read);
  EXPECT_EQ(head._magic, 16);
  EXPECT_EQ(head._messageSize, 300u);
}

TEST(Frames, PlainFramesAreMagicLengthAndBody) {
  CProtocol protocol;
  Wire wire;
  ASSERT_TRUE(protocol.sendDataEncrypt(Body(10), &wire));
  EXPECT_EQ(ToHex(wire.frames[0]), "10 0A 00 00 00 " + ToHex(Body(10)));
}

TEST(Frames, EncryptedFramesCountTheFillerAndCarryThePad) {
  // The length counts 4 filler bytes and the body but not the padding, whose size follows in a
  // byte of its own. A body of 4 makes 8, is padded by 8 to 16, and gives 5 + 1 + 16 = 22 bytes in
  // all. A body of 3 makes 7, needs 1 byte of padding, and gives 14.
  struct Case {
    size_t body;
    const char* head;
    size_t total;
  } cases[] = {{4, "10 08 00 00 00 08", 22}, {5, "10 09 00 00 00 07", 22}, {3, "10 07 00 00 00 01", 14}};
  for (const Case& c : cases) {
    CProtocol protocol;
    protocol.setIsEncry(true);
    Wire wire;
    ASSERT_TRUE(protocol.sendDataEncrypt(Body(c.body), &wire));
    const std::vector<uint8_t>& frame = wire.frames[0];
    EXPECT_EQ(frame.size(), c.total) << c.body;
    EXPECT_EQ(ToHex(std::span(frame).first(6)), c.head) << c.body;
    // The ciphertext is the wire key's encryption of 4 filler bytes (0 to 126) and the body.
    const auto plain =
        OrmoDes3::OrmoDes3DecodeECB(WireKey(), std::span(frame).subspan(6), int(frame.size() - 6));
    ASSERT_TRUE(plain);
    // The filler is checked by range, as its exact bytes are not known to the test.
    for (int i = 0; i < 4; ++i) EXPECT_LE((*plain)[i], 126);
    // Compared for the length of the body, because the decoder leaves zeros where the padding was.
    EXPECT_EQ(std::vector<uint8_t>(plain->begin() + 4, plain->begin() + 4 + std::ptrdiff_t(c.body)),
              Body(c.body));
  }
}

TEST(Frames, BatchesSizePrefixEveryPacket) {
  Stack stack;
  Wire wire;
  ASSERT_TRUE(stack.group.sendDataEncrypt(Body(3), &wire));
  ASSERT_TRUE(stack.group.sendDataEncrypt(Body(300), &wire));
  EXPECT_TRUE(wire.frames.empty());  // nothing leaves before the flush
  ASSERT_TRUE(stack.group.flush(&wire));
  // Both packets share one frame. The first takes 1 + 3 bytes and the second 5 + 300, as a size
  // too large for one byte is written as FF and four bytes. Together that is 309, or 0x135, the 35
  // 01 in the head.
  ASSERT_EQ(wire.frames.size(), 1u);
  EXPECT_EQ(ToHex(wire.frames[0]),
            "10 35 01 00 00 03 " + ToHex(Body(3)) + " FF 2C 01 00 00 " + ToHex(Body(300)));
  EXPECT_TRUE(stack.group.flush(&wire));  // empty: nothing sent
  EXPECT_EQ(wire.frames.size(), 1u);
}

TEST(Frames, OnePacketEndToEnd) {
  const std::vector<uint8_t> packet = Hex("01 A0 05 00 00 00");
  Stack plain;
  Wire wire;
  plain.group.sendDataEncrypt(packet, &wire);
  plain.group.flush(&wire);
  EXPECT_EQ(ToHex(wire.frames.at(0)), "10 07 00 00 00 06 01 A0 05 00 00 00");

  Stack encrypted(true);
  encrypted.group.sendDataEncrypt(packet, &wire);
  encrypted.group.flush(&wire);
  // The batch is 7 bytes, the size 06 and the packet. With 4 filler bytes it is 11, the 0B in the
  // head; 5 bytes of padding make 16, and the 6 bytes in front make 22.
  EXPECT_EQ(wire.frames.at(1).size(), 22u);
  EXPECT_EQ(ToHex(std::span(wire.frames.at(1)).first(6)), "10 0B 00 00 00 05");

  // and back, through the receiving stack of each kind
  for (const auto& [frame, encrypt] : {std::pair{wire.frames[0], false}, std::pair{wire.frames[1], true}}) {
    // Both kinds of frame begin with the same magic, so the receiver has to be switched to the
    // kind it will get.
    Stack receiver(encrypt);
    Packets packets;
    receiver.group.receiveData(frame);
    EXPECT_EQ(receiver.group.handleData(&packets, nullptr, nullptr), 0);
    EXPECT_THAT(packets.packets, testing::ElementsAre(packet)) << encrypt;
  }
}

// Frames of both kinds, fed to a receiver in pieces of every size from one byte up, are each handed on
// exactly once, in order, as soon as their last byte is in.
TEST(Frames, SplitAnywhereOrManyToARead) {
  for (const bool encrypted : {false, true}) {
    Stack sender(encrypted);
    Wire wire;
    std::vector<std::vector<uint8_t>> sent;
    // 254 is the largest size that fits in one byte, since FF announces the long form; 255 is the
    // first to need it.
    for (size_t size : {1, 9, 254, 255, 700}) {
      sent.push_back(Body(size, uint8_t(size)));
      sender.group.sendDataEncrypt(sent.back(), &wire);
      sender.group.flush(&wire);
    }
    std::vector<uint8_t> stream;
    // Offsets in the stream just past the last byte of each frame.
    std::vector<size_t> frameEnds;
    for (const auto& frame : wire.frames) {
      stream.insert(stream.end(), frame.begin(), frame.end());
      frameEnds.push_back(stream.size());
    }
    // Pieces of 1 and 2 cut through the head, 5 is exactly a plain head, 6 a head with the padding
    // byte, and the last size delivers all frames in one read.
    for (const size_t piece : {size_t(1), size_t(2), size_t(5), size_t(6), size_t(333), stream.size()}) {
      Stack receiver(encrypted);
      Packets packets;
      for (size_t at = 0; at < stream.size(); at += piece) {
        const size_t end = std::min(stream.size(), at + piece);
        receiver.group.receiveData(std::span(stream).subspan(at, end - at));
        // An incomplete frame is no error: the answer stays 0 and the bytes wait for the next
        // piece.
        ASSERT_EQ(receiver.group.handleData(&packets, nullptr, nullptr), 0);
        // Frames whose last byte has arrived by now. Comparing after every piece catches a packet
        // handed on late as well as one handed on twice.
        const size_t complete =
            size_t(std::count_if(frameEnds.begin(), frameEnds.end(), [&](size_t e) { return e <= end; }));
        ASSERT_EQ(packets.packets.size(), complete)
            << "encrypted " << encrypted << " piece " << piece << " at " << at;
      }
      EXPECT_EQ(packets.packets, sent);
    }
  }
}

TEST(Frames, BodyLimitIsTheSameOnBothSides) {
  CProtocol protocol;
  Wire wire;
  EXPECT_TRUE(protocol.sendDataEncrypt(Body(0x80000), &wire));
  EXPECT_FALSE(protocol.sendDataEncrypt(Body(0x80001), &wire));
  ASSERT_EQ(wire.frames.size(), 1u);

  // The largest plain body is accepted; a head announcing one byte more is damage.
  Stack receiver;
  Packets packets;
  std::vector<uint8_t> batchFrame = Hex("10 00 00 08 00");
  // FF and then 0x7FFFB, which is 0x80000 less the 5 bytes of the size itself.
  std::vector<uint8_t> batch = Hex("FF FB FF 07 00");  // one packet filling the rest of 0x80000
  batch.resize(0x80000, 0x5A);
  batchFrame.insert(batchFrame.end(), batch.begin(), batch.end());
  receiver.group.receiveData(batchFrame);
  EXPECT_EQ(receiver.group.handleData(&packets, nullptr, nullptr), 0);
  ASSERT_EQ(packets.packets.size(), 1u);
  EXPECT_EQ(packets.packets[0].size(), 0x80000u - 5);
  // The head alone is enough for the refusal; the receiver does not wait for a body of 0x80001
  // bytes.
  receiver.group.receiveData(Hex("10 01 00 08 00"));
  EXPECT_EQ(receiver.group.handleData(&packets, nullptr, nullptr), -1);

  // Encrypted, the filler counts: the sender keeps to what a receiver takes.
  CProtocol encrypted;
  encrypted.setIsEncry(true);
  // With the 4 filler bytes this comes to exactly 0x80000.
  EXPECT_TRUE(encrypted.sendDataEncrypt(Body(0x80000 - 4), &wire));
  EXPECT_FALSE(encrypted.sendDataEncrypt(Body(0x80000 - 3), &wire));
}

TEST(Frames, AFullBatchLeavesAtOnceAndAPacketThatWouldOverflowItFlushesFirst) {
  Stack stack;
  Wire wire;
  // 0x80000 - 5 bytes of packet and its 5-byte size: the batch is exactly full and leaves.
  ASSERT_TRUE(stack.group.sendDataEncrypt(Body(0x80000 - 5), &wire));
  // The frame went out without a flush, because a full batch has no room for another packet.
  ASSERT_EQ(wire.frames.size(), 1u);
  EXPECT_EQ(wire.frames[0].size(), 5u + 0x80000);

  ASSERT_TRUE(stack.group.sendDataEncrypt(Body(10), &wire));
  ASSERT_TRUE(stack.group.sendDataEncrypt(Body(0x80000 - 10), &wire));  // does not fit beside the first
  ASSERT_EQ(wire.frames.size(), 2u);
  // The small packet left alone, 10 bytes and its size making 0x0B. The large one now waits in the
  // batch, 5 bytes short of full, until the flush.
  EXPECT_EQ(ToHex(std::span(wire.frames[1]).first(6)), "10 0B 00 00 00 0A");
  ASSERT_TRUE(stack.group.flush(&wire));
  ASSERT_EQ(wire.frames.size(), 3u);

  // Alone too large for a frame: refused, and what was batched before stays.
  ASSERT_TRUE(stack.group.sendDataEncrypt(Body(1), &wire));
  // With its 5-byte size the packet would exceed the limit even in an empty batch, so flushing
  // first would not help.
  EXPECT_FALSE(stack.group.sendDataEncrypt(Body(0x80000), &wire));
  ASSERT_TRUE(stack.group.flush(&wire));
  EXPECT_EQ(ToHex(wire.frames.back()), "10 02 00 00 00 01 01");

  // With encryption the limit is four bytes lower.
  Stack encrypted(true);
  EXPECT_FALSE(encrypted.group.sendDataEncrypt(Body(0x80000 - 5), &wire));
  // 9 less than the limit leaves room for the 5-byte size and the 4 filler bytes. The batch is
  // exactly full and leaves at once, so nothing is pending.
  EXPECT_TRUE(encrypted.group.sendDataEncrypt(Body(0x80000 - 9), &wire));
  EXPECT_EQ(encrypted.group.pendingBytes(), 0u);
}

TEST(Frames, AFailedSendDropsTheBatch) {
  Stack stack;
  Wire wire;
  wire.answer = -1;
  stack.group.sendDataEncrypt(Body(4), &wire);
  EXPECT_FALSE(stack.group.flush(&wire));
  // The batch is not kept for another try, so a caller that needs the packet must send it again.
  EXPECT_EQ(stack.group.pendingBytes(), 0u);
}

TEST(Frames, DamageIsReportedOnceAndDiscarded) {
  // The third case has a sound head, 4 bytes and 4 of padding making one block, so the cipher has
  // to find the damage. In the fourth, packet AA is complete and is handed on before the size 05
  // points past the end. In the last, FF calls for four size bytes and two are there.
  struct Case {
    const char* name;
    bool encrypted;
    const char* bytes;
    size_t before;  // packets handed on before the damage
  } cases[] = {
      {"size above the limit", false, "10 01 00 08 00", 0},
      {"encrypted size below the filler", true, "10 03 00 00 00 05 00 00 00 00 00 00 00 00", 0},
      {"encrypted body that does not decrypt", true, "10 04 00 00 00 04 00 01 02 03 04 05 06 07", 0},
      {"packet length past the batch", false, "10 03 00 00 00 01 AA 05", 1},
      {"long size cut short", false, "10 03 00 00 00 FF 00 00", 0},
  };
  for (const Case& c : cases) {
    Stack receiver(c.encrypted);
    Packets packets;
    receiver.group.receiveData(Hex(c.bytes));
    EXPECT_EQ(receiver.group.handleData(&packets, nullptr, nullptr), -1) << c.name;
    EXPECT_EQ(packets.packets.size(), c.before) << c.name;
    // The damage is gone: the next good frame parses, and nothing is handed on twice.
    Stack sender(c.encrypted);
    Wire wire;
    sender.group.sendDataEncrypt(Hex("77"), &wire);
    sender.group.flush(&wire);
    receiver.group.receiveData(wire.frames[0]);
    EXPECT_EQ(receiver.group.handleData(&packets, nullptr, nullptr), 0) << c.name;
    EXPECT_EQ(packets.packets.size(), c.before + 1) << c.name;
  }
}

TEST(Frames, AHandlerThatRaisesLeavesNothingBehind) {
  Stack receiver;
  Packets packets;
  packets.onPacket = [](std::span<const uint8_t>) -> bool { throw std::runtime_error("handler"); };
  receiver.group.receiveData(Hex("10 02 00 00 00 01 01"));
  EXPECT_THROW(receiver.group.handleData(&packets, nullptr, nullptr), std::runtime_error);
  packets.onPacket = nullptr;
  // The frame was removed although its handler threw. This call finds nothing to parse, and the
  // count stays at the one packet recorded before the throw.
  EXPECT_EQ(receiver.group.handleData(&packets, nullptr, nullptr), 0);
  EXPECT_EQ(packets.packets.size(), 1u);
}

TEST(Frames, AHandlerParsingItsOwnConnectionAgainDoesNothing) {
  Stack receiver;
  Packets packets;
  // Neither of the answers expected from handleData, so a handler that was not called would show.
  int nested = -2;
  packets.onPacket = [&](std::span<const uint8_t>) {
    nested = receiver.group.handleData(&packets, nullptr, nullptr);
    return true;
  };
  // Two frames, the first holding packets 01 and 02, the second 03. The nested call must not take
  // 02 ahead of the outer loop.
  receiver.group.receiveData(Hex("10 04 00 00 00 01 01 01 02 10 02 00 00 00 01 03"));
  EXPECT_EQ(receiver.group.handleData(&packets, nullptr, nullptr), 0);
  EXPECT_EQ(nested, 0);
  EXPECT_EQ(packets.packets, (std::vector<std::vector<uint8_t>>{{1}, {2}, {3}}));
}

TEST(Frames, ResetMakesFramesPlainAgain) {
  Stack receiver(true);
  // The start of an unfinished frame, which reset must drop along with the switch. If it stayed,
  // the next bytes would be read as a head 10 02 10 02 00 with length 0x21002, and the receiver
  // would go on waiting.
  receiver.group.receiveData(Hex("10 02"));
  receiver.group.reset();
  Packets packets;
  receiver.group.receiveData(Hex("10 02 00 00 00 01 09"));
  EXPECT_EQ(receiver.group.handleData(&packets, nullptr, nullptr), 0);
  EXPECT_THAT(packets.packets, testing::ElementsAre(std::vector<uint8_t>{9}));
}

// With no frame protocol below to hold the switch, the batching protocol has to remember it
// itself.
TEST(Frames, ABatchingProtocolWithoutBottomKeepsItsSwitch) {
  CGroupProtocol alone;
  alone.setIsEncry(true);
  EXPECT_TRUE(alone.getIsEncry());
}

}  // namespace
}  // namespace ormo::net
