// What the sample server's one loop asks of each thing it serves: the sockets to watch, then what to do with
// what the poll found on them. One thread; nothing here locks.
#pragma once

#include <poll.h>

#include <span>
#include <vector>

namespace ormo::sample {

class Service {
 public:
  virtual ~Service() = default;
  // Appends this service's sockets, the listener first.
  virtual void Watch(std::vector<pollfd>& polls) = 0;
  // The entries Watch appended, with the poll's results.
  virtual void Serve(std::span<const pollfd> polls) = 0;
};

}  // namespace ormo::sample
