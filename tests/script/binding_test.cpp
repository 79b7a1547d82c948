/*
 * Drives the Lua binding from both sides: small C++ components and records are described to it,
 * Lua chunks use them by name, and the checks read the outcome in Lua and in C++. A static
 * Describe lists what scripts may reach of a type, and kTestClasses gathers the types for the
 * binding. Chunks run in the fixture's `machine`, and globals set by one chunk are still there for
 * the next. Scene objects are found by name from either side, which is how a component made in C++
 * reaches a script and the reverse.
 */
#include <gmock/gmock.h>

#include "engine/base/global.h"
#include "engine/base/log.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "script/binding/machine.h"
#include "tests/support/lua_test.h"

namespace ormo::script {
namespace {

using ::testing::HasSubstr;

// The members differ in signature rather than purpose: an out-parameter, a default, an overload, a
// callback, a map and a list each take their own path through the binding. Scripts below rely on
// the starting values, such as 90 for speed.
class Spinner : public engine::Component {
 public:
  float speed = 90;
  int turns = 0;
  engine::Callback<void(int)> on_turn;

  void Stop() { speed = 0; }
  // Three numbers let an error name the one at fault: Add3(1, 'x', 3) has to complain about
  // argument #2, so self is not counted.
  float Add3(float a, float b, float c) const { return a + b + c; }
  // Lua passes no argument for `value`; it comes back as a second result, so TryParse("42")
  // answers true and 42.
  bool TryParse(const std::string& text, int& value) const {
    try {
      // std::stoi throws both on text without a leading number and on a number past the range of
      // int; catching everything turns either into false and leaves `value` untouched.
      value = std::stoi(text);
      return true;
    } catch (...) {
      return false;
    }
  }
  std::string Greet(std::string name, std::string greeting) const { return greeting + ", " + name; }
  std::string Pick(int number) const { return "number " + std::to_string(number); }
  std::string PickText(std::string text) const { return "text " + text; }
  // Counting up before the call makes the first handler see 1. No member is touched after the
  // call, which matters because a handler may destroy this spinner while it runs.
  void Turn() { on_turn(++turns); }
  // Returns its argument as it came, so a changed number shows the binding's own conversion from a
  // Lua number to int: 1e300 becomes 2147483647, -1e300 becomes -2147483648 and 0/0 becomes 0.
  int Narrow(int value) const { return value; }
  // A std::map iterates in key order, so the answer does not depend on the order in which Lua
  // walks the table: {b = 2, a = 1} gives "a=1" and then "b=2".
  std::vector<std::string> Split(std::map<std::string, int> counts) const {
    std::vector<std::string> out;
    for (const auto& [key, count] : counts) out.push_back(key + "=" + std::to_string(count));
    return out;
  }

  static void Describe(auto& type) {
    type.Named("Spinner");
    // Brings in the component's own members, so that scripts can read enabled, sceneObject and
    // transform on a spinner without their being listed here.
    type.Base(engine::of<engine::Component>);
    type.Saved("speed", &Spinner::speed);
    type.Field("turns", &Spinner::turns);
    type.Field("onTurn", &Spinner::on_turn);
    type.Method("Stop", &Spinner::Stop);
    type.Method("Add3", &Spinner::Add3);
    type.Method("TryParse", &Spinner::TryParse);
    // The default fills the last parameter when a script leaves it out: Greet("you") gives "hello,
    // you", while Greet("you", "hi") gives "hi, you".
    type.Method("Greet", &Spinner::Greet, engine::Defaults(std::string("hello")));
    // Two methods under one name become forms picked by argument type: Pick(3) reaches the int
    // form and Pick("x") the text form. A table fits neither and is refused with the types that
    // were passed.
    type.Method("Pick", &Spinner::Pick);
    type.Method("Pick", &Spinner::PickText);
    type.Method("Turn", &Spinner::Turn);
    type.Method("Narrow", &Spinner::Narrow);
    type.Method("Split", &Spinner::Split);
  }
};

// A copyable record that a component hands out by shared pointer, as the UI's events are.
struct Tally {
  double count = 0;
  void Add(double n) { count += n; }
  double Count() const { return count; }
  // Answering a shared pointer lets a script's userdata and a Counter hold the same record, so a
  // Tally made in Lua can outlive the variable it was made for.
  static std::shared_ptr<Tally> Make() { return std::make_shared<Tally>(); }

