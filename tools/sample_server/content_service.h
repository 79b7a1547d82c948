// ContentService: the sample's content server, plain HTTP on loopback. GET and HEAD of a file under its
// folder, and, when it is given a packed package, that package as a patch under /patch/: its resource list
// as /patch/resource.json, the files the list names beside it and its script archive under /patch/lua/.
// Nothing outside the two folders is ever served. One request per connection.
//
// One thread, the server's loop.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tools/sample_server/service.h"

namespace ormo::sample {

class ContentService : public Service {
 public:
  using Report = std::function<void(const std::string&)>;

  ContentService(std::filesystem::path root, std::optional<std::filesystem::path> patch, int port,
                 Report report);
  ~ContentService() override;

  int port() const { return port_; }
  void Watch(std::vector<pollfd>& polls) override;
  void Serve(std::span<const pollfd> polls) override;

  // The answer to one request head ("GET /a/b.txt HTTP/1.1\r\n..."), status line to body.
  std::string Answer(const std::string& head) const;

 private:
  struct Visitor;

  std::filesystem::path root_;
  std::optional<std::filesystem::path> patch_;
  int listener_;
  int port_;
  Report report_;
  std::vector<std::unique_ptr<Visitor>> visitors_;
};

}  // namespace ormo::sample
