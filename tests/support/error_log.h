// ErrorLog: the texts of the engine log's error records written while it lives, from any thread. A test
// makes one on its stack around the work it watches.
#pragma once

#include <mutex>
#include <string>
#include <vector>

namespace ormo::test {

class ErrorLog {
 public:
  ErrorLog();
  ~ErrorLog();
  ErrorLog(const ErrorLog&) = delete;
  ErrorLog& operator=(const ErrorLog&) = delete;

  // A copy, since records may still arrive.
  std::vector<std::string> texts() const;

 private:
  mutable std::mutex guard_;
  std::vector<std::string> texts_;
  int listener_ = 0;
};

}  // namespace ormo::test
