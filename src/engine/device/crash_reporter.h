// The crash reporter: failures worth a report (where, what) go to the crash-reporting service, tagged with
// the player's id and the game's number for where the player is, which the scripts hand over. The process
// has one current reporter; any thread may report or tag. Two forms: the default writes each report to the
// log as an error; RecordingCrashReporter, for headless runs that check them and for tests, keeps them as
// well.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ormo::engine {

class CrashReporter {
 public:
  virtual ~CrashReporter() = default;
  virtual void Report(std::string_view where, std::string_view text);
  virtual void SetUserId(std::string_view userId);
  virtual void SetScene(int scene);
  std::string userId() const;
  int scene() const;

  // Never null. Until SetCurrent is called, one that writes to the log.
  static std::shared_ptr<CrashReporter> Current();
  static void SetCurrent(std::shared_ptr<CrashReporter> reporter);

 private:
  mutable std::mutex tags_mutex_;
  std::string user_id_;
  int scene_ = 0;
};

class RecordingCrashReporter final : public CrashReporter {
 public:
  void Report(std::string_view where, std::string_view text) override;
  std::vector<std::pair<std::string, std::string>> reports() const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::pair<std::string, std::string>> reports_;
};

}  // namespace ormo::engine
