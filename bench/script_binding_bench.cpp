// A bound method taking three numbers against a bare C function that checks its userdata by metatable.
#include <benchmark/benchmark.h>

#include "bench/allocation_counter.h"
#include "bench/ratios.h"
#include "engine/base/global.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "script/binding/machine.h"

namespace ormo::bench {
namespace {

// Times the same Lua loop over one of two globals, `bound` or `bare`, whose Add3 methods do the
// same sum, so that the difference is the cost of the binding. Each benchmark builds its own
// machine holding both objects, makes one untimed run, then one run per iteration. The ratios at
// the end pair the results with JIT on and off.
class Adder : public engine::Component {
 public:
  double total = 0;
  void Add3(double a, double b, double c) { total += a + b + c; }

  static void Describe(auto& type) {
    type.Named("BenchAdder");
    type.Base(engine::of<engine::Component>);
    type.Method("Add3", &Adder::Add3);
  }
};

const script::BindingList kClasses = script::Classes<Adder>("");

struct Bare {
  double total = 0;
};

// The colon call passes the object as argument 1, so the numbers start at 2; a wrong type raises a
// Lua error.
int BareAdd3(lua_State* L) {
  auto* bare = static_cast<Bare*>(luaL_checkudata(L, 1, "BenchBare"));
  bare->total += luaL_checknumber(L, 2) + luaL_checknumber(L, 3) + luaL_checknumber(L, 4);
  return 0;
}

constexpr int kCallsPerRun = 10000;

void Calls(benchmark::State& state, bool bound, bool jit) {
  script::Machine machine;
  lua_State* L = machine.state();
  auto* bare = static_cast<Bare*>(lua_newuserdata(L, sizeof(Bare)));
  // Lua hands back raw memory, so the object must be constructed for total to start at 0.
  new (bare) Bare;
  luaL_newmetatable(L, "BenchBare");
  lua_newtable(L);
  lua_pushcfunction(L, &BareAdd3);
  lua_setfield(L, -2, "Add3");
  lua_setfield(L, -2, "__index");
  lua_setmetatable(L, -2);
  lua_setglobal(L, "bare");
  machine.Run(jit ? "jit.on()" : "jit.off()");
  machine.Run(R"(
    bound = Engine.SceneObject("adder"):AddComponent(BenchAdder)
    function run(object, n) for i = 1, n do object:Add3(i, 2, 3) end end
  )");
  lua_getglobal(L, "run");
  // Pops the function and keeps it in the registry, sparing each run a lookup by name.
  const int run = luaL_ref(L, LUA_REGISTRYINDEX);
  auto call = [&] {
    lua_rawgeti(L, LUA_REGISTRYINDEX, run);
    lua_getglobal(L, bound ? "bound" : "bare");
    lua_pushinteger(L, kCallsPerRun);
    lua_call(L, 2, 0);
  };
  // Runs before the counts are read, so first-call work stays out of them.
  call();
  const uint64_t before = AllocationCounter::Count();
  const int lua_before = lua_gc(L, LUA_GCCOUNT, 0);
  for (auto _ : state) call();
  state.counters["allocations/call"] = static_cast<double>(AllocationCounter::Count() - before) /
                                       static_cast<double>(state.iterations() * kCallsPerRun);
  // Whole KiB, so small growth can show as 0, and a collection during the runs can make it
  // negative.
  state.counters["lua KiB growth"] = lua_gc(L, LUA_GCCOUNT, 0) - lua_before;
  machine.FullCollect();
  engine::World::Clear();
}

BENCHMARK_CAPTURE(Calls, bare_jit, false, true);
BENCHMARK_CAPTURE(Calls, bound_jit, true, true);
BENCHMARK_CAPTURE(Calls, bare_interpreted, false, false);
BENCHMARK_CAPTURE(Calls, bound_interpreted, true, false);

// The names must match the function and case names captured above.
const bool kJit = AddRatio({"bound method of three numbers against a bare C function, JIT on",
                            "Calls/bound_jit", "Calls/bare_jit", 1.1});
const bool kInterpreted = AddRatio({"bound method of three numbers against a bare C function, JIT off",
                                    "Calls/bound_interpreted", "Calls/bare_interpreted", 1.1});

}  // namespace
}  // namespace ormo::bench
