/*
 * Lends a 3D UI view's ambient, fog and top quality to the scene's settings object while the view
 * shows, and gives the old values back afterwards. Each view saves what it found, so stacked views
 * form a chain. A view that closes out of order passes its saved values to the next one.
 */
#include "render/settings/render_setting_ui3d.h"

#include <algorithm>
#include <vector>

#include "engine/base/global.h"
#include "engine/render/shader_globals.h"
#include "render/settings/render_setting.h"

namespace ormo::render {
namespace {

// Must stay the same text as the keyword UpdateWet sets.
constexpr const char* kKeywordWet = "VELK_WET";

struct Shown {
  std::vector<engine::Handle<RenderSettingUI3D>> views;  // in the order shown
};

Global<Shown> shown;

}  // namespace

RenderSettingUI3D* RenderSettingUI3D::Instance() {
  auto& views = shown->views;
  std::erase_if(views, [](const engine::Handle<RenderSettingUI3D>& v) { return !v; });
  return views.empty() ? nullptr : views.back().get();
}

void RenderSettingUI3D::OnEnable() {
  m_Saved.reset();
  if (RenderSetting* scene = RenderSetting::Instance()) {
    // Copied before the writes below. With scene ambient 1, view A at 2 and view B at 3, A saves 1
    // and B saves 2.
    m_Saved =
        Saved{scene, scene->ambientStrength, scene->ambientColor, scene->fogParams, scene->renderQuality};
    scene->ambientStrength = ambientStrength;
    scene->ambientColor = ambientColor;
    scene->fogParams = fogParams;
    // The view's ambient reaches the shaders at once, not at the scene's next push.
    scene->UpdateAmbientAndShadow();
    scene->UpdateFog();
    scene->UpdateRenderQuality(RenderQuality::PERFECT);
  }
  // Read after UpdateRenderQuality, whose UpdateWet has just set the keyword from the scene.
  m_IsWetEnabled = engine::ShaderGlobals::IsKeywordEnabled(kKeywordWet);
  engine::ShaderGlobals::DisableKeyword(kKeywordWet);
  shown->views.emplace_back(this);
}

void RenderSettingUI3D::OnDisable() {
  auto& views = shown->views;
  std::erase_if(views, [](const engine::Handle<RenderSettingUI3D>& v) { return !v; });
  const auto at = std::find_if(views.begin(), views.end(),
                               [&](const engine::Handle<RenderSettingUI3D>& v) { return v.get() == this; });
  if (at == views.end()) return;
  if (at + 1 != views.end()) {
    // A later view still shows: what this one took is what the scene must get back in the end.
    RenderSettingUI3D* later = (at + 1)->get();
    // In that example, if A closes first, B's saved 2 becomes 1, so closing B returns the scene to
    // 1.
    later->m_Saved = m_Saved;
    later->m_IsWetEnabled = m_IsWetEnabled;
    views.erase(at);
    m_Saved.reset();
    return;
  }
  views.erase(at);
  if (m_Saved) {
    // Restores the object the values came from, not the current Instance(), and skips it if it is
    // gone.
    if (RenderSetting* scene = m_Saved->from.get()) {
      scene->ambientStrength = m_Saved->ambientStrength;
      scene->ambientColor = m_Saved->ambientColor;
      scene->fogParams = m_Saved->fogParams;
      scene->UpdateAmbientAndShadow();
      scene->UpdateFog();
      scene->UpdateRenderQuality(m_Saved->renderQuality);
    }
    m_Saved.reset();
  }
  // Comes last because UpdateRenderQuality above also sets this keyword.
  engine::ShaderGlobals::SetKeyword(kKeywordWet, m_IsWetEnabled);
}

}  // namespace ormo::render
