// A device for the resource tests: a package folder with its streaming root "assets", a data folder, the
// roots set to them, a host that reads the package from disk, and the log's records kept for inspection.
#pragma once

#include <gmock/gmock.h>

#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "core/logger.h"
#include "engine/base/global.h"
#include "engine/base/log.h"
#include "engine/device/android_host.h"
#include "engine/device/application.h"
#include "tests/support/file_tree.h"

namespace ormo::resources {

class DeviceTest : public testing::Test {
 protected:
  void SetUp() override {
    const std::filesystem::path root = test::FreshFolder("device");
    package = root / "package";
    data = root / "data";
    streaming = package / "assets";
    std::filesystem::create_directories(streaming);
    std::filesystem::create_directories(data);
    engine::Application::SetPaths(package.string(), data.string());
    engine::AndroidHost::SetCurrent(std::make_shared<engine::DesktopAndroidHost>(streaming));
    core::Logger::SetShowLog(true, false);
    engine::Log::SetEnabled(false);
    listener_ = engine::Log::AddListener([this](const engine::LogRecord& record) {
      const std::lock_guard lock(mutex_);
      records_.emplace_back(record.text);
    });
  }
  void TearDown() override {
    engine::Log::RemoveListener(listener_);
    engine::Log::SetEnabled(true);
    engine::AndroidHost::SetCurrent(nullptr);
    ResetGlobals();
  }

  // The resource tree of the package, the update tree and the staged tree.
  std::filesystem::path PackageTree() const { return streaming / "resources/android"; }
  std::filesystem::path UpdateTree() const { return data / "update/resources/android"; }
  std::filesystem::path StagedTree() const { return data / "tempupdate/resources/android"; }

  std::vector<std::string> Records() {
    const std::lock_guard lock(mutex_);
    return records_;
  }
  bool Logged(std::string_view part) {
    for (const std::string& record : Records())
      if (record.find(part) != std::string::npos) return true;
    return false;
  }

  std::filesystem::path package, data, streaming;

 private:
  std::mutex mutex_;
  std::vector<std::string> records_;
  int listener_ = 0;
};

}  // namespace ormo::resources
