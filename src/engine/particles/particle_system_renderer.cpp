/*
 * Turns the particles of the system on the same object into one mesh of camera-facing quads,
 * rebuilt from scratch for each Build. Positions pass through SpaceOf in both bounds and Build, so
 * that the box and the drawn quads agree on where a particle is.
 */
#include "engine/particles/particle_system_renderer.h"

#include <cmath>

#include "engine/particles/particle_system.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace ormo::engine {
namespace {

// World particles are stored in world space already, so they get the identity.
Matrix4x4 SpaceOf(const ParticleSystem& system) {
  return system.simulationSpace == SimulationSpace::Local ? system.transform().localToWorldMatrix()
                                                          : Matrix4x4(1);
}

}  // namespace

Bounds ParticleSystemRenderer::bounds() const {
  const auto* system = sceneObject().GetComponent<ParticleSystem>();
  if (!system || system->particles().empty()) return {transform().position(), Vector3(0)};
  const Matrix4x4 space = SpaceOf(*system);
  float reach = 0;
  // Starts at the first particle, not at the object, which may be far from its world-space
  // particles.
  Bounds box{MultiplyPoint(space, system->particles()[0].position), Vector3(0)};
  for (const Particle& particle : system->particles()) {
    box.Encapsulate(MultiplyPoint(space, particle.position));
    reach = std::max(reach, particle.size);
  }
  box.size += Vector3(reach);
  return box;
}

Renderer::Geometry ParticleSystemRenderer::Build(const Camera& camera) {
  const auto* system = sceneObject().GetComponent<ParticleSystem>();
  if (!system || system->particles().empty()) return {};
  // Quads are made in world space across the camera's own right and up.
  const Matrix4x4 space = SpaceOf(*system);
  const Vector3 right = camera.transform().right(), up = camera.transform().up();
  const Vector3 facing = -camera.transform().forward();
  // Clearing keeps the capacity, so the vectors are reused from one build to the next.
  vertices_.clear();
  indices_.clear();
  static constexpr Vector2 kCorners[4] = {{-1, 1}, {1, 1}, {1, -1}, {-1, -1}};  // clockwise from upper left
  for (const Particle& particle : system->particles()) {
    const Vector3 centre = MultiplyPoint(space, particle.position);
    const float half = particle.size * 0.5f;
    const float turn = particle.rotation * kDegToRad;
    const float c = std::cos(turn), s = std::sin(turn);
    const auto first = uint32_t(vertices_.size());
    for (const Vector2& corner : kCorners) {
      // Turns the corner counter-clockwise in the plane of right and up.
      const Vector2 turned(corner.x * c - corner.y * s, corner.x * s + corner.y * c);
      GpuVertex& vertex = vertices_.emplace_back();
      vertex.position = centre + (right * turned.x + up * turned.y) * half;
      vertex.normal = facing;
      vertex.color = ByteColor::From(particle.color);
      // Maps corners from -1..1 to 0..1: the upper left (-1, 1) becomes (0, 1).
      vertex.uv0 = (corner + 1.f) * 0.5f;
    }
    // Two triangles share a diagonal: the third particle starts at vertex 8 and adds 8, 9, 10, 10,
    // 11, 8.
    indices_.insert(indices_.end(), {first, first + 1, first + 2, first + 2, first + 3, first});
  }
  if (!mesh_) mesh_ = std::make_unique<GpuMesh>();
  mesh_->Upload(vertices_, indices_);
  // The vertices are in world space already, hence the identity. The mesh remains owned by this
  // renderer.
  return {mesh_.get(), Matrix4x4(1), {}};
}

}  // namespace ormo::engine
