#include "engine/device/android_host.h"

#include <fstream>
#include <iterator>

#include "engine/base/global.h"

namespace ormo::engine {
namespace {

class NoHost : public AndroidHost {
 public:
  HostAnswer CallStatic(std::string_view hostClass, std::string_view method,
                        std::span<const HostArgument>) override {
    throw NoSuchHostApi("the host has no class {} with a method {}", hostClass, method);
  }
  HostAnswer CallActivity(std::string_view method, std::span<const HostArgument>) override {
    throw NoSuchHostApi("the host activity has no method {}", method);
  }
};

struct CurrentHost {
  std::mutex mutex;
  std::shared_ptr<AndroidHost> host = std::make_shared<NoHost>();
};
Global<CurrentHost> current;

const char* TypeName(const HostAnswer& answer) {
  static constexpr const char* kNames[] = {"nothing", "text", "bool", "int", "bytes"};
  return kNames[answer.index()];
}

template <class T>
const T& Expect(const HostAnswer& answer, const char* expected) {
  if (const T* value = std::get_if<T>(&answer)) return *value;
  throw Error("the host answered {} where {} was expected", TypeName(answer), expected);
}

std::string Key(std::string_view hostClass, std::string_view method) {
  return std::string(hostClass) + "#" + std::string(method);
}

}  // namespace

std::shared_ptr<AndroidHost> AndroidHost::Current() {
  const std::lock_guard lock(current->mutex);
  return current->host;
}

void AndroidHost::SetCurrent(std::shared_ptr<AndroidHost> host) {
  const std::lock_guard lock(current->mutex);
  current->host = host ? std::move(host) : std::make_shared<NoHost>();
}

std::optional<std::string> AnswerText(const HostAnswer& answer) {
  if (std::holds_alternative<std::monostate>(answer)) return std::nullopt;
  return Expect<std::string>(answer, "text");
}

bool AnswerBool(const HostAnswer& answer) { return Expect<bool>(answer, "a bool"); }

std::int64_t AnswerInt(const HostAnswer& answer) { return Expect<std::int64_t>(answer, "an int"); }

std::optional<HostBytes> AnswerBytes(const HostAnswer& answer) {
  if (std::holds_alternative<std::monostate>(answer)) return std::nullopt;
  return Expect<HostBytes>(answer, "bytes");
}

DesktopAndroidHost::DesktopAndroidHost(std::filesystem::path streamingRoot)
    : root_(std::move(streamingRoot)) {}

std::optional<std::filesystem::path> DesktopAndroidHost::AssetFile(
    std::span<const HostArgument> arguments) const {
  if (arguments.size() != 1) throw Error("an asset read takes one path, not {} arguments", arguments.size());
  const auto* text = std::get_if<std::string>(&arguments[0]);
  if (!text) throw Error("an asset read takes a path as text");
  const std::filesystem::path relative = std::filesystem::path(*text).lexically_normal();
  if (relative.empty() || relative.is_absolute() || *relative.begin() == "..") return std::nullopt;
  std::error_code error;
  const std::filesystem::path file = root_ / relative;
  if (!std::filesystem::is_regular_file(file, error)) return std::nullopt;
  return file;
}

HostAnswer DesktopAndroidHost::CallStatic(std::string_view hostClass, std::string_view method,
                                          std::span<const HostArgument> arguments) {
  if (hostClass == "AndroidHelper") {
    if (method == "isAssetExists") return AssetFile(arguments).has_value();
    const bool text = method == "getAssetString";
    if (text || method == "getAssetBytes") {
      const auto file = AssetFile(arguments);
      if (!file) return {};
      std::ifstream in(*file, std::ios::binary);
      HostBytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      if (!in.good() && !in.eof()) return {};
      if (text) return std::string(bytes.begin(), bytes.end());
      return bytes;
    }
  }
  return NoHost().CallStatic(hostClass, method, arguments);
}

HostAnswer DesktopAndroidHost::CallActivity(std::string_view method,
                                            std::span<const HostArgument> arguments) {
  return NoHost().CallActivity(method, arguments);
}

ScriptedAndroidHost::ScriptedAndroidHost(std::shared_ptr<AndroidHost> fallback)
    : fallback_(std::move(fallback)) {}

void ScriptedAndroidHost::On(std::string hostClass, std::string method, Handler handler) {
  const std::lock_guard lock(mutex_);
  handlers_[Key(hostClass, method)] = std::make_shared<Handler>(std::move(handler));
}

void ScriptedAndroidHost::OnActivity(std::string method, Handler handler) {
  On("", std::move(method), std::move(handler));
}

std::vector<ScriptedAndroidHost::Call> ScriptedAndroidHost::Calls() const {
  const std::lock_guard lock(mutex_);
  return calls_;
}

std::vector<ScriptedAndroidHost::Call> ScriptedAndroidHost::CallsOf(std::string_view method) const {
  std::vector<Call> found;
  for (Call& call : Calls()) {
    if (call.method == method) found.push_back(std::move(call));
  }
  return found;
}

HostAnswer ScriptedAndroidHost::Dispatch(std::string_view hostClass, std::string_view method,
                                         std::span<const HostArgument> arguments) {
  std::shared_ptr<Handler> handler;
  {
    const std::lock_guard lock(mutex_);
    calls_.push_back({std::string(hostClass), std::string(method), {arguments.begin(), arguments.end()}});
    if (auto found = handlers_.find(Key(hostClass, method)); found != handlers_.end())
      handler = found->second;
  }
  if (handler) return (*handler)(arguments);
  if (fallback_) {
    return hostClass.empty() ? fallback_->CallActivity(method, arguments)
                             : fallback_->CallStatic(hostClass, method, arguments);
  }
  return hostClass.empty() ? NoHost().CallActivity(method, arguments)
                           : NoHost().CallStatic(hostClass, method, arguments);
}

HostAnswer ScriptedAndroidHost::CallStatic(std::string_view hostClass, std::string_view method,
                                           std::span<const HostArgument> arguments) {
  return Dispatch(hostClass, method, arguments);
}

HostAnswer ScriptedAndroidHost::CallActivity(std::string_view method,
                                             std::span<const HostArgument> arguments) {
  return Dispatch("", method, arguments);
}

}  // namespace ormo::engine
