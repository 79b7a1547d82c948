/*
 * Shifts each character's quad sideways in proportion to its index in the text. TextSpacing passes
 * in the alignment of the text on its object, and ApplyLetterSpacing edits a pooled stream and
 * writes it back.
 */
#include "ui/text/effects/text_spacing.h"

#include "engine/describe/describe.h"
#include "ui/text/effects/quad_stream.h"

namespace ormo::ui {
namespace {

const bool kRegistered = (engine::ClassInfo::Register(engine::ClassOf<TextSpacing>()), true);

}  // namespace

void ApplyLetterSpacing(engine::MeshBuilder& mesh, engine::TextAnchor alignment, float spacing) {
  PooledStream pooled(mesh);
  std::vector<engine::UIVertex>& stream = *pooled;
  const int quads = int(stream.size()) / kStreamVerticesPerQuad;
  if (quads == 0) return;
  const int column = int(alignment) % 3;  // left, centre, right
  // All six stream vertices of a character share k, so its quad moves without changing shape.
  for (int i = 0; i < quads * kStreamVerticesPerQuad; ++i) {
    const int k = i / kStreamVerticesPerQuad;
    // For 4 characters at spacing 2 the shifts are 0, 2, 4, 6 when left-aligned, -6, -4, -2, 0
    // when right-aligned and -3, -1, 1, 3 when centred.
    const float shift = column == 0   ? float(k) * spacing
                        : column == 2 ? -float(quads - 1 - k) * spacing
                                      : (float(k) - float(quads - 1) / 2) * spacing;
    stream[size_t(i)].position.x += shift;
  }
  WriteStreamBack(mesh, stream);
}

int TextSpacing::GetIndex(int i) { return QuadVertexOfStream(i); }

void TextSpacing::ModifyMesh(engine::MeshBuilder& mesh) {
  if (const auto* text = GetComponent<engine::Text>())
    ApplyLetterSpacing(mesh, text->alignment(), _textSpacing);
}

}  // namespace ormo::ui
