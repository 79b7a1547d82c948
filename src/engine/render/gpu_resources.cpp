/*
 * Keeps one GPU object per asset in maps keyed by the asset's object index, builds it on first
 * request, and hands out references and pointers that the maps go on owning. Slot finds the entry
 * and starts it afresh when another object has taken the index. Refresh just marks a texture or
 * mesh entry stale, and the upload waits for the next TextureOf or MeshOf. Shaders have no stale
 * mark: they are parsed once per object, and the built-in ones once per name.
 */
#include "engine/render/gpu_resources.h"

#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/assets/mesh.h"
#include "engine/assets/shader.h"
#include "engine/assets/texture.h"
#include "engine/base/global.h"
#include "engine/gpu/gpu_mesh.h"
#include "engine/gpu/gpu_render_target.h"
#include "engine/gpu/gpu_texture.h"
#include "engine/render/builtin_shaders.h"
#include "engine/render/compiled_shader.h"
#include "engine/render/render_texture.h"

namespace ormo::engine {
namespace {

struct TextureEntry {
  ObjectId id;
  std::unique_ptr<GpuTexture> gpu;
  // Starts true so that a new entry uploads on its first request, by the same path as a refreshed
  // one.
  bool stale = true;
};

struct MeshEntry {
  ObjectId id;
  std::unique_ptr<GpuMesh> gpu;
  bool stale = true;
  // Result of the last check of the mesh's streams; it keeps its value until the next Refresh.
  bool usable = false;
};

struct ShaderEntry {
  ObjectId id;
  std::unique_ptr<CompiledShader> compiled;
};

struct Resources {
  std::unordered_map<uint32_t, TextureEntry> textures;  // by object index
  std::unordered_map<uint32_t, MeshEntry> meshes;
  std::unordered_map<uint32_t, ShaderEntry> shaders;
  std::vector<GpuVertex> vertices;  // scratch for uploads
  std::vector<GpuSkinVertex> skin;
  std::map<std::string, std::unique_ptr<CompiledShader>, std::less<>> builtins;
};

Global<Resources> resources;

// Compares the whole id, because the map key is the index alone and an index can pass to another
// object. Replacing the entry destroys the GPU object that the old one owned, so nothing uploaded
// for the former asset is drawn for the new one.
template <class Entry>
Entry& Slot(std::unordered_map<uint32_t, Entry>& entries, const Object& object) {
  Entry& entry = entries[object.id().index];
  if (!(entry.id == object.id())) entry = Entry{object.id()};  // a new object took the slot
  return entry;
}

// The skin stream of a mesh whose bones a byte can name; other meshes stay still on the GPU, and their
// renderers pose them on the processor.
void UploadSkin(const Mesh& mesh, GpuMesh& gpu) {
  std::vector<GpuSkinVertex>& skin = resources->skin;
  skin.clear();
  if (mesh.skinned() && mesh.bind_poses.size() <= kMostSkinBones) {
    skin.resize(mesh.bone_weights.size());
    for (size_t i = 0; i < skin.size(); ++i) {
      const Mesh::BoneWeight& weights = mesh.bone_weights[i];
      for (size_t k = 0; k < weights.weight.size(); ++k) {
        // A slot that weighs nothing may name any bone; it reads the first, which always exists.
        const bool counts = weights.weight[k] > 0;
        // Weights 0.7 and 0 on bones 5 and 9 become slots 5 and 0 with weights 0.7 and 0.
        skin[i].slots[k] = counts ? uint8_t(weights.bone[k]) : 0;
        skin[i].weights[int(k)] = counts ? weights.weight[k] : 0;
      }
    }
  }
  // Uploaded even when empty, so that a mesh which has lost its bones since the last upload does
  // not keep the old skin stream.
  gpu.UploadSkin(skin);
}

}  // namespace

// The reference lasts until the texture's size changes or its slot is reused, since both replace
// the GpuTexture. A render texture whose target is null falls through to the ordinary path below.
GpuTexture& GpuResources::TextureOf(const Texture& texture) {
  // A render texture is its target's first colour buffer.
  if (auto* drawn = dynamic_cast<const RenderTexture*>(&texture))
    if (GpuRenderTarget* target = const_cast<RenderTexture*>(drawn)->target()) return target->color();
  TextureEntry& entry = Slot(resources->textures, texture);
  // An empty texture still gets a 1 x 1 GpuTexture, so that there is always something to return.
  const int width = std::max(texture.width, 1), height = std::max(texture.height, 1);
  if (!entry.gpu || entry.gpu->width() != width || entry.gpu->height() != height) {
    entry.gpu = std::make_unique<GpuTexture>(width, height, PixelFormat::RGBA8);
    entry.stale = true;
  }
  if (entry.stale) {
    const size_t bytes = size_t(width) * height * Texture::kBytesPerPixel;
    // With too few pixels for the size the upload is skipped, yet the entry counts as fresh
    // afterwards; pixels that arrive later need a Refresh.
    if (texture.pixels().size() >= bytes) entry.gpu->Upload({0, 0, width, height}, texture.pixels());
    entry.gpu->SetSampling(texture.filter, texture.wrap_u, texture.wrap_v);
    entry.stale = false;
  }
  return *entry.gpu;
}

void GpuResources::Refresh(const Texture& texture) { Slot(resources->textures, texture).stale = true; }

const GpuMesh* GpuResources::MeshOf(const Mesh& mesh) {
  MeshEntry& entry = Slot(resources->meshes, mesh);
  if (entry.stale) {
    // Cleared before the check, so a mesh that fails it is not examined again at each draw, but
    // only after a Refresh.
    entry.stale = false;
    entry.usable = mesh.Problem().empty() && !mesh.positions.empty() && !mesh.indices.empty();
    if (entry.usable) {
      std::vector<GpuVertex>& vertices = resources->vertices;
      // Streams the mesh lacks keep the defaults of GpuVertex; assigning whole vertices also wipes
      // what the previous mesh left in the scratch buffer.
      vertices.assign(mesh.positions.size(), GpuVertex{});
      for (size_t i = 0; i < vertices.size(); ++i) {
        vertices[i].position = mesh.positions[i];
        if (!mesh.normals.empty()) vertices[i].normal = mesh.normals[i];
        if (!mesh.uvs.empty()) vertices[i].uv0 = mesh.uvs[i];
        if (!mesh.colors.empty()) vertices[i].color = ByteColor::From(mesh.colors[i]);
      }
      if (!entry.gpu) entry.gpu = std::make_unique<GpuMesh>();
      entry.gpu->Upload(vertices, mesh.indices);
      UploadSkin(mesh, *entry.gpu);
    }
  }
  // An unusable mesh may still own a GpuMesh from an earlier upload, hence the test of the flag
  // and not of the pointer.
  return entry.usable ? entry.gpu.get() : nullptr;
}

void GpuResources::Refresh(const Mesh& mesh) { Slot(resources->meshes, mesh).stale = true; }

CompiledShader& GpuResources::ShaderOf(const Shader& shader) {
  ShaderEntry& entry = Slot(resources->shaders, shader);
  if (!entry.compiled)
    entry.compiled = std::make_unique<CompiledShader>(ShaderSource::Parse(shader.name(), shader.source));
  return *entry.compiled;
}

// The pointer stays valid as the map grows, because each shader sits behind its own unique_ptr. An
// unknown name is not remembered and is looked up again next time.
CompiledShader* GpuResources::Builtin(std::string_view name) {
  auto& builtins = resources->builtins;
  if (auto found = builtins.find(name); found != builtins.end()) return found->second.get();
  const char* code = BuiltinShaderCode(name);
  if (!code) return nullptr;
  auto made = std::make_unique<CompiledShader>(ShaderSource::Parse(name, code));
  CompiledShader* result = made.get();
  builtins.emplace(std::string(name), std::move(made));
  return result;
}

}  // namespace ormo::engine
