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
    type.StaticProperty("Instance", &InputManager::Instance);
    type.Method("ListenKey", &InputManager::ListenKey);
    type.Method("RemoveKey", &InputManager::RemoveKey);
    type.Method("AddListener", &InputManager::AddListener);
    type.Method("AddMouseListener", &InputManager::AddMouseListener);
    type.Method("AddAnyHandle", &InputManager::AddAnyHandle);
    type.Method("AddGUIListener", &InputManager::AddGUIListener);
    type.Method("RemoveGUIListener", &InputManager::RemoveGUIListener);
    type.Method("Init", &InputManager::Init);
    type.Method("NewUpdate", &InputManager::NewUpdate);
    type.Method("Restart", &InputManager::Restart);
    type.Method("Destroy", &InputManager::Destroy);
    type.Field("keys", &InputManager::keys);
  }

 private:
  void Clear();
};

}  // namespace ormo::core
