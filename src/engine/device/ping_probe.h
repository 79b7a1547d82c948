// The device's ping: an ICMP echo to one IPv4 address, sent when the probe is made and looked for each
// time the probe is asked. Without an unprivileged ICMP socket (or for an address that is not IPv4) no
// reply ever comes. Tests may put a factory of their own in place. Main thread.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace ormo::engine {

class PingProbe {
 public:
  using Factory = std::function<std::unique_ptr<PingProbe>(const std::string& address)>;

  virtual ~PingProbe() = default;
  // Whether the reply has come.
  virtual bool isDone() = 0;
  // The round-trip time in milliseconds; -1 while no reply has come.
  virtual int time() const = 0;

  static std::unique_ptr<PingProbe> Create(const std::string& address);
  // An empty factory puts the device's ping back.
  static void SetFactory(Factory factory);
};

}  // namespace ormo::engine
