// The vocabulary of the GPU layer: pixel formats, sampling, fixed-function state. Plain values that name no
// graphics library, so that the layers above can describe a draw without seeing one.
#pragma once

#include <cstdint>

namespace ormo::engine {

// RGBAHalf holds 16-bit floats, for pictures brighter than white; the others hold bytes.
enum class PixelFormat : uint8_t { RGBA8, RGB8, A8, RGBAHalf };

int BytesPerPixel(PixelFormat format);

enum class FilterMode : uint8_t { Point, Bilinear, Trilinear };
enum class WrapMode : uint8_t { Repeat, Clamp, Mirror };

// Whole pixels; (x, y) is the lower left corner, as the GPU counts.
struct PixelRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const PixelRect&) const = default;
};

enum class BlendFactor : uint8_t {
  Zero,
  One,
  SrcColor,
  OneMinusSrcColor,
  SrcAlpha,
  OneMinusSrcAlpha,
  DstColor,
  OneMinusDstColor,
  DstAlpha,
  OneMinusDstAlpha,
};

enum class CompareFunction : uint8_t {
  Never,
  Less,
  Equal,
  LessEqual,
  Greater,
  NotEqual,
  GreaterEqual,
  Always
};
enum class StencilOp : uint8_t { Keep, Zero, Replace, IncrementSaturate, DecrementSaturate, Invert };
enum class CullMode : uint8_t { Off, Front, Back };

struct BlendState {
  bool enabled = false;
  BlendFactor src = BlendFactor::One, dst = BlendFactor::Zero;
  BlendFactor src_alpha = BlendFactor::One, dst_alpha = BlendFactor::Zero;

  static constexpr BlendState Alpha() {
    return {true, BlendFactor::SrcAlpha, BlendFactor::OneMinusSrcAlpha, BlendFactor::One,
            BlendFactor::OneMinusSrcAlpha};
  }
  static constexpr BlendState Additive() {
    return {true, BlendFactor::SrcAlpha, BlendFactor::One, BlendFactor::One, BlendFactor::One};
  }
  bool operator==(const BlendState&) const = default;
};

struct StencilState {
  bool enabled = false;
  uint8_t reference = 0, read_mask = 0xff, write_mask = 0xff;
  CompareFunction compare = CompareFunction::Always;
  StencilOp pass = StencilOp::Keep, fail = StencilOp::Keep, depth_fail = StencilOp::Keep;
  bool operator==(const StencilState&) const = default;
};

// Everything a draw sets besides its program, its inputs and its target.
struct RenderState {
  BlendState blend;
  bool depth_write = true;
  CompareFunction depth_test = CompareFunction::LessEqual;
  CullMode cull = CullMode::Back;
  uint8_t color_mask = 0xf;  // bits r, g, b, a from the lowest
  StencilState stencil;
  bool scissor = false;
  PixelRect scissor_rect;
  bool operator==(const RenderState&) const = default;
};

enum class Topology : uint8_t { Triangles, Lines, LineStrip, Points };

}  // namespace ormo::engine
