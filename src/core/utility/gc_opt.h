// GC_OPT: scratch lists and buffers that callers clear, fill and reuse instead of allocating each time, the
// table of the material merge (a material's name without " (Instance)" to the first material of that name),
// and one shared property block. Shared without locks: main thread only, and a list is borrowed for one
// operation at a time.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/object/handle.h"

namespace ormo::engine {
class Component;
class Graphic;
class Material;
class MaterialPropertyBlock;
class MeshRenderer;
class ParticleSystem;
class Renderer;
class SceneObject;
class SkinnedMeshRenderer;
class Text;
class Transform;
}  // namespace ormo::engine

namespace ormo::core {

class GC_OPT {
 public:
  static std::vector<engine::SceneObject*>& ms_listForObj();
  static std::vector<engine::Graphic*>& ms_listForGraphic();
  static std::vector<engine::Renderer*>& ms_listForRender();
  static std::vector<engine::Component*>& ms_listForComponent();
  static std::vector<engine::Component*>& ms_listForAudioSource();
  static std::vector<engine::Text*>& ms_listForText();
  static std::vector<engine::ParticleSystem*>& ms_listForParticleSystem();
  static std::vector<engine::Renderer*>& ms_listForParticleSystemRender();
  static std::vector<engine::SkinnedMeshRenderer*>& ms_listForSkinnedMeshRender();
  static std::vector<engine::MeshRenderer*>& ms_listForMeshRender();
  static std::vector<engine::Transform*>& ms_listForTransform();
  static std::vector<engine::Transform*>& ms_listForTransform2();
  static std::vector<engine::Material*>& ms_listForMaterial();
  static std::vector<engine::Component*>& ms_listForWorldReflection();
  static std::string& ms_sb();
  static std::unordered_map<std::string, engine::Handle<engine::Material>>& ms_mapForMaterialMerge();
  // Null until Initialize.
  static engine::MaterialPropertyBlock* ms_kMPB();

  static void Initialize();
  static void Release() {}

  static void BeginMaterialMerge() {}
  // The material already stored under matRef's name without " (Instance)" (bMerged true), else matRef,
  // which is stored; a stored material that has been destroyed counts as none. Null gives null.
  static engine::Material* GetMergedMaterial(engine::Material* matRef, bool& bMerged);
  static void EndMaterialMerge();
};

}  // namespace ormo::core
