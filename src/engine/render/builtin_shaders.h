// The shaders the engine brings with it, as content text (see ShaderSource): what draws when content brings
// none, the UI and text, blits, and the obvious colour of a shader that does not compile.
#pragma once

#include <string_view>

namespace ormo::engine {

// Null for a name that is not built in.
const char* BuiltinShaderCode(std::string_view name);

inline constexpr std::string_view kShaderUnlitTexture = "Unlit/Texture";
inline constexpr std::string_view kShaderUnlitColor = "Unlit/Color";
inline constexpr std::string_view kShaderUnlitTransparent = "Unlit/Transparent";
inline constexpr std::string_view kShaderLit = "Lit/Diffuse";
inline constexpr std::string_view kShaderUi = "UI/Default";
inline constexpr std::string_view kShaderText = "UI/Text";
inline constexpr std::string_view kShaderBlit = "Hidden/Blit";
inline constexpr std::string_view kShaderError = "Hidden/Error";
inline constexpr std::string_view kShaderShadowCaster = "Hidden/Shadow Caster";

}  // namespace ormo::engine
