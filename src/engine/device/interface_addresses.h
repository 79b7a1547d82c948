// The unicast addresses of the device's network interfaces, as text, in the order the system lists its
// interfaces; loopback ones included. Tests may put another list in place. Any thread.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace ormo::engine {

enum class AddressFamily { IPv4 = 0, IPv6 = 1 };

struct InterfaceAddress {
  AddressFamily family = AddressFamily::IPv4;
  std::string address;  // "192.168.1.20", "fe80::1"
};

std::vector<InterfaceAddress> InterfaceAddresses();
// Whether the system can open IPv6 sockets at all.
bool SupportsIPv6();

// Replaces the device's answers; nullopt goes back to asking the machine.
void SetInterfaceAddresses(std::optional<std::vector<InterfaceAddress>> addresses);
void SetSupportsIPv6(std::optional<bool> supported);

}  // namespace ormo::engine