  static void Describe(auto& type) {
    type.Named("Tally");
    type.Constructor(&Tally::Make);
    type.Method("Add", &Tally::Add);
    type.Method("Count", &Tally::Count);
  }
};

// A record copied into its userdata, with a destructor to run when the userdata goes.
struct Caption {
  std::string text = std::string(64, 'c');  // past the short-string buffer, so that a second free shows
  const std::string& Text() const { return text; }
  static Caption Make() { return {}; }

  static void Describe(auto& type) {
    type.Named("Caption");
    type.Constructor(&Caption::Make);
    type.Field("text", &Caption::text);
    type.Method("Text", &Caption::Text);
  }
};

class Counter : public engine::Component {
 public:
  // Hands out the pointer itself rather than a copy of the record, so counter.tally:Add(2)
  // followed by Add(3) leaves 5 in the tally the component holds.
  const std::shared_ptr<Tally>& tally() const { return tally_; }
  void SetTally(std::shared_ptr<Tally> tally) { tally_ = std::move(tally); }
  // Takes the record by value where scripts hold it by shared pointer, so the binding has to copy
  // it out of the pointer for this call.
  static double Peek(Tally tally) { return tally.count; }
  // Dereferences straight away. The tests expect a nil argument to be refused by the binding with
  // "Tally expected, got nil", before this body is entered.
  static double Read(const std::shared_ptr<Tally>& tally) { return tally->count; }
  Caption& caption() { return caption_; }

  static void Describe(auto& type) {
    type.Named("Counter");
    type.Base(engine::of<engine::Component>);
    type.Property("tally", &Counter::tally, &Counter::SetTally);
    // With a getter alone the property cannot be assigned as a whole, yet the getter answers a
    // mutable reference, so caption.text can still be written through it.
    type.Property("caption", &Counter::caption);
    type.Static("Peek", &Counter::Peek);
    type.Static("Read", &Counter::Read);
  }

