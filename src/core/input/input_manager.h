// Turns the engine's polled input into three script callbacks: presses of the keys the scripts watch, press
// (0) and release (2) of the primary pointer, and a call for every frame in which anything is held. There is
// one listener of each kind; registering replaces it. Main thread only.
#pragma once

#include <vector>

#include "core/manager.h"
#include "engine/base/callback.h"
#include "engine/describe/class_info.h"
#include "engine/device/input.h"

namespace ormo::core {

class InputManager : public BaseManager<InputManager> {
 public:
  using KeyListener = engine::Callback<void(engine::KeyCode key, int state)>;
  using MouseListener = engine::Callback<void(int state)>;
  using AnyHandle = engine::Callback<void()>;

  static constexpr int kPressed = 0;
  static constexpr int kReleased = 2;

  void Init() override { keys.clear(); }
  // The frame's poll: keys, then the pointer, then what is held.
  void NewUpdate() override;
  // Forgets the keys and the three listeners; the GUI listener stays.
  void Restart() override { Clear(); }
  void Destroy() override { Clear(); }

  void ListenKey(engine::KeyCode keyCode);
  void RemoveKey(engine::KeyCode keyCode);
  void AddListener(KeyListener callback) { listener = std::move(callback); }
  void AddMouseListener(MouseListener callback) { mouseListener = std::move(callback); }
  void AddAnyHandle(AnyHandle callback) { anyHandle = std::move(callback); }
  // Stored for the scripts, which clear it again; the client never calls it.
  void AddGUIListener(KeyListener callback) { GUIListener = std::move(callback); }
  void RemoveGUIListener() { GUIListener = nullptr; }

  std::vector<engine::KeyCode> keys;
  KeyListener listener;
  MouseListener mouseListener;
  AnyHandle anyHandle;
  KeyListener GUIListener;

  static void Describe(auto& type) {
    type.Named("InputManager");
    type.StaticProperty("Instance", &InputManager::Instance,
                        engine::Says("the one manager, made on first use"));
    type.Method("ListenKey", &InputManager::ListenKey,
                engine::Says("keyCode", "adds a key to those polled each frame (once)"));
    type.Method("RemoveKey", &InputManager::RemoveKey, engine::Says("keyCode", "stops polling that key"));
    type.Method("AddListener", &InputManager::AddListener,
                engine::Says("callback",
                             "sets the one key handler: callback(keyCode, 0) when a listened key goes down"));
    type.Method("AddMouseListener", &InputManager::AddMouseListener,
                engine::Says("callback",
                             "sets the one pointer handler: callback(0) when the primary pointer goes down, "
                             "callback(2) when the mouse button goes up"));
    type.Method(
        "AddAnyHandle", &InputManager::AddAnyHandle,
        engine::Says("callback",
                     "sets the handler called in every frame in which a key, button or touch is held"));
    type.Method(
        "AddGUIListener", &InputManager::AddGUIListener,
        engine::Says("callback", "stores a GUI key handler for the scripts; the client never calls it"));
    type.Method("RemoveGUIListener", &InputManager::RemoveGUIListener,
                engine::Says("", "clears the GUI key handler"));
    type.Method("Init", &InputManager::Init, engine::Says("", "runs once when the manager is made"));
    type.Method("NewUpdate", &InputManager::NewUpdate,
                engine::Says("", "the frame poll: listened keys, then the pointer, then what is held"));
    type.Method("Restart", &InputManager::Restart,
                engine::Says("", "forgets the listened keys and the three handlers; the GUI handler stays"));
    type.Method("Destroy", &InputManager::Destroy,
                engine::Says("", "forgets the listened keys and the three handlers"));
    type.Field("keys", &InputManager::keys, engine::Says("the key codes polled each frame"));
  }

 private:
  void Clear();
};

}  // namespace ormo::core
