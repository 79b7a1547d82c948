/*
 * Turns draw items into device calls: picks the shader variant, fills its uniforms from a stack of
 * property layers, sets the render state and draws. SetCamera fills the camera layer that later
 * draws read, so it has to run before the draws that depend on it. Blit takes the same path with a
 * quad built once in the constructor.
 */
#include "engine/render/draw_context.h"

#include "engine/render/builtin_shaders.h"

namespace ormo::engine {

DrawContext::DrawContext(GpuDevice& device)
    : device_(device),
      id_model_(PropertyId("ormo_ObjectToWorld")),
      id_model_inverse_(PropertyId("ormo_WorldToObject")),
      id_main_tex_(PropertyId("_MainTex")) {
  const uint8_t white[] = {255, 255, 255, 255};
  // Bound for samplers that have no texture; white leaves a colour multiplied by it unchanged.
  white_ = std::make_unique<GpuTexture>(1, 1, PixelFormat::RGBA8, white);
  defaults_.Set("_Color", kWhite);
  defaults_.Set("_TintColor", kWhite);
  defaults_.Set("_MainTex_ST", Vector4(1, 1, 0, 0));
  defaults_.Set("ormo_LightColor", Color{1, 1, 1, 1});
  defaults_.Set("ormo_LightDirection", Vector4(0.3f, -1, 0.5f, 0));
  defaults_.Set("ormo_AmbientLight", Color{0.35f, 0.35f, 0.4f, 1});
  defaults_.Set("_ClipRect", Vector4(-1e9f, -1e9f, 1e9f, 1e9f));

  quad_ = std::make_unique<GpuMesh>();
  GpuVertex corners[4];
  const Vector2 positions[4] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
  for (int i = 0; i < 4; ++i) {
    corners[i].position = Vector3(positions[i], 0);
    // Maps -1..1 to 0..1, so the corner (-1, 1) gets uv (0, 1).
    corners[i].uv0 = (positions[i] + 1.f) * 0.5f;
  }
  const uint32_t indices[] = {0, 1, 2, 2, 3, 0};
  quad_->Upload(corners, indices);
  blit_ = std::make_unique<CompiledShader>(ShaderSource::Parse(kShaderBlit, BuiltinShaderCode(kShaderBlit)));
}

DrawContext::~DrawContext() = default;

void DrawContext::SetCamera(const Matrix4x4& view, const Matrix4x4& projection, const Vector3& position,
                            const Vector2& target_size, float time) {
  // Ids found once: a camera is set several times a frame, and naming a property allocates.
  static const int view_id = PropertyId("ormo_MatrixV"), projection_id = PropertyId("ormo_MatrixP"),
                   view_projection_id = PropertyId("ormo_MatrixVP"),
                   position_id = PropertyId("_WorldSpaceCameraPos"), screen_id = PropertyId("_ScreenParams"),
                   time_id = PropertyId("_Time");
  camera_.SetMatrix(view_id, view);
  camera_.SetMatrix(projection_id, projection);
  camera_.SetMatrix(view_projection_id, projection * view);
  camera_.SetVector(position_id, Vector4(position, 1));
  // z and w are one plus the size of a pixel as a fraction of the target: 1334 x 750 gives about
  // 1.00075 and 1.00133. The max keeps a target of zero size from dividing by zero.
  camera_.SetVector(screen_id, Vector4(target_size, 1 + 1 / std::max(target_size.x, 1.f),
                                       1 + 1 / std::max(target_size.y, 1.f)));
  camera_.SetVector(time_id, Vector4(time / 20, time, time * 2, time * 3));
}

void DrawContext::Draw(const DrawItem& item) {
  if (!item.mesh || !item.shader) return;
  const int skin_bones = device_.facts().skin_bones;
  // item.bones holds kRowsPerBone rows for each bone, so the limit is scaled to match. An item
  // with more bones than the device takes is drawn with the plain variant.
  const bool skinned =
      !item.bones.empty() && item.mesh->skinned() && item.bones.size() <= size_t(skin_bones) * kRowsPerBone;
  // Asks for the device's limit rather than the item's own count, so one skinned form per keyword
  // set serves every skinned item.
  const ShaderVariant& variant = item.shader->Variant(item.keywords, skinned ? skin_bones : 0);
  per_draw_.SetMatrix(id_model_, item.model);
  per_draw_.SetMatrix(id_model_inverse_, glm::inverse(item.model));
  // Has to come before Apply and the bone values: GpuProgram::Set is given only a location, so it
  // relies on the program in use.
  device_.UseProgram(*variant.program);
  Apply(variant, item);
  if (skinned) {
    GpuProgram::Set(variant.bones, item.bones);
    GpuProgram::Set(variant.bone_influences, float(item.bone_influences));
  }
  device_.SetState(item.state ? *item.state : item.shader->source().state);
  device_.Draw(*item.mesh, item.topology, item.first, item.count);
}

void DrawContext::Apply(const ShaderVariant& variant, const DrawItem& item) {
  // Searched front to back, and the first layer with the property wins: a block overrides the
  // material, and defaults_ answers only when no other layer does. Null layers are skipped.
  const ShaderProperties* layers[] = {item.block, item.material, item.object, &per_draw_,
                                      &camera_,   &passes_,      &globals_,   &defaults_};
  const auto& uniforms = variant.program->uniforms();
  for (size_t i = 0; i < uniforms.size(); ++i) {
    const GpuUniform& uniform = uniforms[i];
    const int id = variant.property_ids[i];
    const ShaderValue* value = nullptr;
    for (const ShaderProperties* layer : layers)
      if (layer && (value = layer->Find(id))) break;
    if (uniform.kind == UniformKind::Sampler) {
      const GpuTexture* texture =
          value && value->kind == ShaderValue::Kind::Texture ? value->texture : nullptr;
      // Every sampler is bound on every draw, so none is left with a texture from the draw before.
      device_.BindTexture(uniform.unit, texture ? texture : white_.get());
      continue;
    }
    if (!value) continue;
    if (uniform.kind == UniformKind::Matrix4)
      GpuProgram::Set(uniform.location, value->matrix);
    else if (value->kind != ShaderValue::Kind::Texture)
      GpuProgram::Set(uniform.location, value->vector, uniform.kind);
  }
}

void DrawContext::Blit(const GpuTexture& source, CompiledShader* shader, const ShaderProperties* material,
                       uint64_t keywords) {
  ShaderProperties input;
  input.SetTexture(id_main_tex_, &source);
  DrawItem item;
  item.mesh = quad_.get();
  item.shader = shader ? shader : blit_.get();
  item.material = material;
  // The block is the first layer searched, so source wins over a _MainTex in the material.
  item.block = &input;
  item.keywords = keywords;
  RenderState state = item.shader->source().state;
  // The quad is drawn whatever depth the target holds, and leaves that depth as it was. The rest
  // of the state still comes from the shader.
  state.depth_test = CompareFunction::Always;
  state.depth_write = false;
  state.cull = CullMode::Off;
  item.state = &state;
  Draw(item);
}

}  // namespace ormo::engine
