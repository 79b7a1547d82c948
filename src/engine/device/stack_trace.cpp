#include "engine/device/stack_trace.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>

#include "engine/base/global.h"

namespace ormo::engine {
namespace {

constexpr int kMaxFrames = 64;

struct Sources {
  std::mutex mutex;
  std::shared_ptr<const std::function<std::string()>> script;
};
Global<Sources> sources;

std::string Demangled(const char* name) {
  int status = 0;
  std::unique_ptr<char, decltype(&std::free)> plain(abi::__cxa_demangle(name, nullptr, nullptr, &status),
                                                    &std::free);
  return status == 0 && plain ? std::string(plain.get()) : std::string(name);
}

// "function + offset (module)" where the symbol is known, else "module + offset", else the address.
std::string FrameText(void* address) {
  Dl_info info{};
  if (dladdr(address, &info) == 0) return fmt::format("{}", address);
  const auto at = reinterpret_cast<uintptr_t>(address);
  const char* module = info.dli_fname ? info.dli_fname : "?";
  if (const char* slash = std::strrchr(module, '/')) module = slash + 1;
  if (info.dli_sname && info.dli_saddr)
    return fmt::format("{} + {:#x} ({})", Demangled(info.dli_sname),
                       at - reinterpret_cast<uintptr_t>(info.dli_saddr), module);
  return fmt::format("{} + {:#x}", module, at - reinterpret_cast<uintptr_t>(info.dli_fbase));
}

// Not inlined, so that the frames to skip are always this one and its caller's.
[[gnu::noinline]] std::string NativeFrames(int skip) {
  void* frames[kMaxFrames];
  const int count = backtrace(frames, kMaxFrames);
  std::string text;
  for (int i = std::max(skip, 0); i < count; ++i) {
    text += FrameText(frames[i]);
    text += '\n';
  }
  return text;
}

// The frames of this file and of the caller's call come off too; a skip beyond the stack leaves nothing.
int Skipping(int skip) { return std::clamp(skip, 0, kMaxFrames) + 2; }

}  // namespace

std::string StackTrace::Script() {
  std::shared_ptr<const std::function<std::string()>> script;
  {
    Sources& s = *sources;
    const std::lock_guard lock(s.mutex);
    script = s.script;
  }
  std::string text = script ? (*script)() : std::string();
  if (!text.empty() && text.back() != '\n') text += '\n';
  return text;
}

std::string StackTrace::Current(int skip) { return Script() + NativeFrames(Skipping(skip)); }

bool StackTrace::hasScriptSource() {
  Sources& s = *sources;
  const std::lock_guard lock(s.mutex);
  return s.script != nullptr;
}

void StackTrace::SetScriptSource(std::function<std::string()> source) {
  Sources& s = *sources;
  const std::lock_guard lock(s.mutex);
  s.script = source ? std::make_shared<const std::function<std::string()>>(std::move(source)) : nullptr;
}

}  // namespace ormo::engine
