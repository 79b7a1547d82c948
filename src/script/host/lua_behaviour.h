// LuaBehaviour: a component whose behaviour is a Lua chunk, placed on templates.
//
// When made, it runs its script in a table of its own whose lookups fall back to the globals, with "self" set
// to the component and each injection's name to its scene object, and takes from that table the functions
// `awake` (called at once), `start`, `update` and `ondestroy`, each called without arguments at its moment.
// Errors from the script reach the engine's hook guard, which logs them.
//
// Main thread only.
#pragma once

#include <string>
#include <vector>

#include "engine/assets/asset.h"
#include "engine/assets/text_asset.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"

namespace ormo::script {

class Machine;

struct Injection {
  std::string name;
  engine::Handle<engine::SceneObject> value;

  static void Describe(auto& type) {
    type.Named("Injection");
    type.Saved("name", &Injection::name,
               engine::Says("the global name the object gets in the script's table"));
    type.Saved("value", &Injection::value, engine::Says("the object named"));
  }
};

class LuaBehaviour : public engine::Component {
 public:
  engine::AssetRef<engine::TextAsset> luaScript;
  std::vector<Injection> injections;

  ~LuaBehaviour() override;
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  static void Describe(auto& type) {
    type.Named("LuaBehaviour");
    type.Base(engine::of<engine::Component>);
    type.Saved("luaScript", &LuaBehaviour::luaScript,
               engine::Says("the script that the component runs in a table of its own"));
    type.Saved("injections", &LuaBehaviour::injections,
               engine::Says("objects set as fields of the script's table"));
  }

 private:
  void Call(int ref, const char* what);
  void Release();

  Machine* luaEnv_ = nullptr;
  std::shared_ptr<struct MachineToken> token_;
  int scriptEnv_ = -2;  // LUA_NOREF
  int luaStart_ = -2, luaUpdate_ = -2, luaOnDestroy_ = -2;
};

}  // namespace ormo::script
