// A text put together piece by piece, for scripts: the logger's class-wide scratch builder
// (`Logger.ms_sbTmp0`) is one, and scripts may make their own. A value, copied when assigned; main thread,
// as scripts are.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/describe/class_info.h"

namespace ormo::core {

class TextBuilder {
 public:
  static constexpr std::size_t kInitialCapacity = 512;  // characters

  TextBuilder() { text_.reserve(kInitialCapacity); }

  void Append(std::string_view part) { text_ += part; }
  void Clear() { text_.clear(); }
  const std::string& ToString() const { return text_; }
  int Length() const { return static_cast<int>(text_.size()); }
  int Capacity() const { return static_cast<int>(text_.capacity()); }

  static TextBuilder Make() { return {}; }

  static void Describe(auto& type) {
    using engine::Says;
    type.Named("TextBuilder");
    type.Constructor(&TextBuilder::Make, Says("", "an empty builder with room for 512 characters"));
    type.Method("Append", &TextBuilder::Append, Says("text", "adds text at the end"));
    type.Method("Clear", &TextBuilder::Clear, Says("", "empties the builder"));
    type.Method("ToString", &TextBuilder::ToString, Says("", "the text built so far"));
    type.Property("Length", &TextBuilder::Length, Says("the number of characters (bytes) built so far"));
    type.Property("Capacity", &TextBuilder::Capacity, Says("the characters it holds before it grows"));
  }

 private:
  std::string text_;
};

}  // namespace ormo::core
