// Draws meshes with shaders and their properties on a GpuDevice: the piece that cameras, canvases and
// blits share. A draw that carries bones, of a mesh with a skin stream, takes the shader's skinned form when
// the device can read that many bones. A uniform takes its value from the first that holds it: the property
// block, the material, the object's values (the lights that reach it), the per-draw values (matrices), the
// camera's values, the values the engine's own passes left (the sun's shadow map), the global properties, and
// the engine's defaults (white for _Color and textures, scale 1 for texture offsets). Graphics thread only.
#pragma once

#include <memory>
#include <span>

#include "engine/gpu/gpu_device.h"
#include "engine/render/compiled_shader.h"
#include "engine/render/shader_properties.h"

namespace ormo::engine {

struct DrawItem {
  const GpuMesh* mesh = nullptr;
  CompiledShader* shader = nullptr;
  uint64_t keywords = 0;
  const ShaderProperties* material = nullptr;
  const ShaderProperties* block = nullptr;
  const ShaderProperties* object = nullptr;
  Matrix4x4 model{1};
  const RenderState* state = nullptr;  // the shader's own when null
  Topology topology = Topology::Triangles;
  int first = 0;
  int count = -1;
  // For a skinned mesh: three rows of each bone's matrix (mesh space to the object's), and how many of a
  // vertex's weights count. Empty draws the mesh as it stands.
  std::span<const Vector4> bones;
  int bone_influences = 4;
};

class DrawContext {
 public:
  explicit DrawContext(GpuDevice& device);
  ~DrawContext();

  GpuDevice& device() { return device_; }
  ShaderProperties& globals() { return globals_; }
  const GpuTexture& white() const { return *white_; }

  // The view looks along +z of its own space; `projection` maps that to clip space.
  void SetCamera(const Matrix4x4& view, const Matrix4x4& projection, const Vector3& position,
                 const Vector2& target_size, float time);
  const ShaderProperties& camera() const { return camera_; }
  // What the engine's own passes leave for every later draw, whatever camera draws.
  ShaderProperties& passes() { return passes_; }

  void Draw(const DrawItem& item);
  // Copies `source` over the whole of the current target through `shader` (the plain copy when null).
  void Blit(const GpuTexture& source, CompiledShader* shader = nullptr,
            const ShaderProperties* material = nullptr, uint64_t keywords = 0);

 private:
  void Apply(const ShaderVariant& variant, const DrawItem& item);

  GpuDevice& device_;
  ShaderProperties globals_, camera_, passes_, per_draw_, defaults_;
  std::unique_ptr<GpuTexture> white_;
  std::unique_ptr<GpuMesh> quad_;
  std::unique_ptr<CompiledShader> blit_;
  int id_model_, id_model_inverse_, id_main_tex_;
};

}  // namespace ormo::engine
