// What one camera draws of the scene's renderers, and of the meshes queued for the frame (Graphics): each
// renderer it sees gives one draw per material slot, drawn in queue order. Within a queue, lower sorting
// orders go first; then opaque queues (up to 2500) go near to far, so that the depth test saves work, and
// transparent ones far to near, so that they blend over what lies behind. A camera's replacement shader
// stands in for the materials' shaders, for the objects whose shader carries the same value of its tag. A
// renderer with a lightmap hands its shader the lightmap and LIGHTMAP_ON, when the shader declares it.
//
// A slot without a material draws nothing; a material without a loaded shader draws with the built-in of
// its shader's name, else in the error colour; a missing texture samples white. The storage is kept from
// frame to frame, so that a scene that does not change allocates nothing to draw. Graphics thread (the main
// thread here), inside a camera's draw stage.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/assets/material.h"
#include "engine/math/geometry.h"
#include "engine/render/draw_context.h"
#include "engine/render/material_property_block.h"
#include "engine/render/shader_properties.h"

namespace ormo::engine {

class Camera;
class Renderer;
struct LightmapData;
struct MeshDraw;

class RenderList {
 public:
  // Whether `camera` sees `renderer`: its layer is in the culling mask, its box is in view and within the
  // layer's cull distance.
  static bool Sees(const Camera& camera, const Matrix4x4& view_projection, const Renderer& renderer);
  // Whether any part of `box` lies inside the clip volume of `view_projection`.
  static bool InView(const Bounds& box, const Matrix4x4& view_projection);

  // Draws what `camera` sees of `renderers` (nulls are skipped).
  void Draw(Camera& camera, DrawContext& draw, const std::vector<Renderer*>& renderers);

 private:
  struct Entry {
    int queue;
    int order;
    float distance;
    uint32_t sequence;  // keeps the order of equal entries from frame to frame
    DrawItem item;
    RenderState state;
    int block;   // index into blocks_, or -1
    int object;  // index into lights_
  };
  struct MaterialValues {
    ObjectId id;
    uint64_t pass = 0;  // the pass that filled them
    ShaderProperties values;
  };

  void Gather(Camera& camera, const Vector3& eye, Renderer& renderer);
  // A mesh queued with Graphics::DrawMesh, drawn when the camera may and its box is in view.
  void GatherQueued(const Camera& camera, const Vector3& eye, const Matrix4x4& view_projection,
                    const MeshDraw& queued);
  // A new entry for `material`, with its queue, state, shader and values; null when it draws nothing.
  Entry* Add(const Camera& camera, const Material& material);
  // The values laid over the material for one draw (the renderer's block, its slot's, its lightmap), or -1.
  int Block(const MaterialPropertyBlock& whole, const MaterialPropertyBlock* slot,
            const LightmapData* lightmap = nullptr, const Vector4& scale_offset = {});
  const ShaderProperties& ValuesOf(const Material& material);
  int LightsFor(int layer);
  CompiledShader* ShaderFor(const Camera& camera, const Material& material);

  std::vector<Entry> entries_;
  std::vector<ShaderProperties> blocks_;
  int block_count_ = 0;
  std::unordered_map<uint32_t, MaterialValues> materials_;  // by object index
  std::vector<ShaderProperties> lights_;                    // one per layer that was asked for this pass
  int light_count_ = 0;
  std::vector<int> light_of_layer_;  // index into lights_ by layer, or -1
  std::vector<Material*> slot_materials_;
  uint64_t pass_ = 0;
};

}  // namespace ormo::engine
