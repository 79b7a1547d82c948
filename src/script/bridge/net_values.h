// How the network engine's own types look to scripts: opaque values that bridge members hand out and take
// back. Scripts read and write through the shared stream, never through these.
#pragma once

#include "engine/describe/class_info.h"
#include "net/rmi/message_block.h"
#include "net/rmi/session.h"
#include "net/stream/serialize_stream.h"

namespace ormo::engine {

template <>
struct Description<net::CSession> {
  static void Describe(auto& type) {
    type.Named("CSession");
    type.Property(
        "id", +[](const std::shared_ptr<net::CSession>& session) { return session->getId(); },
        engine::Says("the session's id"));
    type.Property(
        "connected",
        +[](const std::shared_ptr<net::CSession>& session) { return session->getConnection() != nullptr; },
        engine::Says("true while the session's connection is up"));
  }
};

// A copy of a stream, at the position it was copied at.
template <>
struct Description<net::CSerializeStream> {
  static void Describe(auto& type) {
    type.Named("CSerializeStream");
    type.Property(
        "bytesLeft", +[](const net::CSerializeStream& stream) { return stream.getBytesLeft(); },
        engine::Says("the bytes not read yet"));
  }
};

template <>
struct Description<net::CMessageBlock> {
  static void Describe(auto& type) { type.Named("CMessageBlock"); }
};

}  // namespace ormo::engine