 private:
  // Starts with a record of its own, so a script can call counter.tally:Add before anything has
  // been assigned.
  std::shared_ptr<Tally> tally_ = Tally::Make();
  Caption caption_;
};

// A class built on Spinner, and members that a class of their own adds to Spinner and all built on it.
class FastSpinner : public Spinner {
 public:
  static void Describe(auto& type) {
    type.Named("FastSpinner");
    // With no members listed here, whatever a script finds on a FastSpinner comes through this
    // base, or from the member that SpinnerTools adds to Spinner.
    type.Base(engine::of<Spinner>);
  }
};

struct SpinnerTools {
  // The first parameter takes the place of self, so a script writes spinner:Doubled(); at the
  // starting speed of 90 the answer is 180.
  static float Doubled(Spinner* spinner) { return spinner->speed * 2; }
  static void Describe(auto& type) {
    type.Named("SpinnerTools");
    type.Extension(engine::of<Spinner>, "Doubled", &SpinnerTools::Doubled);
  }
};

// Nothing below passes this list on. Being a namespace-scope constant it is built before the tests
// run, and scripts then find the classes as plain globals such as Spinner and Tally.
const BindingList kTestClasses = Classes<Spinner, Tally, Caption, Counter, FastSpinner, SpinnerTools>("");

// `machine` and Fails come from test::LuaTest. Lua globals last as long as the machine does, so a
// test can set up in one chunk and fail in a later one.
class BindingTest : public test::LuaTest {
 protected:
  // Runs `text` and answers the error it raised, or "" when it ran.
};

TEST_F(BindingTest, OneDescriptionGivesFieldsMethodsAndIdentity) {
  EXPECT_EQ(Fails(R"(
    local object = Engine.SceneObject("hero")
    local spinner = object:AddComponent(Spinner)
    assert(spinner.speed == 90)
    spinner.speed = 12
    assert(spinner.speed == 12)
    spinner:Stop()
    assert(spinner.speed == 0)
    assert(object:GetComponent(Spinner) == spinner and rawequal(object:GetComponent("Spinner"), spinner))
    assert(spinner.sceneObject == object and spinner.transform == object.transform)
    assert(spinner.enabled == true)
    assert(spinner:Add3(1, 2, 3) == 6)
    local ok, value = spinner:TryParse("42")
    assert(ok == true and value == 42)
    assert(spinner:Greet("you") == "hello, you" and spinner:Greet("you", "hi") == "hi, you")
    assert(spinner:Pick(3) == "number 3" and spinner:Pick("x") == "text x")
    assert(spinner:Narrow(1e300) == 2147483647 and spinner:Narrow(0/0) == 0 and spinner:Narrow(-1e300) == -2147483648)
    local parts = spinner:Split({b = 2, a = 1})
    assert(#parts == 2 and parts[1] == "a=1")
    object.transform.position = Engine.Vector3(1, 2, 3)
    assert(object.transform.position == Engine.Vector3(1, 2, 3))
    assert(object.transform.position.y == 2)
  )"),
            "");
}

// Instances' metatables are made when a class's first instance is pushed: a class first met through an
// instance of a class built on it still gives that instance its own, inherited and added members.
TEST_F(BindingTest, AClassFirstMetThroughADerivedInstanceGivesItEveryMember) {
  // The order of the chunk is the test: `fast` has to be pushed before any plain Spinner. `plain`
  // follows to show that the base class still gets its own full set: speed 5 doubles to 10.
  EXPECT_EQ(Fails(R"(
    local fast = Engine.SceneObject("fast"):AddComponent(FastSpinner)
    assert(fast:Add3(1, 2, 3) == 6 and fast.speed == 90 and fast.enabled == true)
    assert(fast:Doubled() == 180)
    local plain = Engine.SceneObject("plain"):AddComponent(Spinner)
    plain.speed = 5
    assert(plain:Doubled() == 10 and plain.sceneObject.name == "plain")
    assert(Engine.SceneObject("bare"):GetComponent(Spinner) == nil)
  )"),
            "");
}

TEST_F(BindingTest, ARecordHeldBySharedPointerIsTheSelfOfItsMembers) {
  auto* counter = engine::SceneObject::Create("counter")->AddComponent<Counter>();
  EXPECT_EQ(Fails(R"(
    local counter = Engine.SceneObject.Find("counter"):GetComponent(Counter)
    counter.tally:Add(2)
    counter.tally:Add(3)
    assert(counter.tally:Count() == 5 and Counter.Peek(counter.tally) == 5)
    local fresh = Tally()
    fresh:Add(1)
    counter.tally = fresh
    assert(counter.tally:Count() == 1)
  )"),
            "");
  // The count seen from C++ is 1 and not 5, so the assignment in the script replaced the
  // component's pointer with `fresh` instead of changing the old tally.
  EXPECT_EQ(counter->tally()->count, 1);
}

// A record that lives inside an object is handed out in place, one userdata for it, for as long as the object
// lives; after that it is refused like the object.
TEST_F(BindingTest, ARecordInsideAnObjectIsReadAndWrittenInPlaceWhileTheObjectLives) {
  auto* counter = engine::SceneObject::Create("counter")->AddComponent<Counter>();
  // `counter` and `caption` are globals on purpose, because the chunk that destroys the object
  // below still needs both.
  EXPECT_EQ(Fails(R"(
    counter = Engine.SceneObject.Find("counter"):GetComponent(Counter)
    caption = counter.caption
    caption.text = "live"
    assert(rawequal(counter.caption, caption) and counter.caption:Text() == "live")
  )"),
            "");
  // Read before the next chunk, which destroys the object and leaves the C++ pointer `counter`
  // dangling.
  EXPECT_EQ(counter->caption().text, "live");
  EXPECT_THAT(Fails("Engine.Object.DestroyImmediate(counter.sceneObject) return caption.text"),
              HasSubstr("Caption.text: the Caption belongs to an object that has been destroyed"));
}

TEST_F(BindingTest, WrongArgumentsNameTheMemberAndWhatItExpected) {
  // The cases share this one spinner and the last of them destroys it, so a new case that needs it
  // alive belongs above that one.
  machine->Run(R"(spinner = Engine.SceneObject("a"):AddComponent(Spinner))");
  const struct {
    const char* script;
    const char* message;
  } cases[] = {
      {"spinner:Add3(1, 'x', 3)", "bad argument #2 to 'Spinner.Add3' (number expected, got string)"},
      {"spinner:Add3(1)", "bad argument #2 to 'Spinner.Add3' (number expected, got no value)"},
      {"spinner.Add3(nil, 1, 2, 3)", "calling 'Spinner.Add3' on bad self (Spinner expected, got nil)"},
      {"spinner.Add3(Engine.SceneObject('b'), 1, 2, 3)", "on bad self (Spinner expected, got SceneObject)"},
      {"spinner:Pick({})", "Spinner.Pick: no form of it takes (table)"},
      {"spinner.speed = 'fast'", "bad value for 'Spinner.speed' (number expected, got string)"},
      {"spinner.nothing = 1", "Spinner has no settable member 'nothing'"},
      {"Engine.SceneObject('c'):AddComponent(nil)",
       "SceneObject.AddComponent: argument #1 is nil where a class or string was expected"},
      {"Engine.SceneObject('c'):AddComponent(Spinnr)",
       "SceneObject.AddComponent: argument #1 is nil where a class or string was expected: there is no "
       "global "
       "'Spinnr'"},
      {"Counter.Read(Tallly)",
       "bad argument #1 to 'Counter.Read' (Tally expected, got nil: there is no global 'Tallly')"},
      {"Spinnr.Stop()", "attempt to index global 'Spinnr' (a nil value)"},
      {"Engine.Vector3('a', 0, 0)", "bad argument #1 to 'Vector3()' (number expected, got string)"},
      {"Engine.Vector3(0, 0, {})", "bad argument #3 to 'Vector3()'"},
      {"Engine.SceneObject('c'):AddComponent(Engine.BoxColider)",
       "Engine has no class or member 'BoxColider'"},
      {"Counter.Read(nil)", "bad argument #1 to 'Counter.Read' (Tally expected, got nil)"},
      {"spinner.sceneObject = 1", "Spinner.sceneObject is read-only"},
      {"ConfigManager.DesignWidth = 5", "ConfigManager.DesignWidth is read-only"},
      {"Engine.Object.DestroyImmediate(spinner); spinner:Stop()", "the Spinner has been destroyed"},
  };
  for (const auto& c : cases) EXPECT_THAT(Fails(c.script), HasSubstr(c.message)) << c.script;
  // A refused write leaves the member as it was, for this machine and the next.
  EXPECT_EQ(Fails("assert(ConfigManager.DesignWidth ~= 5 and rawget(ConfigManager, 'DesignWidth') == nil)"),
            "");
}

// Errors name the script's own line, also when a getter called from the binding's index closure raises.
TEST_F(BindingTest, ErrorsPointAtTheCallersLine) {
  // The Lua variable keeps its userdata after the component is gone, so touching a member raises
  // an error at a line the cases can predict.
  machine->Run(R"(spinner = Engine.SceneObject("a"):AddComponent(Spinner)
                  Engine.Object.DestroyImmediate(spinner))");
  const struct {
    const char* script;
    const char* place;
  } cases[] = {
      {"local x = 1\nlocal speed = spinner.speed",
       "[string \"chunk\"]:2: Spinner.speed: the Spinner has been"},
      {"\n\nspinner:Stop()", "[string \"chunk\"]:3: Spinner.Stop"},
      {"\nspinner.speed = 3", "[string \"chunk\"]:2: Spinner.speed"},
      {"Engine.Vector3(1, 2, 3).w = 1", "[string \"chunk\"]:1: Vector3 has no settable member 'w'"},
      {"\nlocal ok, message = pcall(spinner.Stop, spinner)\nerror(message, 0)",
       "[string \"chunk\"]:2: Spinner.Stop"},
      {"\nlocal x = Engine.Vectr3", "[string \"chunk\"]:2: Engine has no class or member 'Vectr3'"},
  };
  for (const auto& c : cases) {
    const std::string message = Fails(c.script);
    EXPECT_THAT(message, HasSubstr(c.place)) << c.script;
    // A message starting with "binding:" would place the error in the binding's own chunk instead
    // of the script's.
    EXPECT_THAT(message, ::testing::Not(::testing::StartsWith("binding:"))) << c.script;
  }
}

// One thing is one userdata, whichever member hands it out: managers, shared records, objects.
TEST_F(BindingTest, OneThingIsOneUserdata) {
  engine::SceneObject::Create("counter")->AddComponent<Counter>();
  // Table lookup in Lua compares userdata by identity and ignores __eq, so `keyed` finds its entry
  // again only if Instance hands out the very same userdata both times.
  EXPECT_EQ(Fails(R"(
    assert(rawequal(TimerManager.Instance, TimerManager.Instance))
    local keyed = {[TimerManager.Instance] = "timers"}
    assert(keyed[TimerManager.Instance] == "timers")
    local counter = Engine.SceneObject.Find("counter"):GetComponent(Counter)
    assert(rawequal(counter.tally, counter.tally))
    assert(rawequal(ConfigManager.gameConfig, ConfigManager.gameConfig))
  )"),
            "");
}

// Scripts see a class name for a metatable; a finaliser called by hand runs once, and the proxy is then dead.
TEST_F(BindingTest, AProxyFinalisedByHandIsDeadAndFreedOnce) {
  // debug.getmetatable gets past the class name that plain getmetatable answers and so reaches
  // __gc. Each record is finalised twice by hand, and collectgarbage at the end gives the
  // collector its turn on the same userdata.
  EXPECT_EQ(Fails(R"(
    local tally = Tally()
    assert(getmetatable(tally) == "Tally" and getmetatable(Tally) == "Tally")
    assert(not pcall(setmetatable, Tally, {}))
    local gc = debug.getmetatable(tally).__gc
    gc(tally)
    gc(tally)
    local ok, message = pcall(tally.Count, tally)
    assert(not ok and message:find("the Tally has been destroyed"), message)
    assert(tostring(tally) == "destroyed Tally")
    local caption = Caption()
    assert(#caption:Text() == 64)
    gc(caption)
    gc(caption)
    assert(not pcall(caption.Text, caption))
    local object = Engine.SceneObject("kept")
    gc(object)
    assert(not pcall(function() return object.name end))
    assert(Engine.SceneObject.Find("kept").name == "kept")  -- the object itself lives on, with a new userdata
    collectgarbage()
  )"),
            "");
}

// A member that answers a live record or list hands out the thing itself: writes go through.
TEST_F(BindingTest, LiveRecordsAndListsAreWrittenInPlace) {
  // FindChildNode finds the object named "Root" under id 1 because the C++ side reads the entry
  // the script has just changed. Assigning a whole new list refills the same one, so `names` then
  // has one entry instead of 16.
  EXPECT_EQ(Fails(R"(
    ConfigManager.gameConfig.frameRate = 99
    assert(ConfigManager.gameConfig.frameRate == 99)
    local names = CommonTool.NODE_ID_TO_NODE_NAME
    assert(#names == 16 and names[16] == "sfx" and names[17] == nil)
    names[1] = "Root"
    local parent = Engine.SceneObject("parent")
    local root = Engine.SceneObject("Root")
    root.transform:SetParent(parent.transform)
    assert(CommonTool.FindChildNode(parent.transform, 1) == root.transform)
    local seen = {}
    for i, name in ipairs(names) do seen[i] = name end
    assert(#seen == 16 and seen[1] == "Root")
    assert(not pcall(function() names[40] = "x" end))
    CommonTool.NODE_ID_TO_NODE_NAME = {"Only"}
    assert(#names == 1 and names[1] == "Only")
  )"),
            "");
}

TEST_F(BindingTest, ErrorsCarryTheTracebackFromCoroutinesAndDeepStacks) {
  // The `+ 1` after the recursive call keeps it from being a tail call, so all the frames of
  // deep(200) are still on the coroutine's stack when the error is raised.
  EXPECT_THAT(Fails(R"(
    local function deep(n) if n == 0 then error("bottom") end return deep(n - 1) + 1 end
    local co = coroutine.wrap(function() deep(200) end)
    co()
  )"),
              AllOf(HasSubstr("bottom"), HasSubstr("stack traceback"), HasSubstr("deep")));
  EXPECT_THAT(Fails("local co = coroutine.create(function() error('inside') end)\n"
                    "local ok, message = coroutine.resume(co)\n"
                    "error(message, 0)"),
              AllOf(HasSubstr("inside"), HasSubstr("stack traceback")));
}

TEST_F(BindingTest, CallbacksSurviveTheirOwnerAndTurnInertWithTheirMachine) {
  // The handler records its number before it destroys the object, so `seen` holds the 1 whatever
  // becomes of the statements after that.
  machine->Run(R"(
    object = Engine.SceneObject("a")
    spinner = object:AddComponent(Spinner)
    seen = {}
    spinner.onTurn = function(n)
      seen[#seen + 1] = n
      Engine.Object.DestroyImmediate(object)  -- destroys the callback's owner while it runs
      spinner.onTurn = function() error("replaced") end
    end
    spinner:Turn()
    assert(#seen == 1 and seen[1] == 1)
  )");
  // A function of a finished coroutine still works as a callback.
  machine->Run(R"(
    other = Engine.SceneObject("b"):AddComponent(Spinner)
    local co = coroutine.create(function() other.onTurn = function(n) turned = n end end)
    coroutine.resume(co)
    other:Turn()
    assert(turned == 1)
  )");
  auto* other = engine::SceneObject::Find("b")->GetComponent<Spinner>();
  // A copy held in C++ stands apart from the component, so it can be tried after the Lua function
  // behind it has gone.
  engine::Callback<void(int)> kept = other->on_turn;
  ASSERT_TRUE(static_cast<bool>(kept));
  // The new machine is built before the assignment destroys the old one, so for a moment both are
  // alive.
  machine = std::make_unique<Machine>();  // the old machine is gone
  EXPECT_FALSE(static_cast<bool>(kept));
  kept(5);  // inert: nothing runs, nothing crashes
}

TEST_F(BindingTest, CallbacksCompareEqualForTheSameFunction) {
  machine->Run(R"(
    spinner = Engine.SceneObject("a"):AddComponent(Spinner)
    handler = function() end
    spinner.onTurn = handler
  )");
  auto* spinner = engine::SceneObject::Find("a")->GetComponent<Spinner>();
  // Copied because the next chunk overwrites the member; a reference would compare the callback
  // with itself.
  engine::Callback<void(int)> first = spinner->on_turn;
  machine->Run("spinner.onTurn = handler");
  EXPECT_TRUE(first == spinner->on_turn);
  machine->Run("spinner.onTurn = function() end");
  EXPECT_FALSE(first == spinner->on_turn);
}

// Each machine has members of its own, and a member's C function may find it through a slot shared with
// other machines: every machine alive, however many, and whichever came and went before it, reaches its own.
TEST_F(BindingTest, MembersAnswerInEveryMachineAliveAtOnce) {
  constexpr int kMachines = 9;  // more than the slots of any one member
  std::vector<std::unique_ptr<Machine>> machines;
  for (int i = 0; i < kMachines; ++i) machines.push_back(std::make_unique<Machine>());
  machines[1].reset();  // given back while others hold theirs, then taken by a new machine
  machines[4].reset();
  machines[1] = std::make_unique<Machine>();
  // Eight machines are left after this, one of them made late, and the replacement for the
  // fixture's machine brings the number back to nine.
  machines.erase(machines.begin() + 4);
  machine.reset();  // the fixture's first machine goes too
  machine = std::make_unique<Machine>();
  // Leaves `machine` empty, so the rest of the test works through `machines` alone.
  machines.push_back(std::move(machine));
  for (size_t i = 0; i < machines.size(); ++i) {
    const std::string name = "spinner" + std::to_string(i);
    const int top = lua_gettop(machines[i]->state());
    // For i = 3 the chunk sets speed to 3 and checks that 1 + 2 + 3 equals 3 + 3, so values differ
    // from machine to machine. The text passes through fmt::format, where a literal Lua brace
    // would have to be doubled.
    machines[i]->DoString(fmt::format(R"(
      local spinner = Engine.SceneObject("{}"):AddComponent(Spinner)
      spinner.speed = {}
      assert(spinner:Add3(1, 2, {}) == 3 + {})
      assert(spinner:Pick(1) == "number 1" and spinner.enabled and Tally():Count() == 0)
      local ok, message = pcall(spinner.Add3, spinner, "x")
      assert(not ok)
      return spinner.speed, spinner.sceneObject.name, message
    )",
                                      name, i, i, i));
    lua_State* L = machines[i]->state();
    // The chunk's three results lie on top of the stack in order: speed at -3, name at -2, message
    // at -1. They are read before lua_settop drops them, since a string from lua_tostring is good
    // only while its value is on the stack.
    EXPECT_EQ(lua_tonumber(L, -3), static_cast<double>(i));
    EXPECT_EQ(std::string(lua_tostring(L, -2)), name);
    EXPECT_THAT(lua_tostring(L, -1), HasSubstr("bad argument #1 to 'Spinner.Add3'"));
    lua_settop(L, top);
  }
}

}  // namespace
}  // namespace ormo::script
