// The device under the Android host bridge: a call of a static method of one of the host's classes, or of a
// method of the current activity, with typed arguments (text, 32- and 64-bit integers, 32-bit floats,
// booleans; for the platform's own entries also the activity, a list of texts and null), answered at once
// with one value. Later answers come as host messages (host_messages.h).
//
// The process has one current host, which any thread may call and the start-up code may replace. Three forms:
// the default answers every call with NoSuchHostApi; DesktopAndroidHost does what a desktop can (the
// package's asset reads from its folder on disk, the clipboard, device facts, quitting) and answers account
// and payment requests with failure; ScriptedAndroidHost answers what a test tells it to and records every
// call.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/base/error.h"

namespace ormo::engine {

// The host's current activity, where a host method takes it as an argument.
struct HostActivity {
  bool operator==(const HostActivity&) const = default;
};
using HostTextList = std::vector<std::string>;
// nullptr stands for a null argument.
using HostArgument = std::variant<std::string, std::int32_t, std::int64_t, float, bool, HostActivity,
                                  HostTextList, std::nullptr_t>;
using HostBytes = std::vector<std::uint8_t>;

// Nothing stands for a method without a result and for a null answer.
using HostAnswer = std::variant<std::monostate, std::string, bool, std::int64_t, HostBytes>;

// The host has no class or method of that name.
class NoSuchHostApi : public Error {
 public:
  using Error::Error;
};

class AndroidHost {
 public:
  static void Describe(auto& type) { type.Named("AndroidHost"); }

  virtual ~AndroidHost() = default;

  virtual HostAnswer CallStatic(std::string_view hostClass, std::string_view method,
                                std::span<const HostArgument> arguments) = 0;
  virtual HostAnswer CallActivity(std::string_view method, std::span<const HostArgument> arguments) = 0;

  // Never null. Until SetCurrent is called, a host without any API.
  static std::shared_ptr<AndroidHost> Current();
  // Null puts the default back.
  static void SetCurrent(std::shared_ptr<AndroidHost> host);
};

// Reading an answer as the type the caller expects; another type raises an Error naming both.
std::optional<std::string> AnswerText(const HostAnswer& answer);
bool AnswerBool(const HostAnswer& answer);
std::int64_t AnswerInt(const HostAnswer& answer);
std::optional<HostBytes> AnswerBytes(const HostAnswer& answer);

// A desktop in place of the phone. It answers the asset reads of "AndroidHelper" from the files below the
// streaming root (a path that is absolute or climbs out of the root reads as missing), says it has none of
// the optional APIs, and knows every method of the activity that the game calls: device facts and the
// clipboard are answered, "quitkApp" and "exitGame" quit, and requests whose answer is a message are answered
// as a desktop must: initialisation succeeds, a login, a payment and an installation fail, everything else
// answers the empty text. A method it does not know raises NoSuchHostApi.
class DesktopAndroidHost : public AndroidHost {
 public:
  // The application message that a payment request is answered with.
  static constexpr std::string_view kPaymentFailure = "err";

  explicit DesktopAndroidHost(std::filesystem::path streamingRoot);

  HostAnswer CallStatic(std::string_view hostClass, std::string_view method,
                        std::span<const HostArgument> arguments) override;
  HostAnswer CallActivity(std::string_view method, std::span<const HostArgument> arguments) override;

  // The last brightness the game set; -1 hands it back to the system.
  float brightness() const;

 private:
  std::optional<std::filesystem::path> AssetFile(std::span<const HostArgument> arguments) const;

  std::filesystem::path root_;
  mutable std::mutex mutex_;
  float brightness_ = -1;
};

// A host for tests. Calls that no handler answers go to the fallback, or raise NoSuchHostApi without one.
// Handlers run on the calling thread, outside the host's lock.
class ScriptedAndroidHost : public AndroidHost {
 public:
  using Handler = std::function<HostAnswer(std::span<const HostArgument> arguments)>;

  struct Call {
    std::string hostClass;  // empty for the activity
    std::string method;
    std::vector<HostArgument> arguments;
  };

  explicit ScriptedAndroidHost(std::shared_ptr<AndroidHost> fallback = nullptr);

  void On(std::string hostClass, std::string method, Handler handler);
  void OnActivity(std::string method, Handler handler);
  // The activity's method answers nothing at once and queues `text` for the answer method on "App".
  void AnswerActivity(std::string method, std::string answerMethod, std::string text = {});

  std::vector<Call> Calls() const;
  std::vector<Call> CallsOf(std::string_view method) const;

  HostAnswer CallStatic(std::string_view hostClass, std::string_view method,
                        std::span<const HostArgument> arguments) override;
  HostAnswer CallActivity(std::string_view method, std::span<const HostArgument> arguments) override;

 private:
  HostAnswer Dispatch(std::string_view hostClass, std::string_view method,
                      std::span<const HostArgument> arguments);

  std::shared_ptr<AndroidHost> fallback_;
  mutable std::mutex mutex_;
  std::map<std::string, std::shared_ptr<Handler>, std::less<>> handlers_;  // by class + "#" + method
  std::vector<Call> calls_;
};

}  // namespace ormo::engine
