/*
 * Gathers vertices between Begin and End and draws them as one batch through the current camera's
 * DrawContext. All settings live in one shared State: material, wireframe, colour, texture
 * coordinate and matrix choice outlast a batch, while the vertices do not. End turns the vertices
 * into indices, uploads both into a reused mesh and passes the material's values and any pixel
 * matrices to the draw. A material has to be active through SetPass by the time End runs, or the
 * batch is dropped.
 */
#include "engine/render/immediate_draw.h"

#include <memory>
#include <optional>
#include <vector>

#include "engine/assets/material.h"
#include "engine/base/error.h"
#include "engine/base/global.h"
#include "engine/gpu/gpu_mesh.h"
#include "engine/render/builtin_shaders.h"
#include "engine/render/camera.h"
#include "engine/render/compiled_shader.h"
#include "engine/render/draw_context.h"
#include "engine/render/gpu_resources.h"
#include "engine/render/shader_properties.h"
#include "engine/time/time.h"

namespace ormo::engine {
namespace {

// Which matrices a batch takes: the camera's own, or pixels of its rectangle.
struct MatrixChoice {
  bool pixels = false;
  ObjectId camera;  // the camera the choice was made for; another camera starts with its own
  int frame = -1;
};

struct State {
  MatrixChoice matrix;
  // Holds whole choices with their camera and frame, so one popped under another camera or in a
  // later frame is still turned down by ChoiceHolds.
  std::vector<MatrixChoice> pushed;
  Handle<Material> material;
  bool has_material = false;
  bool wireframe = false;
  std::optional<ImmediateDraw::Primitive> open;
  Color color = kWhite;
  Vector2 uv{0};
  std::vector<GpuVertex> vertices;  // of the open batch
  std::vector<uint32_t> indices;
  std::unique_ptr<GpuMesh> mesh;  // made with the first batch drawn, reused after
  ShaderProperties material_values, matrix_values;
  int drawn = 0;
};

Global<State> state;

// A pixel choice lapses by itself: once the camera or the frame differs, this answers false and
// the camera's own matrices apply, with no reset needed.
bool ChoiceHolds(const MatrixChoice& choice) {
  const Camera* camera = Camera::current();
  return choice.pixels && camera && choice.camera == camera->id() && choice.frame == Time::frameCount();
}

// The indices of the open batch's vertices in the topology drawn: quads as two triangles each, and in
// wireframe every edge of a triangle or quad as a line.
Topology BuildIndices(State& s) {
  s.indices.clear();
  const auto count = static_cast<uint32_t>(s.vertices.size());
  const ImmediateDraw::Primitive primitive = *s.open;
  if (primitive == ImmediateDraw::Primitive::Lines) {
    // An odd last vertex is left out: five vertices make two lines.
    for (uint32_t i = 0; i + 1 < count; i += 2) s.indices.insert(s.indices.end(), {i, i + 1});
    return Topology::Lines;
  }
  const uint32_t corners = primitive == ImmediateDraw::Primitive::Quads ? 4 : 3;
  // Corners that do not complete a shape are dropped, so ten vertices given as quads make two
  // quads. The second one has corners 4 to 7 and yields triangles 4, 5, 6 and 4, 6, 7, or in
  // wireframe the edges 4-5, 5-6, 6-7 and 7-4.
  for (uint32_t first = 0; first + corners <= count; first += corners) {
    if (s.wireframe) {
      for (uint32_t c = 0; c < corners; ++c)
        s.indices.insert(s.indices.end(), {first + c, first + (c + 1) % corners});
    } else {
      s.indices.insert(s.indices.end(), {first, first + 1, first + 2});
      if (corners == 4) s.indices.insert(s.indices.end(), {first, first + 2, first + 3});
    }
  }
  return s.wireframe ? Topology::Lines : Topology::Triangles;
}

// Starts from an empty set, since the values are shared by all batches and would otherwise leak
// from one material into the next. A texture slot that holds nothing is left unset, so that the
// draw's lookup goes on to later sources.
void FillMaterialValues(State& s, const Material* material) {
  s.material_values.Clear();
  if (!material) return;
  for (const auto& [name, value] : material->floats) s.material_values.Set(name, value);
  for (const auto& [name, value] : material->colors) s.material_values.Set(name, value);
  for (const auto& [name, value] : material->vectors) s.material_values.Set(name, value);
  for (const auto& [name, slot] : material->textures)
    if (Texture* texture = slot.texture.get())
      s.material_values.Set(name, &GpuResources::TextureOf(*texture));
}

void Draw(State& s, DrawContext& draw, const Camera& camera) {
  const Topology topology = BuildIndices(s);
  // Too few vertices for one shape end here, before any upload, and do not count as a drawn batch.
  if (s.indices.empty()) return;
  const Material* material = s.material.get();
  const Shader* shader = material ? material->shader.get() : nullptr;
  CompiledShader* compiled = shader ? &GpuResources::ShaderOf(*shader) : GpuResources::Builtin(kShaderUi);
  if (!compiled) return;
  if (!s.mesh) s.mesh = std::make_unique<GpuMesh>();
  s.mesh->Upload(s.vertices, s.indices);
  FillMaterialValues(s, material);

  // Left empty, these values let the lookup reach the camera's matrices. Filled, they win, because
  // they are passed as the property block, which is asked first.
  s.matrix_values.Clear();
  if (ChoiceHolds(s.matrix)) {
    const Rect pixels = camera.pixelRect();
    // For a rectangle of 800 x 600, the point (0, 0) lands on (-1, -1) in clip space and (800,
    // 600) on (1, 1). The wide depth range keeps ordinary z values from being clipped.
    const Matrix4x4 projection = glm::orthoLH_NO(0.f, pixels.width, 0.f, pixels.height, -1e5f, 1e5f);
    s.matrix_values.Set("ormo_MatrixV", Matrix4x4(1));
    s.matrix_values.Set("ormo_MatrixP", projection);
    s.matrix_values.Set("ormo_MatrixVP", projection);
  }
  // Overlays are seen from either side: a quad given in either winding draws.
  RenderState render_state = compiled->source().state;
  // Changes a local copy, so the shader's own state keeps its culling for other draws.
  render_state.cull = CullMode::Off;
  DrawItem item;
  item.mesh = s.mesh.get();
  item.shader = compiled;
  if (material) {
    const std::vector<std::string> keywords(material->keywords.begin(), material->keywords.end());
    item.keywords = compiled->KeywordMask(keywords);
  }
  item.material = &s.material_values;
  item.block = &s.matrix_values;
  item.state = &render_state;
  item.topology = topology;
  draw.Draw(item);
  ++s.drawn;
}

}  // namespace

// The material is held by handle and read at End, so changes made to it after this call still show
// in the batch.
bool ImmediateDraw::SetPass(const Material* material, int pass) {
  State& s = *state;
  s.material = const_cast<Material*>(material);
  s.has_material = material && pass == 0;
  if (!s.has_material) s.material = nullptr;
  return s.has_material;
}

// Records the camera and frame along with the choice; without a current camera it goes back to the
// default, which is the camera's own matrices.
void ImmediateDraw::LoadPixelMatrix() {
  State& s = *state;
  const Camera* camera = Camera::current();
  s.matrix = camera ? MatrixChoice{true, camera->id(), Time::frameCount()} : MatrixChoice{};
}

// The current choice stays in force after the push.
void ImmediateDraw::PushMatrix() { state->pushed.push_back(state->matrix); }

void ImmediateDraw::PopMatrix() {
  State& s = *state;
  if (s.pushed.empty()) throw Error("PopMatrix without a PushMatrix before it");
  s.matrix = s.pushed.back();
  s.pushed.pop_back();
}

bool ImmediateDraw::wireframe() { return state->wireframe; }

void ImmediateDraw::SetWireframe(bool on) { state->wireframe = on; }

// Colour and texture coordinate are not reset here: the first vertex takes whatever was set last,
// even before Begin.
void ImmediateDraw::Begin(Primitive primitive) {
  State& s = *state;
  if (s.open) throw Error("Begin while a batch is open: End it first");
  s.open = primitive;
  s.vertices.clear();
}

void ImmediateDraw::Color(const ormo::Color& color) { state->color = color; }

void ImmediateDraw::TexCoord(const Vector2& uv) { state->uv = uv; }

// Copies the current colour and texture coordinate into the vertex, so later changes affect only
// the vertices that follow.
void ImmediateDraw::Vertex(const Vector3& position) {
  State& s = *state;
  if (!s.open) throw Error("Vertex outside Begin and End");
  GpuVertex& vertex = s.vertices.emplace_back();
  vertex.position = position;
  vertex.color = ByteColor::From(s.color);
  vertex.uv0 = s.uv;
}

// Closes the batch whether or not it was drawn, so that the next Begin is accepted. The matrix
// choice and wireframe flag count as they stand now, not as they stood at Begin.
void ImmediateDraw::End() {
  State& s = *state;
  if (!s.open) throw Error("End without a Begin");
  DrawContext* draw = Camera::drawContext();
  const Camera* camera = Camera::current();
  if (draw && camera && s.has_material) Draw(s, *draw, *camera);
  s.open.reset();
  s.vertices.clear();
}

int ImmediateDraw::drawnBatches() { return state->drawn; }

}  // namespace ormo::engine
