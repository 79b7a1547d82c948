/*
 * Keeps a text's layout width and its drawn quads in step with one spacing value. SetSpacing marks
 * both vertices and layout dirty, because preferredWidth and OnPopulateMesh each read the spacing
 * anew.
 */
#include "ui/text/art_text.h"

#include <algorithm>

#include "engine/describe/describe.h"
#include "engine/text/utf.h"
#include "ui/text/effects/quad_stream.h"
#include "ui/text/effects/text_spacing.h"

namespace ormo::ui {
namespace {

const bool kRegistered = (engine::ClassInfo::Register(engine::ClassOf<ArtText>()), true);

}  // namespace

void ArtText::SetSpacing(float value) {
  // Comes before the comparison, so that setting the same value again still switches wrapping off.
  SetHorizontalOverflow(engine::HorizontalWrapMode::Overflow);
  if (value == spacing) return;
  spacing = value;
  SetVerticesDirty();
  SetLayoutDirty();
}

float ArtText::preferredWidth() const {
  engine::TextGenerationSettings settings = GetGenerationSettings(Vector2(0));
  settings.horizontalOverflow = engine::HorizontalWrapMode::Overflow;
  const float width =
      const_cast<ArtText*>(this)->cachedTextGeneratorForLayout().GetPreferredWidth(text(), settings);
  const int characters = int(engine::Utf16Length(text()));
  // Spacing lies between characters only: 5 characters at spacing 2 add 8 units, and an empty text
  // adds none.
  return width + spacing * float(std::max(characters - 1, 0));
}

int ArtText::GetIndex(int i) { return QuadVertexOfStream(i); }

void ArtText::OnPopulateMesh(engine::MeshBuilder& mesh) {
  engine::Text::OnPopulateMesh(mesh);
  ApplyLetterSpacing(mesh, alignment(), spacing);
}

}  // namespace ormo::ui
