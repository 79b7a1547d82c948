// Machine: one Lua state with every bound class installed.
//
// The script host makes a machine at start and replaces it at each restart. Callbacks that hold functions of
// a replaced machine turn inert; their references are released on the main thread. Objects keep one userdata
// each for the life of the machine. Scripts are touched on the main thread only; the one exception is the
// collector step, which the script host runs on its own thread while the main thread waits. Finalisers of
// our userdata only queue what they free, and bound members refuse that thread (script_thread.h).
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/base/error.h"
#include "script/binding/class_binder.h"
#include "script/binding/doc_builder.h"

namespace ormo::script {

// A script failure: the message with its traceback.
class ScriptError : public Error {
 public:
  explicit ScriptError(std::string message) : Error("{}", message) {}
};

// A list of classes that scripts see, under a table (`Engine`) or as globals. The lists register themselves
// while the process starts; making them also registers the classes by name for content.
class BindingList {
 public:
  using Make = std::unique_ptr<ClassBinding> (*)();
  using Document = ClassDoc (*)();
  BindingList(const char* table, std::vector<Make> classes, std::vector<Document> documents);
  const char* table() const { return table_; }
  const std::vector<Make>& classes() const { return classes_; }
  // The reference of each class for script writers, in the same order.
  const std::vector<Document>& documents() const { return documents_; }
  static const std::vector<const BindingList*>& all();
  // Whether scripts see a class of that name ("Engine.SceneObject", or the plain name) with an instance
  // method or static of that name, its own or a base's.
  static bool HasMember(std::string_view class_name, std::string_view member);

 private:
  const char* table_;
  std::vector<Make> classes_;
  std::vector<Document> documents_;
};

template <class... T>
BindingList Classes(const char* table) {
  (engine::ClassInfo::Register(engine::ClassOf<T>()), ...);
  return BindingList(table, {&BindingOf<T>...}, {&DocumentationOf<T>...});
}

class Machine {
 public:
  // Reads a module by the name given to `require`; nothing when there is no such module.
  using ModuleReader = std::function<std::optional<std::string>(std::string& name)>;

  Machine();
  ~Machine();
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  lua_State* state() const { return L_; }
  static Machine* Of(lua_State* L);

  void SetModuleReader(ModuleReader reader);
  // Runs `text` under `chunk_name` and answers its results as Lua values left on the stack: their count.
  // A failure throws ScriptError with the traceback.
  int DoString(std::string_view text, const char* chunk_name = "chunk");
  // Runs `text` and drops its results.
  void Run(std::string_view text, const char* chunk_name = "chunk");

  // The periodic housekeeping: releases the references that other threads dropped, and what finalisers
  // freed. Main thread.
  void Tick();
  // Releases what finalisers of every machine freed: shared objects, copied values, callbacks, counted
  // assets. Main thread; the script host calls it every frame.
  static void ReleaseFinalised();
  // An incremental collection step: the work the machine's own collector does while `kilobytes` are
  // allocated; answers whether a cycle ended, which ends the step. The collector thread may run it while the
  // main thread waits. A finaliser's error comes out as ScriptError, and the collection goes on at the next
  // step.
  bool CollectStep(int kilobytes);
  void StopCollector();
  void RestartCollector();
  // A full collection; a finaliser's error comes out as ScriptError.
  void FullCollect();
  // Memory in use, in kilobytes.
  double MemoryKilobytes() const;

  const std::shared_ptr<MachineToken>& token() const { return token_; }
  // For the module loader.
  std::optional<std::string> ReadModule(std::string& name);

  // Makes the instances' metatable of a bound class that has none yet, and of its bases: true when it made
  // one. Called when the first instance of the class is pushed.
  bool InstallInstances(const engine::ClassInfo& type);

 private:
  void InstallClass(const ClassBinding& binding, const char* table);

  lua_State* L_;
  std::shared_ptr<MachineToken> token_;
  std::vector<std::unique_ptr<ClassBinding>> bindings_;
  // The bound classes whose instances' metatable waits for their first instance, and the bindings that add
  // members to other classes.
  std::unordered_map<const engine::ClassInfo*, const ClassBinding*> awaiting_;
  std::vector<const ClassBinding*> extending_;
  ModuleReader reader_;
};

}  // namespace ormo::script
