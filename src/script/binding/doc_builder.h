// DocClass<T>: a reading of a class's description that writes the class's reference for script writers: its
// members as scripts call them, with the types they take and give.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/assets/asset.h"
#include "engine/base/callback.h"
#include "engine/describe/class_info.h"
#include "engine/object/handle.h"
#include "script/binding/invoke.h"

namespace ormo::script {

// A name that scripts reach on a class or on one of its objects, for tools that check scripts.
struct MemberName {
  std::string name;
  // ClassNamed has already filtered this, so a number, string, table or function leaves it empty,
  // and an optional object such as "Body?" is stored as "Body".
  std::string type;  // the class whose members it holds, when it holds an object or is a nested class
  bool writable = false;
  std::vector<std::string> values;  // an enumeration's
};

// DocClass fills this in the order the description makes its calls. One call usually adds to
// several lists: a markdown line, a name for tools and an entry in described or undescribed.
struct ClassDoc {
  std::string name;
  std::string base;
  std::string table;                // "Engine", or empty for globals
  std::vector<std::string> lines;   // one member each, as markdown
  std::vector<MemberName> statics;  // on the class: `Class.Name`
  std::vector<MemberName> members;  // on its objects: `object:Name(...)`, `object.name`
  std::vector<std::pair<std::string, std::string>> extensions;  // a class, and a method added to it
  // Bare names without their class. A member described twice is entered twice, and a constructor
  // is entered as "()".
  std::vector<std::string> described, undescribed;  // members whose lines say what they do, or not
  std::vector<std::string> faults;                  // mistakes of the description itself
};

// Turns a C++ type into the type name shown to script writers. The order of the tests matters:
// bool is also arithmetic and const char* is also a pointer, so both must be caught before those
// wider tests. Enumerations read as "number".
template <class T>
struct LuaTypeName {
  static std::string Get() {
    using P = Plain<T>;
    if constexpr (std::is_same_v<P, bool>)
      return "boolean";
    else if constexpr (std::is_arithmetic_v<P> || std::is_enum_v<P>)
      return "number";
    else if constexpr (std::is_same_v<P, std::string> || std::is_same_v<P, std::string_view> ||
                       std::is_same_v<P, const char*> || std::is_same_v<P, std::vector<uint8_t>>)
      return "string";
    else if constexpr (std::is_same_v<P, engine::ClassInfo>)
      return "class";
    else if constexpr (std::is_same_v<P, engine::MessageValue>)
      return "any";
    else if constexpr (std::is_pointer_v<P>)
      return LuaTypeName<std::remove_pointer_t<P>>::Get() + "?";
    else if constexpr (requires { typename P::element_type; })  // shared pointers
      return LuaTypeName<typename P::element_type>::Get();
    else if constexpr (DescribedObject<P> || DescribedRecord<P>)
      return engine::ClassOf<P>().name();
    else
      return Fallback();
  }
  // Reached by a type that no test above recognizes, so an unknown type still compiles and shows
  // up in the reference as "value".
  static std::string Fallback() { return "value"; }
};
template <class T>
struct LuaTypeName<engine::Handle<T>> {
  // Goes through the pointer form so that a handle is marked as possibly nil: a handle to a class
  // named Body gives "Body?".
  static std::string Get() { return LuaTypeName<T*>::Get(); }
};
template <class T>
struct LuaTypeName<engine::AssetRef<T>> {
  static std::string Get() { return LuaTypeName<T*>::Get(); }
};
template <class T>
struct LuaTypeName<std::optional<T>> {
  static std::string Get() { return LuaTypeName<T>::Get() + "?"; }
};
template <class T, class A>
struct LuaTypeName<std::vector<T, A>> {
  static std::string Get() {
    // A bare vector matches this specialization and never reaches the primary template, so the
    // rule that bytes are a string has to be repeated here. Any other element type gives a list,
    // such as "{number}".
    if constexpr (std::is_same_v<T, uint8_t>)
      return "string";
    else
      return "{" + LuaTypeName<T>::Get() + "}";
  }
};
template <class K, class V, class C, class A>
struct LuaTypeName<std::map<K, V, C, A>> {
  // Written as a Lua table type with its key: a map from std::string to int gives
  // "{[string]=number}".
  static std::string Get() { return "{[" + LuaTypeName<K>::Get() + "]=" + LuaTypeName<V>::Get() + "}"; }
};
template <class R, class... Args>
struct LuaTypeName<engine::Callback<R(Args...)>> {
  static std::string Get() { return "function"; }
};

namespace doc {

// Declared without a body, so describing something other than a plain function pointer or a member
// function pointer fails to compile. A lambda has to be converted to a function pointer first.
template <class F>
struct Signature;
template <class R, class... Args>
struct Signature<R (*)(Args...)> {
  using Result = R;
  using Arguments = std::tuple<Args...>;
  static constexpr bool kMember = false;
};
// The class is left out of Arguments, so the object is not among a member function's parameters.
// That is why Method drops the first parameter for free functions but not for member functions.
template <class R, class C, class... Args>
struct Signature<R (C::*)(Args...)> {
  using Result = R;
  using Arguments = std::tuple<Args...>;
  static constexpr bool kMember = true;
};
template <class R, class C, class... Args>
struct Signature<R (C::*)(Args...) const> : Signature<R (C::*)(Args...)> {};

// How many values a call takes from scripts.
template <class F>
size_t ParameterCount(bool drop_first) {
  size_t count = 0;
  // The null tuple pointer exists only to let the lambda deduce the argument types. No tuple is
  // built and the pointer is never read.
  [&]<class... Args>(std::tuple<Args...>*) {
    ((count += kIsOut<Args> ? 0 : 1), ...);
  }(static_cast<typename Signature<F>::Arguments*>(nullptr));
  return drop_first && count > 0 ? count - 1 : count;
}

// "(a: number, b: string [, c: boolean]) -> number, number", or the types alone when no names are given.
template <class F, size_t Defaults>
std::string Call(bool drop_first, const std::vector<std::string>& names = {}) {
  using S = Signature<F>;
  std::vector<std::string> parameters, results;
  // The return value comes first among the results, and out parameters follow in the order they
  // are declared.
  if constexpr (!std::is_void_v<typename S::Result>)
    results.push_back(LuaTypeName<typename S::Result>::Get());
  [&]<class... Args>(std::tuple<Args...>*) {
    (
        [&] {
          if constexpr (kIsOut<Args>)
            results.push_back(LuaTypeName<Args>::Get());
          else
            parameters.push_back(LuaTypeName<Args>::Get());
        }(),
        ...);
  }(static_cast<typename S::Arguments*>(nullptr));
  // Out parameters have already gone to the results, so the entry removed is the first one a
  // script would pass: the object before the colon.
  if (drop_first && !parameters.empty()) parameters.erase(parameters.begin());
  std::string text = "(";
  // Defaults belong to the last parameters. With three parameters and one default, required is 2
  // and the bracket opens before the third. The min keeps the unsigned subtraction from wrapping
  // when there are more defaults than parameters left.
  const size_t required = parameters.size() - std::min(parameters.size(), Defaults);
  for (size_t i = 0; i < parameters.size(); ++i) {
    // When every parameter has a default the bracket opens at once with no comma, as in "([a:
    // number, b: number])". Without defaults required equals the size, so no bracket is opened
    // here or closed below.
    if (i == required)
      text += i == 0 ? "[" : " [, ";
    else if (i > 0)
      text += ", ";
    if (i < names.size()) text += names[i] + ": ";
    text += parameters[i];
  }
  if (required < parameters.size()) text += "]";
  text += ")";
  if (!results.empty()) {
    text += " -> ";
    for (size_t i = 0; i < results.size(); ++i) text += (i ? ", " : "") + results[i];
  }
  return text;
}

}  // namespace doc

namespace doc {

// The class named by a member's type, or "" when it is a plain value.
inline std::string ClassNamed(std::string type) {
  while (!type.empty() && type.back() == '?') type.pop_back();
  const bool plain = type.empty() || type.front() == '{' || type == "number" || type == "string" ||
                     type == "boolean" || type == "function" || type == "any" || type == "class";
  return plain ? std::string() : type;
}

}  // namespace doc

// Offers the calls that a class's description makes, and reads what it needs from the types of the
// arguments. The functions and member pointers handed in are never called or followed, so no
// object of T is needed.
template <class T>
class DocClass {
 public:
  explicit DocClass(ClassDoc& doc) : doc_(doc) {}

