// ParticleSystemRenderer: draws the particles of the ParticleSystem on its object as quads that face the
// camera, each of the particle's size, colour and rotation, with the renderer's material. Particles
// simulated in local space follow the object's transform. Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "engine/gpu/gpu_mesh.h"
#include "engine/render/renderer.h"

namespace ormo::engine {

class ParticleSystemRenderer final : public Renderer {
 public:
  Bounds bounds() const override;
  Geometry Build(const Camera& camera) override;

  static void Describe(auto& type) {
    type.Named("ParticleSystemRenderer");
    type.Base(of<Renderer>);
  }

 private:
  std::vector<GpuVertex> vertices_;
  std::vector<uint32_t> indices_;
  std::unique_ptr<GpuMesh> mesh_;
};

}  // namespace ormo::engine
