// WorldReflection: makes a flat surface (water, a polished floor) a mirror. For each camera about to draw
// the surface it renders the scene mirrored about the surface's plane into a texture and hands that to the
// surface's materials as "_ReflectionTex". Real-time mirrors are allowed at HIGH and PERFECT render quality
// or while the sun shadows are on; otherwise the materials get the baked reflection texture.
//
// One reflection camera per rendering camera, kept for the component's enabled life; a camera that goes
// away takes its reflection camera with it at the next look-up. Mirrors never show each other: one mirror
// renders at a time, process-wide. Main thread only.
#pragma once

#include <utility>
#include <vector>

#include "engine/assets/asset.h"
#include "engine/assets/material.h"
#include "engine/assets/texture.h"
#include "engine/object/handle.h"
#include "engine/render/camera.h"
#include "engine/render/render_texture.h"
#include "engine/scene/component.h"

namespace ormo::render {

class WorldReflection : public engine::Component {
 public:
  bool m_UseRealTimeReflection = false;
  bool m_DisablePixelLights = true;
  int m_TextureSize = 256;  // pixels on a side
  float m_ClipPlaneOffset = 0.07f;
  int m_ReflectLayers = -1;
  bool ignoreOcclusionCulling = false;
  engine::AssetRef<engine::Texture> m_BakedReflectionTexture;

  static bool CanOpenRealTimeReflection();
  // Whether a mirror is being rendered now.
  static bool insideRendering() { return s_InsideRendering; }

  // Renders the mirror for `camera`, which is about to draw the surface.
  void OnBeforeDraw(engine::Camera& camera);

  engine::RenderTexture* reflectionTexture() const { return m_ReflectionTexture.get(); }
  // The reflection camera kept for `camera`, or null.
  engine::Camera* ReflectionCameraFor(const engine::Camera& camera) const;
  size_t reflectionCameraCount() const { return m_ReflectionCameras.size(); }

  // The planar reflection about the plane n.x + d = 0 (n of unit length).
  static Matrix4x4 ReflectionMatrix(const Vector4& plane);
  // `projection` with its near plane replaced by `clipPlane`, given in the camera's own space.
  static Matrix4x4 ObliqueProjection(const Matrix4x4& projection, const Vector4& clipPlane);

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

  static void Describe(auto& type) {
    type.Named("WorldReflection");
    type.Base(engine::of<engine::Component>);
    type.Saved("m_UseRealTimeReflection", &WorldReflection::m_UseRealTimeReflection,
               engine::Says("draw the reflection every frame instead of the baked picture"));
    type.Saved("m_DisablePixelLights", &WorldReflection::m_DisablePixelLights,
               engine::Says("leave pixel lights out of the reflection"));
    type.Saved("m_TextureSize", &WorldReflection::m_TextureSize,
               engine::Says("the reflection's side in pixels"));
    type.Saved("m_ClipPlaneOffset", &WorldReflection::m_ClipPlaneOffset,
               engine::Says("the reflection plane's offset"));
    type.Saved("m_ReflectLayers", &WorldReflection::m_ReflectLayers, engine::Says("the layers reflected"));
    type.Saved("ignoreOcclusionCulling", &WorldReflection::ignoreOcclusionCulling,
               engine::Says("draw the reflection without occlusion culling"));
    type.Saved("m_BakedReflectionTexture", &WorldReflection::m_BakedReflectionTexture,
               engine::Says("the baked reflection picture"));
  }

 private:
  void OnCameraPreCull(engine::Camera& camera);
  bool Sees(const engine::Camera& camera) const;
  engine::Camera* ReflectionCamera(engine::Camera& current);
  void EnsureTexture();
  void RenderMirror(engine::Camera& current, engine::Camera& mirror);
  void GiveTexture(engine::Texture* texture);
  void DestroyMirrorObjects();

  std::vector<std::pair<engine::Handle<engine::Camera>, engine::Handle<engine::Camera>>> m_ReflectionCameras;
  engine::AssetRef<engine::RenderTexture> m_ReflectionTexture;
  int m_OldReflectionTextureSize = 0;
  std::vector<engine::AssetRef<engine::Material>> m_Materials;

  static bool s_InsideRendering;
};

}  // namespace ormo::render