  // The lines for statics, constants, enumerations, nested classes and constructors copy this name
  // as they are written, so a description that sets it must do so before describing those.
  void Named(std::string_view name) { doc_.name = name; }
  template <class B>
  void Base(engine::ClassTag<B>) {
    doc_.base = engine::ClassOf<B>().name();
  }
  template <class C, class V>
  void Saved(std::string_view name, V C::*, engine::MemberText text = {}) {
    Member(doc_.members, name, LuaTypeName<V>::Get(), true, text);
    Line(fmt::format("`.{}`: {} (saved in content)", name, LuaTypeName<V>::Get()), text);
  }
  template <class C, class V>
  void Field(std::string_view name, V C::*, engine::MemberText text = {}) {
    Member(doc_.members, name, LuaTypeName<V>::Get(), true, text);
    Line(fmt::format("`.{}`: {}", name, LuaTypeName<V>::Get()), text);
  }
  template <class F>
  void Method(std::string_view name, F method, engine::MemberText text = {}) {
    Method(name, method, engine::DefaultArguments<>{}, text);
  }
  template <class F, class... D>
  void Method(std::string_view name, F, engine::DefaultArguments<D...>, engine::MemberText text = {}) {
    // A method is called on an object, whether it is a member function or a function that takes the object
    // first.
    constexpr bool member = doc::Signature<F>::kMember;
    // The type is left empty because a method is not itself an object; what it returns appears
    // only in the markdown line.
    Member(doc_.members, name, "", false, text);
    Line(fmt::format("`:{}{}`", name, Call<F, sizeof...(D)>(name, !member, text)), text);
  }
  template <class G>
  void Property(std::string_view name, G, engine::MemberText text = {}) {
    Member(doc_.members, name, LuaTypeName<typename doc::Signature<G>::Result>::Get(), false, text);
    Line(fmt::format("`.{}`: {} (read only)", name, LuaTypeName<typename doc::Signature<G>::Result>::Get()),
         text);
  }
  // Chosen when the third argument satisfies NotMemberText and so counts as a setter. Its presence
  // alone makes the property writable; the type shown still comes from the getter.
  template <class G, engine::NotMemberText S>
  void Property(std::string_view name, G, S, engine::MemberText text = {}) {
    Member(doc_.members, name, LuaTypeName<typename doc::Signature<G>::Result>::Get(), true, text);
    Line(fmt::format("`.{}`: {}", name, LuaTypeName<typename doc::Signature<G>::Result>::Get()), text);
  }
  template <class F>
  void Static(std::string_view name, F function, engine::MemberText text = {}) {
    Static(name, function, engine::DefaultArguments<>{}, text);
  }
  template <class F, class... D>
  void Static(std::string_view name, F, engine::DefaultArguments<D...>, engine::MemberText text = {}) {
    // No parameter is dropped for a static, even when the first is an object, because scripts call
    // it with a dot and pass everything themselves.
    Member(doc_.statics, name, "", false, text);
    Line(fmt::format("`{}.{}{}`", doc_.name, name, Call<F, sizeof...(D)>(name, false, text)), text);
  }
  template <class G>
  void StaticProperty(std::string_view name, G, engine::MemberText text = {}) {
    Member(doc_.statics, name, LuaTypeName<typename doc::Signature<G>::Result>::Get(), false, text);
    Line(fmt::format("`{}.{}`: {} (read only)", doc_.name, name,
                     LuaTypeName<typename doc::Signature<G>::Result>::Get()),
         text);
  }
  template <class G, engine::NotMemberText S>
  void StaticProperty(std::string_view name, G, S, engine::MemberText text = {}) {
    Member(doc_.statics, name, LuaTypeName<typename doc::Signature<G>::Result>::Get(), true, text);
    Line(fmt::format("`{}.{}`: {}", doc_.name, name, LuaTypeName<typename doc::Signature<G>::Result>::Get()),
         text);
  }
  template <class V>
  void StaticField(std::string_view name, V*, engine::MemberText text = {}) {
    Member(doc_.statics, name, LuaTypeName<V>::Get(), true, text);
    Line(fmt::format("`{}.{}`: {}", doc_.name, name, LuaTypeName<V>::Get()), text);
  }
  template <class V>
  void Constant(std::string_view name, V value, engine::MemberText text = {}) {
    Member(doc_.statics, name, "", false, text);
    // The cast lets numbers and enumerations, scoped ones included, share one format. A constant
    // of a type that does not convert to double will not compile.
    Line(fmt::format("`{}.{}` = {}", doc_.name, name, static_cast<double>(value)), text);
  }
  void Enum(std::string_view name, std::initializer_list<engine::EnumValue> values,
            engine::MemberText text = {}) {
    std::string line = fmt::format("`{}.{}`:", doc_.name, name);
    // This reference points into doc_.statics and holds only until another entry is added there,
    // so the values are filled in straight away.
    MemberName& named = Member(doc_.statics, name, "", false, text);
    for (const engine::EnumValue& value : values) named.values.emplace_back(value.name);
    for (const engine::EnumValue& value : values) line += fmt::format(" {} = {},", value.name, value.value);
    // Removes the comma after the last value, giving a line such as "`Body.Kind`: Fixed = 0,
    // Moving = 1".
    line.pop_back();
    Line(line, text);
  }
  template <class U>
  void Nested(std::string_view name, engine::ClassTag<U>, engine::MemberText text = {}) {
    // The nested class's own name is stored as the type, so a tool can go on from it to that
    // class's members.
    Member(doc_.statics, name, engine::ClassOf<U>().name(), false, text);
    Line(fmt::format("`{}.{}`: the class {}", doc_.name, name, engine::ClassOf<U>().name()), text);
  }
  template <class F>
  void Constructor(F function, engine::MemberText text = {}) {
    Constructor(function, engine::DefaultArguments<>{}, text);
  }
  template <class F, class... D>
  void Constructor(F, engine::DefaultArguments<D...>, engine::MemberText text = {}) {
    const std::string call = Call<F, sizeof...(D)>(doc_.name, false, text);
    Line(fmt::format("`{}{}` makes one", doc_.name, call), text);
    // A constructor has no name to reach it by, so it skips Member and has to be counted as
    // described or undescribed here.
    if (!text.line.empty())
      doc_.described.emplace_back("()");
    else
      doc_.undescribed.emplace_back("()");
  }
  template <class Target, class F>
  void Extension(engine::ClassTag<Target> target, std::string_view name, F function,
                 engine::MemberText text = {}) {
    Extension(target, name, function, engine::DefaultArguments<>{}, text);
  }
  template <class Target, class F, class... D>
  void Extension(engine::ClassTag<Target>, std::string_view name, F, engine::DefaultArguments<D...>,
                 engine::MemberText text = {}) {
    // The method belongs to another class, so it goes in extensions rather than in this class's
    // members, and is sorted into described or undescribed by hand below.
    doc_.extensions.emplace_back(engine::ClassOf<Target>().name(), name);
    Line(fmt::format("`{}:{}{}`: added to {} and the classes built on it", engine::ClassOf<Target>().name(),
                     name, text.parameters.empty() ? "" : Call<F, sizeof...(D)>(name, true, text),
                     engine::ClassOf<Target>().name()),
         text);
    (text.line.empty() ? doc_.undescribed : doc_.described).emplace_back(name);
  }
  // A remark for script writers on the class as a whole.
  void Note(std::string_view text) { doc_.lines.emplace_back(text); }

