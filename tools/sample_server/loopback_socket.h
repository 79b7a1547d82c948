// The few socket calls the sample server makes: a listener on loopback, non-blocking accepted sockets, and
// whole-buffer sends that keep what the socket would not take yet.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ormo::sample {

// A listening socket on 127.0.0.1; port 0 picks a free one. Raises when it cannot listen.
int ListenOnLoopback(int port);
int PortOf(int socket);
// The next waiting connection, non-blocking, or -1.
int AcceptOne(int listener);
// Moves what the socket takes from the front of `out`; false when the peer is gone.
bool SendSome(int socket, std::vector<uint8_t>& out);
// Appends what can be read now; false at the end of the stream or on an error.
bool ReceiveSome(int socket, std::vector<uint8_t>& in);

}  // namespace ormo::sample
