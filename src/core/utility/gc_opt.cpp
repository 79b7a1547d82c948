/*
 * Holds one shared set of reusable lists, a string buffer, a material table and a property block,
 * and hands out references to them. Nothing is emptied on access, so a borrower finds what the
 * last one left and has to clear it first. The material table is the exception in use:
 * GetMergedMaterial fills it until EndMaterialMerge empties it.
 */
#include "core/utility/gc_opt.h"

#include <memory>

#include "core/utility/qv_base_func.h"
#include "engine/assets/material.h"
#include "engine/base/global.h"
#include "engine/render/material_property_block.h"

namespace ormo::core {
namespace {

// The lists hold plain pointers and own nothing. Leftover entries may point to objects destroyed
// since, so they must not be followed.
struct Scratch {
  std::vector<engine::SceneObject*> objects;
  std::vector<engine::Graphic*> graphics;
  std::vector<engine::Renderer*> renderers;
  std::vector<engine::Component*> components;
  std::vector<engine::Component*> audioSources;
  std::vector<engine::Text*> texts;
  std::vector<engine::ParticleSystem*> particleSystems;
  std::vector<engine::Renderer*> particleRenderers;
  std::vector<engine::SkinnedMeshRenderer*> skinnedRenderers;
  std::vector<engine::MeshRenderer*> meshRenderers;
  std::vector<engine::Transform*> transforms;
  // A second list of the same type, for an operation that needs two at once.
  std::vector<engine::Transform*> transforms2;
  std::vector<engine::Material*> materials;
  std::vector<engine::Component*> worldReflections;
  std::string builder;
  // Handles rather than pointers, so that a material destroyed during a merge is noticed.
  std::unordered_map<std::string, engine::Handle<engine::Material>> merge;
  std::unique_ptr<engine::MaterialPropertyBlock> block;
};
Global<Scratch> scratch;

}  // namespace

std::vector<engine::SceneObject*>& GC_OPT::ms_listForObj() { return scratch->objects; }
std::vector<engine::Graphic*>& GC_OPT::ms_listForGraphic() { return scratch->graphics; }
std::vector<engine::Renderer*>& GC_OPT::ms_listForRender() { return scratch->renderers; }
std::vector<engine::Component*>& GC_OPT::ms_listForComponent() { return scratch->components; }
std::vector<engine::Component*>& GC_OPT::ms_listForAudioSource() { return scratch->audioSources; }
std::vector<engine::Text*>& GC_OPT::ms_listForText() { return scratch->texts; }
std::vector<engine::ParticleSystem*>& GC_OPT::ms_listForParticleSystem() { return scratch->particleSystems; }
std::vector<engine::Renderer*>& GC_OPT::ms_listForParticleSystemRender() {
  return scratch->particleRenderers;
}
std::vector<engine::SkinnedMeshRenderer*>& GC_OPT::ms_listForSkinnedMeshRender() {
  return scratch->skinnedRenderers;
}
std::vector<engine::MeshRenderer*>& GC_OPT::ms_listForMeshRender() { return scratch->meshRenderers; }
std::vector<engine::Transform*>& GC_OPT::ms_listForTransform() { return scratch->transforms; }
std::vector<engine::Transform*>& GC_OPT::ms_listForTransform2() { return scratch->transforms2; }
std::vector<engine::Material*>& GC_OPT::ms_listForMaterial() { return scratch->materials; }
std::vector<engine::Component*>& GC_OPT::ms_listForWorldReflection() { return scratch->worldReflections; }
std::string& GC_OPT::ms_sb() { return scratch->builder; }
std::unordered_map<std::string, engine::Handle<engine::Material>>& GC_OPT::ms_mapForMaterialMerge() {
  return scratch->merge;
}
engine::MaterialPropertyBlock* GC_OPT::ms_kMPB() { return scratch->block.get(); }

// A second call destroys the earlier block, so a pointer got from ms_kMPB before it must not be
// kept.
void GC_OPT::Initialize() { scratch->block = std::make_unique<engine::MaterialPropertyBlock>(); }

engine::Material* GC_OPT::GetMergedMaterial(engine::Material* matRef, bool& bMerged) {
  bMerged = false;
  if (!matRef) return nullptr;
  // Creates an empty entry when the name is new. "Rock" and "Rock (Instance)" share the key
  // "Rock": the first to come is stored and returned with bMerged false, the second gets the first
  // one back with bMerged true. Only names are compared, so different materials of one name also
  // merge.
  engine::Handle<engine::Material>& stored = scratch->merge[QvBaseFunc::GetOrgMaterialName(matRef->name())];
  if (engine::Material* merged = stored.get()) {
    bMerged = true;
    return merged;
  }
  // Also replaces an entry whose material is gone.
  stored = matRef;
  return matRef;
}

// Without this, the next merge would be given materials from this one, as BeginMaterialMerge
// clears nothing.
void GC_OPT::EndMaterialMerge() { scratch->merge.clear(); }

}  // namespace ormo::core
