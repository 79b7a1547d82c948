/*
 * Recolours a text's triangle stream by the place of each vertex within its character. Both
 * effects go through ColourStream, which leaves the mesh alone when the effect is inactive, and
 * otherwise lends a pooled stream to ModifyVertices and writes it back. The colouring relies on
 * six stream vertices per character in the fixed corner order.
 */
#include "ui/text/effects/text_color.h"

#include <cmath>

#include "engine/describe/describe.h"
#include "ui/text/effects/quad_stream.h"

namespace ormo::ui {
namespace {

const bool kRegistered = (engine::ClassInfo::Register(engine::ClassOf<TextColor>()),
                          engine::ClassInfo::Register(engine::ClassOf<TextColors>()), true);

constexpr int kSamplesPerCharacter = 2;  // the left edge and the right edge
// Stream positions of a character's upper vertices (the rest are lower), and of its left ones.
constexpr bool kUpper[kStreamVerticesPerQuad] = {true, true, false, false, false, true};
constexpr bool kLeft[kStreamVerticesPerQuad] = {true, false, false, false, true, true};

Color Blend(const Color& a, const Color& b, float t) { return a + (b - a) * t; }

void ColourStream(engine::MeshEffect& effect, engine::MeshBuilder& mesh, auto modify) {
  if (!effect.IsActive()) return;
  PooledStream stream(mesh);
  modify(*stream);
  WriteStreamBack(mesh, *stream);
}

}  // namespace

void TextColor::setColor(std::vector<engine::UIVertex>& verts, int index, const Color& color) {
  verts[size_t(index)].color = ByteColor::From(color);
}

void TextColor::ModifyVertices(std::vector<engine::UIVertex>& verts) const {
  for (size_t i = 0; i < verts.size(); ++i)
    setColor(verts, int(i), kUpper[i % kStreamVerticesPerQuad] ? colorTop : colorBottom);
}

void TextColor::ModifyMesh(engine::MeshBuilder& mesh) {
  ColourStream(*this, mesh, [this](std::vector<engine::UIVertex>& stream) { ModifyVertices(stream); });
}

void TextColors::setColor(std::vector<engine::UIVertex>& verts, int index, const Color& color) {
  verts[size_t(index)].color = ByteColor::From(color);
}

void TextColors::ModifyVertices(std::vector<engine::UIVertex>& verts) const {
  if (colors.empty()) return;
  // A third of the vertices equals two samples per character: 4 characters have 24 vertices, so m
  // is 8.
  const int m = int(verts.size()) / 3;
  if (m == 0) return;
  std::vector<Color> samples(size_t(m), colors.front());
  const int stops = int(colors.size());
  if (stops >= 2) {
    // The length of a run, at least 1, so that the end moves on and the loop finishes. With m = 8
    // and 3 stops it is 4: run 0 blends samples 0 to 3, run 1 samples 3 to 7, and a last run
    // starts at sample 7 with the final stop.
    const int a = int(std::ceil(double(m) / (stops - 1)));
    // The index is clamped because that last run asks for stops beyond the final one.
    const auto stop = [&](int j) { return colors[size_t(std::min(j, stops - 1))]; };
    // Run j blends stop j into stop j + 1; an empty run takes its first stop, and sample m is not written.
    int start = 0, end = a - 1;
    for (int j = 0;; ++j) {
      for (int i = start; i <= end && i < m; ++i)
        samples[size_t(i)] =
            end == start ? stop(j) : Blend(stop(j), stop(j + 1), float(i - start) / float(end - start));
      if (end >= m) break;
      start = end;
      end = std::min(end + a, m);
    }
  }
  for (size_t i = 0; i < verts.size(); ++i) {
    const size_t character = i / kStreamVerticesPerQuad;
    // Character 3 takes sample 6 on its left edge and 7 on its right. An incomplete last character
    // may have no sample for its right edge; those vertices keep their colour.
    const size_t sample = kSamplesPerCharacter * character + (kLeft[i % kStreamVerticesPerQuad] ? 0 : 1);
    if (sample < samples.size()) setColor(verts, int(i), samples[sample]);
  }
}

void TextColors::ModifyMesh(engine::MeshBuilder& mesh) {
  ColourStream(*this, mesh, [this](std::vector<engine::UIVertex>& stream) { ModifyVertices(stream); });
}

}  // namespace ormo::ui
