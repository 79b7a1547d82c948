// The managers that the app driver owns and the fixed orders in which it creates, drives, restarts and
// destroys them. There is no registry of managers: these lists are the one place that names them all, and
// adding a manager means placing it in each list where it belongs.
//
// Each row reaches its manager through the manager's own class-wide instance, so a pass allocates nothing.
// Main thread only.
#pragma once

#include <span>
#include <string_view>

namespace ormo::app {

struct ManagerRow {
  std::string_view name;
  void (*create)();  // makes the instance, running its Init, unless it exists
  bool (*exists)();
  void (*update)();
  // What a restart and the app's destruction do to it; most run the manager's Restart and Destroy.
  void (*restart)();
  void (*destroy)();
};

struct ManagerTable {
  // Init creates these, in this order, each one's Init running inside.
  static std::span<const ManagerRow* const> Creation();
  // The frame pass.
  static std::span<const ManagerRow* const> Update();
  // A restart: the first list, then, when clearing, the second, then always the third.
  static std::span<const ManagerRow* const> RestartFirst();
  static std::span<const ManagerRow* const> RestartWhenClearing();
  static std::span<const ManagerRow* const> RestartAlways();
  // The app's destruction.
  static std::span<const ManagerRow* const> Destruction();
};

}  // namespace ormo::app