 private:
  // A member's line, and what it says when its description says something.
  void Line(std::string line, engine::MemberText text) {
    if (!text.line.empty()) line += fmt::format(" — {}", text.line);
    doc_.lines.push_back(std::move(line));
  }
  // Files the name under described or undescribed as well as adding it, so each call counts the
  // member once. The returned reference is good until names grows again.
  MemberName& Member(std::vector<MemberName>& names, std::string_view name, std::string type, bool writable,
                     engine::MemberText text) {
    (text.line.empty() ? doc_.undescribed : doc_.described).emplace_back(name);
    return names.emplace_back(MemberName{std::string(name), doc::ClassNamed(std::move(type)), writable, {}});
  }
  // The call's form, with the parameters' names where the description gives them; a count that does not
  // match the parameters is the description's mistake, and the reference says so.
  template <class F, size_t Defaults>
  std::string Call(std::string_view name, bool drop_first, engine::MemberText text) {
    std::vector<std::string> names;
    // Splits the text at commas and trims spaces, so "a, b" gives "a" and "b". Empty text gives no
    // names, and a comma at the very end adds none.
    for (std::string_view rest = text.parameters; !rest.empty();) {
      const size_t comma = rest.find(',');
      std::string_view one = rest.substr(0, comma);
      while (!one.empty() && one.front() == ' ') one.remove_prefix(1);
      while (!one.empty() && one.back() == ' ') one.remove_suffix(1);
      names.emplace_back(one);
      rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    }
    const size_t count = doc::ParameterCount<F>(drop_first);
    // Giving no names at all is allowed and is not a fault. Naming some but not all is, and the
    // line then falls back to types alone, since names matched by position could land on the wrong
    // parameter.
    if (!names.empty() && names.size() != count)
      doc_.faults.push_back(
          fmt::format("{}.{} names {} parameters and takes {}", doc_.name, name, names.size(), count));
    // The doc:: prefix is needed because this member function hides the free function of the same
    // name.
    return doc::Call<F, Defaults>(drop_first, names.size() == count ? names : std::vector<std::string>());
  }
  // Held by reference, so the ClassDoc must outlive the builder, as it does in DocumentationOf.
  ClassDoc& doc_;
};

template <class T>
ClassDoc DocumentationOf() {
  ClassDoc doc;
  DocClass<T> builder(doc);
  engine::Description<T>::Describe(builder);
  // Fills in the registered name when the description sets none. This comes after the lines are
  // written, so it does not change the text already in them.
  if (doc.name.empty()) doc.name = engine::ClassOf<T>().name();
  return doc;
}

}  // namespace ormo::script
