// GameService: the sample's game server. It speaks the client's remote-call protocol (frames, batches and,
// when asked, encryption) on loopback, answers a login and then pushes a welcome message. Operations are in
// sample_protocol.h.
//
// One thread, the server's loop.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tools/sample_server/service.h"

namespace ormo::sample {

class GameService : public Service {
 public:
  using Report = std::function<void(const std::string&)>;

  // Listens on 127.0.0.1 (port 0: any free one). `report` hears one line per event worth telling.
  GameService(bool encrypted, int port, Report report);
  ~GameService() override;

  int port() const { return port_; }
  void Watch(std::vector<pollfd>& polls) override;
  void Serve(std::span<const pollfd> polls) override;

 private:
  struct Client;
  void Accept();
  void Receive(Client& client);

  bool encrypted_;
  int listener_;
  int port_;
  Report report_;
  std::vector<std::unique_ptr<Client>> clients_;
};

}  // namespace ormo::sample
