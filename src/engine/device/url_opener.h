// Opening a URL with the system's handler. The desktop form starts the desktop's opener with the URL as its
// one argument, never through a shell; a URL that would read as an option, or holds a control character, is
// refused. The recording form, used by headless runs and tests, only keeps what it was asked to open. Main
// thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace ormo::engine {

class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  // False when the URL was refused or could not be handed over.
  virtual bool Open(const std::string& url) = 0;

  // Never null. Until SetCurrent is called, a recording opener.
  static std::shared_ptr<UrlOpener> Current();
  static void SetCurrent(std::shared_ptr<UrlOpener> opener);
  static bool Acceptable(const std::string& url);
};

class DesktopUrlOpener final : public UrlOpener {
 public:
  bool Open(const std::string& url) override;
};

class RecordingUrlOpener final : public UrlOpener {
 public:
  bool Open(const std::string& url) override;
  std::vector<std::string> opened;
};

}  // namespace ormo::engine
