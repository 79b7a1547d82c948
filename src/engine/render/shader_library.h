// What every shader's fragment stage may call besides its own code, put before it when it compiles:
//
//   float ormo_SunShadow(vec3 world, vec3 normal)  1 where the sun reaches the world point, 0 where the
//                                                   shadow map hides it (see ShadowMap), soft over a texel;
//                                                   always 1 while no map is drawn
//   vec3 ormo_BakedLight(vec2 uv)                   the renderer's lightmap at the mesh's texture point,
//   float ormo_BakedShadow(vec2 uv)                 and its shadow mask (1 lit), with LIGHTMAP_ON: a shader
//                                                   that declares the keyword gets it for lightmapped
//                                                   renderers (see Renderer::lightmapIndex)
//
// Names of the library start with ormo_, so they meet no name of content.
#pragma once

#include <string_view>

namespace ormo::engine {

std::string_view ShaderLibrary();

}  // namespace ormo::engine
