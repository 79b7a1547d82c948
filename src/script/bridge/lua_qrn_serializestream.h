// CLuaQrnSerializestream: the one stream that scripts build remote calls in and read replies and pushed
// messages from.
//
// Its own content is the write stream: a call resets it (Instance(true)), has its head written, then
// writes its arguments field by field. While a reply or a pushed message is being handled the read members
// take their values from that message's stream (readSerializeStream); at any other time there is none and
// every read gives its default. The value forms are the engine stream's, but for a byte read as 0 to 255,
// 64-bit integers as numbers and a date that is a plain int32.
//
// Main thread only. Made on first use; lives until the globals are reset.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/describe/class_info.h"
#include "net/stream/serialize_stream.h"
#include "script/bridge/net_values.h"

namespace ormo::script {

class CLuaQrnSerializestream : public net::CSerializeStream {
 public:
  CLuaQrnSerializestream() = default;
  CLuaQrnSerializestream(const CLuaQrnSerializestream&) = delete;
  CLuaQrnSerializestream& operator=(const CLuaQrnSerializestream&) = delete;

  // The one instance; with reset, emptied first as reset() does.
  static CLuaQrnSerializestream& Instance(bool reset = false);
  static CLuaQrnSerializestream& InstanceNo() { return Instance(false); }

  // The write stream's bit mark, and the read stream's too while there is one.
  void setUseBitMark(bool useBitMark) override;
  // Empties the write stream (its bit mark goes off) and forgets the read stream.
  void reset();

  void writeSize(int size) { CSerializeStream::writeSize(size); }
  // The low 8 bits of value.
  void writeByte(int16_t value) { CSerializeStream::writeByte(uint8_t(value & 0xFF)); }
  void writeBool(bool value) { CSerializeStream::writeBool(value); }
  void writeShort(int16_t value) { CSerializeStream::writeShort(value); }
  void writeInt(int32_t value) { CSerializeStream::writeInt(value); }
  // Truncated toward zero; NaN is 0, and values beyond int64 saturate.
  void writeLong64(double value);
  void writeFloat(float value) { CSerializeStream::writeFloat(value); }
  void writeDouble(double value) { CSerializeStream::writeDouble(value); }
  void writeString(const std::string& value) { CSerializeStream::writeString(value); }
  // A plain int32, not the engine's date form.
  void writeDate(int32_t value) { CSerializeStream::writeInt(value); }
  void writeException(const std::string& what, int32_t code);

  int readSize();
  int16_t readByte();
  bool readBool();
  int16_t readShort();
  int32_t readInt();
  // Exact up to 2^53.
  double readLong64();
  float readFloat();
  double readDouble();
  std::string readString();
  int32_t readDate() { return readInt(); }
  // The text, and the code as a second result.
  std::string readException(int32_t& code);

  // The stream being read, or none.
  net::CSerializeStream* readSerializeStream() const { return reading_; }
  // For scripts: a copy of the read stream where it stands; a copy given back is read from its own place.
  std::optional<net::CSerializeStream> readStreamCopy() const;
  void setReadStreamCopy(std::optional<net::CSerializeStream> stream);

  // Points the read members at a message's stream (bit mark on) while its handler runs, and back at what
  // they read before once it returns or raises: nothing is read from a stream its owner may reuse.
  class Reading {
   public:
    explicit Reading(net::CSerializeStream& stream);
    ~Reading();
    Reading(const Reading&) = delete;
    Reading& operator=(const Reading&) = delete;

   private:
    net::CSerializeStream* previous_;
    std::shared_ptr<net::CSerializeStream> previousHeld_;
  };

  static void Describe(auto& type) {
    type.Named("CLuaQrnSerializestream");
    type.Constructor(
        +[] { return &Instance(); }, engine::Says("", "the one shared stream"));
    type.Static("Instance", &CLuaQrnSerializestream::Instance, engine::Defaults(false),
                engine::Says("reset", "the one shared stream, emptied first when reset"));
    type.Static("InstanceNo", &CLuaQrnSerializestream::InstanceNo,
                engine::Says("", "the one shared stream, untouched"));
    type.Method("setUseBitMark", &CLuaQrnSerializestream::setUseBitMark,
                engine::Says("useBitMark", "switches the flag-bit coding of zero values"));
    type.Method("reset", &CLuaQrnSerializestream::reset,
                engine::Says("", "empties the write stream and forgets the read stream"));
    type.Property("readSerializeStream", &CLuaQrnSerializestream::readStreamCopy,
                  &CLuaQrnSerializestream::setReadStreamCopy,
                  engine::Says("a copy of the read stream where it stands"));
    type.Method("writeSize", &CLuaQrnSerializestream::writeSize, engine::Says("size", "writes a size"));
    type.Method("writeByte", &CLuaQrnSerializestream::writeByte,
                engine::Says("value", "writes the low 8 bits of value"));
    type.Method("writeBool", &CLuaQrnSerializestream::writeBool, engine::Says("value", "writes a boolean"));
    type.Method("writeShort", &CLuaQrnSerializestream::writeShort,
                engine::Says("value", "writes a 16-bit integer"));
    type.Method("writeInt", &CLuaQrnSerializestream::writeInt,
                engine::Says("value", "writes a 32-bit integer"));
    type.Method("writeLong64", &CLuaQrnSerializestream::writeLong64,
                engine::Says("value", "writes a 64-bit integer, truncated toward zero"));
    type.Method("writeFloat", &CLuaQrnSerializestream::writeFloat,
                engine::Says("value", "writes a 32-bit float"));
    type.Method("writeDouble", &CLuaQrnSerializestream::writeDouble,
                engine::Says("value", "writes a 64-bit float"));
    type.Method("writeString", &CLuaQrnSerializestream::writeString, engine::Says("value", "writes a text"));
    type.Method("writeDate", &CLuaQrnSerializestream::writeDate,
                engine::Says("value", "writes a date as a 32-bit integer"));
    type.Method("writeException", &CLuaQrnSerializestream::writeException,
                engine::Says("what, code", "writes a failure's text and code"));
    type.Method("readSize", &CLuaQrnSerializestream::readSize,
                engine::Says("", "reads a size (0 at the end)"));
    type.Method("readByte", &CLuaQrnSerializestream::readByte, engine::Says("", "reads a byte, 0 to 255"));
    type.Method("readBool", &CLuaQrnSerializestream::readBool, engine::Says("", "reads a boolean"));
    type.Method("readShort", &CLuaQrnSerializestream::readShort, engine::Says("", "reads a 16-bit integer"));
    type.Method("readInt", &CLuaQrnSerializestream::readInt, engine::Says("", "reads a 32-bit integer"));
    type.Method("readLong64", &CLuaQrnSerializestream::readLong64,
                engine::Says("", "reads a 64-bit integer, exact up to 2^53"));
    type.Method("readFloat", &CLuaQrnSerializestream::readFloat, engine::Says("", "reads a 32-bit float"));
    type.Method("readDouble", &CLuaQrnSerializestream::readDouble, engine::Says("", "reads a 64-bit float"));
    type.Method("readString", &CLuaQrnSerializestream::readString, engine::Says("", "reads a text"));
    type.Method("readDate", &CLuaQrnSerializestream::readDate, engine::Says("", "reads a date"));
    type.Method("readException", &CLuaQrnSerializestream::readException,
                engine::Says("", "reads a failure: its text, and its code as a second result"));
  }

 private:
  net::CSerializeStream* reading_ = nullptr;
  std::shared_ptr<net::CSerializeStream> held_;  // a copy that a script handed in
};

}  // namespace ormo::script
