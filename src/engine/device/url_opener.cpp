/*
 * Keeps one process-wide opener behind a mutex and implements the two forms it can take. Both put
 * the URL through the same check first, so a recorded URL is one the desktop form would have tried
 * to start. The lock covers only the pointer: the shared_ptr handed out keeps an opener alive
 * after another replaces it.
 */
#include "engine/device/url_opener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <mutex>
#include <thread>

#include "engine/base/global.h"
#include "engine/base/log.h"

extern char** environ;

namespace ormo::engine {
namespace {

struct Current {
  std::mutex mutex;
  std::shared_ptr<UrlOpener> opener = std::make_shared<RecordingUrlOpener>();
};
Global<Current> current;

}  // namespace

std::shared_ptr<UrlOpener> UrlOpener::Current() {
  const std::lock_guard lock(current->mutex);
  return current->opener;
}

void UrlOpener::SetCurrent(std::shared_ptr<UrlOpener> opener) {
  const std::lock_guard lock(current->mutex);
  current->opener = opener ? std::move(opener) : std::make_shared<RecordingUrlOpener>();
}

bool UrlOpener::Acceptable(const std::string& url) {
  // Programs read a leading '-' as an option: "-x" is refused, "a-b" passes.
  if (url.empty() || url.front() == '-') return false;
  // Without the cast, UTF-8 bytes from 0x80 up would be negative where char is signed, and so
  // refused.
  for (const char c : url)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
  return true;
}

bool DesktopUrlOpener::Open(const std::string& url) {
  if (!Acceptable(url)) {
    Log::Warning("A URL that would read as an option was not opened");
    return false;
  }
  std::string program = "xdg-open";
  char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
  pid_t child = 0;
  if (posix_spawnp(&child, program.c_str(), nullptr, nullptr, argv, environ) != 0) {
    Log::Warning("The desktop has no program that opens URLs");
    return false;
  }
  // The opener hands the URL on and ends; nobody waits for it but a thread that reaps it.
  std::thread([child] { waitpid(child, nullptr, 0); }).detach();
  return true;
}

bool RecordingUrlOpener::Open(const std::string& url) {
  if (!Acceptable(url)) return false;
  opened.push_back(url);
  return true;
}

}  // namespace ormo::engine
