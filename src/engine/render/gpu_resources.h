// The GPU side of assets: a texture asset's GpuTexture, a mesh's GpuMesh and a shader asset's
// CompiledShader, made when first drawn and kept while the asset lives. Also the compiled built-in shaders.
// Whoever changes a texture's pixels or a mesh's streams after it was drawn calls Refresh, so that the next
// draw uploads them again.
//
// Graphics thread only (the main thread here), and only while a graphics context is current.
#pragma once

#include <string_view>

namespace ormo::engine {

class CompiledShader;
class GpuMesh;
class GpuTexture;
class Mesh;
class Shader;
class Texture;

class GpuResources {
 public:
  static GpuTexture& TextureOf(const Texture& texture);
  static void Refresh(const Texture& texture);
  // Null for a mesh whose streams do not make one (see Mesh::Problem) or that has no triangles.
  static const GpuMesh* MeshOf(const Mesh& mesh);
  static void Refresh(const Mesh& mesh);
  // The shader asset compiled; a shader whose source does not build draws in the error colour.
  static CompiledShader& ShaderOf(const Shader& shader);
  // One of the built-in shaders (see builtin_shaders.h) by name; null for a name that is not built in.
  static CompiledShader* Builtin(std::string_view name);
};

}  // namespace ormo::engine
