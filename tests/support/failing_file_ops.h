// A file-operation layer for tests that stops the caller at a chosen operation, as a crash, a kill or a full
// disk would, and counts the operations made. Operations before the chosen one are made for real.
#pragma once

#include <atomic>
#include <functional>

#include "engine/base/error.h"
#include "resources/files/file_ops.h"

namespace ormo::test {

class InjectedFailure : public Error {
 public:
  using Error::Error;
};

class FailingFileOps : public resources::FileOps {
 public:
  explicit FailingFileOps(resources::FileOps& inner = resources::FileOps::System()) : inner_(inner) {}

  // The operation (counted from 1) that raises InjectedFailure instead of running; 0 for none.
  void FailAt(int operation) { failAt_ = operation; }
  int count() const { return count_; }
  // Called with the number of each operation before it runs.
  void BeforeEach(std::function<void(int)> hook) { before_ = std::move(hook); }

  void CreateDirectories(const std::filesystem::path& folder) override {
    Next();
    inner_.CreateDirectories(folder);
  }
  void Rename(const std::filesystem::path& from, const std::filesystem::path& to) override {
    Next();
    inner_.Rename(from, to);
  }
  void RemoveFile(const std::filesystem::path& file) override {
    Next();
    inner_.RemoveFile(file);
  }
  void RemoveDirectory(const std::filesystem::path& folder) override {
    Next();
    inner_.RemoveDirectory(folder);
  }
  void CreateEmptyFile(const std::filesystem::path& file) override {
    Next();
    inner_.CreateEmptyFile(file);
  }
  void SyncFile(const std::filesystem::path& file) override {
    Next();
    inner_.SyncFile(file);
  }
  void SyncDirectory(const std::filesystem::path& folder) override {
    Next();
    inner_.SyncDirectory(folder);
  }

 private:
  void Next() {
    const int operation = ++count_;
    if (before_) before_(operation);
    if (operation == failAt_) throw InjectedFailure("injected failure at file operation {}", operation);
  }

  resources::FileOps& inner_;
  std::atomic<int> count_ = 0;
  int failAt_ = 0;
  std::function<void(int)> before_;
};

}  // namespace ormo::test
