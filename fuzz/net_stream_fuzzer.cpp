// Reads every kind of value from bytes a server might send, the way replies and pushed messages are read.
#include <cstddef>
#include <cstdint>
#include <exception>

#include "net/stream/serialize_stream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using ormo::net::CSerializeStream;
  if (size == 0) return 0;
  CSerializeStream stream(false);
  stream.InitWithData(data + 1, int(size - 1));
  const uint8_t plan = data[0];  // which reads, in which order
  try {
    stream.prepareToRead();
    stream.setUseBitMark(plan & 1);
    for (int step = 0; step < 64 && stream.getBytesLeft() > 0; ++step) {
      switch (((plan >> 1) + step) % 16) {
        case 0:
          stream.readByte();
          break;
        case 1:
          stream.readBool();
          break;
        case 2:
          stream.readShort();
          break;
        case 3:
          stream.readInt();
          break;
        case 4:
          stream.readLong();
          break;
        case 5:
          stream.readFloat();
          break;
        case 6:
          stream.readDouble();
          break;
        case 7:
          stream.readString();
          break;
        case 8:
          stream.readDate();
          break;
        case 9:
          stream.readException();
          break;
        case 10:
          stream.readByteSeq();
          break;
        case 11:
          stream.readBoolSeq();
          break;
        case 12:
          stream.readIntSeq();
          break;
        case 13:
          stream.readStringSeq();
          break;
        case 14:
          stream.readDoubleSeq();
          break;
        default:
          stream.readSize();
          break;
      }
    }
  } catch (const std::exception&) {
    // a short or malformed packet is refused; that is all that may happen
  }
  return 0;
}
