// ImmediateDraw: geometry given vertex by vertex and drawn at once, by code that runs while a camera renders
// (its post-render stage): development overlays such as wireframes and marked rectangles.
//
// A batch opens with Begin, takes vertices, each with the colour and texture coordinate set last, and is
// drawn by End into the target that the camera draws into, with the material made active by SetPass. The
// camera's own matrices apply until LoadPixelMatrix switches to pixels of the camera's rectangle (origin at
// the lower left, z ignored); PushMatrix and PopMatrix keep and bring back that choice. Wireframe mode draws
// the edges of triangles and quads. When nothing is drawn (headless, or outside a camera's stages), End
// drops the batch and nothing else changes.
//
// Each camera starts with its own matrices. Main thread only, like everything that draws.
#pragma once

#include "engine/math/color.h"
#include "engine/math/math.h"

namespace ormo::engine {

class Material;

class ImmediateDraw {
 public:
  enum class Primitive { Lines, Triangles, Quads };

  // The material that later batches draw with. Its shader has one pass: any other answers false and leaves
  // no material active. A material without a shader draws with the engine's plain one.
  static bool SetPass(const Material* material, int pass);
  static void LoadPixelMatrix();
  static void PushMatrix();
  static void PopMatrix();
  static bool wireframe();
  static void SetWireframe(bool on);

  static void Begin(Primitive primitive);
  static void Color(const ormo::Color& color);
  static void TexCoord(const Vector2& uv);
  static void Vertex(const Vector3& position);
  static void End();

  // Batches that End drew, since the program started.
  static int drawnBatches();
};

}  // namespace ormo::engine
