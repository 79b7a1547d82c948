// QvBaseFunc's immediate drawing, for code that runs while a camera renders.
#include "core/utility/qv_base_func.h"
#include "engine/assets/material.h"
#include "engine/base/error.h"
#include "engine/render/immediate_draw.h"

namespace ormo::core {

using engine::ImmediateDraw;

// Maps the corners of rcTex onto the same corners of rcDest with a single quad.
void QvBaseFunc::DrawTexture(engine::Texture* kTex, const Rect& rcTex, const Color& kTintColor,
                             engine::Material* kMat, const Rect& rcDest, bool bWireframe) {
  if (!kTex) throw Error("DrawTexture: the texture is null");
  if (!kMat) throw Error("DrawTexture: the material is null");
  // This push and the pop at the end bracket LoadPixelMatrix, so the caller's matrices are back in
  // force afterwards. Both null checks come earlier, so their errors leave no matrix pushed.
  ImmediateDraw::PushMatrix();
  ImmediateDraw::SetPass(kMat, 0);
  kMat->SetTexture("_MainTex", kTex);
  ImmediateDraw::LoadPixelMatrix();
  ImmediateDraw::SetWireframe(bWireframe);
  ImmediateDraw::Begin(ImmediateDraw::Primitive::Quads);
  ImmediateDraw::Color(kTintColor);
  const Vector2 tex_min = rcTex.min(), tex_max = rcTex.max();
  const Vector2 dest_min = rcDest.min(), dest_max = rcDest.max();
  // Each texture coordinate is set before the vertex it belongs to, and both rectangles are walked
  // in the same order: (min, min), (min, max), (max, max), (max, min).
  ImmediateDraw::TexCoord({tex_min.x, tex_min.y});
  ImmediateDraw::Vertex({dest_min.x, dest_min.y, 0});
  ImmediateDraw::TexCoord({tex_min.x, tex_max.y});
  ImmediateDraw::Vertex({dest_min.x, dest_max.y, 0});
  ImmediateDraw::TexCoord({tex_max.x, tex_max.y});
  ImmediateDraw::Vertex({dest_max.x, dest_max.y, 0});
  ImmediateDraw::TexCoord({tex_max.x, tex_min.y});
  ImmediateDraw::Vertex({dest_max.x, dest_min.y, 0});
  ImmediateDraw::End();
  ImmediateDraw::PopMatrix();
}

void QvBaseFunc::DrawLine(const Vector3& vec3Begin, const Vector3& vec3End, const Color& kTintColor) {
  // The colour is set before both vertices, so it holds for the whole line.
  ImmediateDraw::Begin(ImmediateDraw::Primitive::Lines);
  ImmediateDraw::Color(kTintColor);
  ImmediateDraw::Vertex(vec3Begin);
  ImmediateDraw::Vertex(vec3End);
  ImmediateDraw::End();
}

}  // namespace ormo::core
