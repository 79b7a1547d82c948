/*
 * Keeps one stream object with two sides: writes go into its own content, while reads are
 * forwarded to whichever stream reading_ points at, or give a default when there is none. A
 * Reading switches that target for the length of a scope and puts the earlier one back. held_ owns
 * the target only when a script supplied it; otherwise the message's owner must keep it alive.
 */
#include "script/bridge/lua_qrn_serializestream.h"

#include <cmath>
#include <limits>

#include "engine/base/global.h"

namespace ormo::script {
namespace {

Global<CLuaQrnSerializestream> shared;

}  // namespace

CLuaQrnSerializestream& CLuaQrnSerializestream::Instance(bool reset) {
  CLuaQrnSerializestream& stream = *shared;
  if (reset) stream.reset();
  return stream;
}

void CLuaQrnSerializestream::setUseBitMark(bool useBitMark) {
  CSerializeStream::setUseBitMark(useBitMark);
  if (reading_) reading_->setUseBitMark(useBitMark);
}

// Called while a reply is being handled, this also cuts off the rest of that reply: later reads
// give defaults, so results must be read before the next call is started.
void CLuaQrnSerializestream::reset() {
  clear();
  reading_ = nullptr;
  held_.reset();
}

void CLuaQrnSerializestream::writeLong64(double value) {
  // Beyond these the conversion would be undefined; 2^63 itself is not representable as int64.
  constexpr double kHigh = 9223372036854775808.0;
  int64_t whole = 0;
  if (std::isnan(value)) {
    whole = 0;
  } else if (value >= kHigh) {
    whole = std::numeric_limits<int64_t>::max();
  } else if (value <= -kHigh) {
    whole = std::numeric_limits<int64_t>::min();
  } else {
    // For example, 2.9 is written as 2 and -2.9 as -2.
    whole = int64_t(std::trunc(value));
  }
  CSerializeStream::writeLong(whole);
}

void CLuaQrnSerializestream::writeException(const std::string& what, int32_t code) {
  CSerializeStream::writeString(what);
  CSerializeStream::writeInt(code);
}

int CLuaQrnSerializestream::readSize() { return reading_ ? reading_->readSize() : 0; }
int16_t CLuaQrnSerializestream::readByte() { return reading_ ? int16_t(reading_->readByte()) : 0; }
bool CLuaQrnSerializestream::readBool() { return reading_ && reading_->readBool(); }
int16_t CLuaQrnSerializestream::readShort() { return reading_ ? reading_->readShort() : 0; }
int32_t CLuaQrnSerializestream::readInt() { return reading_ ? reading_->readInt() : 0; }
double CLuaQrnSerializestream::readLong64() { return reading_ ? double(reading_->readLong()) : 0; }
float CLuaQrnSerializestream::readFloat() { return reading_ ? reading_->readFloat() : 0; }
double CLuaQrnSerializestream::readDouble() { return reading_ ? reading_->readDouble() : 0; }
std::string CLuaQrnSerializestream::readString() { return reading_ ? reading_->readString() : std::string(); }

std::string CLuaQrnSerializestream::readException(int32_t& code) {
  code = 0;
  if (!reading_) return {};
  // Text before code, the order writeException uses; swapping either side alone would misread
  // both.
  std::string what = reading_->readString();
  code = reading_->readInt();
  return what;
}

std::optional<net::CSerializeStream> CLuaQrnSerializestream::readStreamCopy() const {
  if (!reading_) return std::nullopt;
  return *reading_;
}

void CLuaQrnSerializestream::setReadStreamCopy(std::optional<net::CSerializeStream> stream) {
  if (!stream) {
    reading_ = nullptr;
    held_.reset();
    return;
  }
  // Taken by value, so handing back a copy of the held stream stays valid when the old one is
  // released here.
  held_ = std::make_shared<net::CSerializeStream>(std::move(*stream));
  reading_ = held_.get();
}

CLuaQrnSerializestream::Reading::Reading(net::CSerializeStream& stream) {
  CLuaQrnSerializestream& shared = Instance();
  previous_ = shared.reading_;
  // Keeps a script's copy alive past the reset below; without it previous_ could dangle. Nested
  // scopes must end in reverse order, each restoring what it found.
  previousHeld_ = shared.held_;
  stream.setUseBitMark(true);
  shared.reading_ = &stream;
  shared.held_.reset();
}

CLuaQrnSerializestream::Reading::~Reading() {
  CLuaQrnSerializestream& shared = Instance();
  shared.reading_ = previous_;
  shared.held_ = std::move(previousHeld_);
}

}  // namespace ormo::script
