/*
 * Runs the game side of the sample server: it accepts clients, turns their bytes into calls and
 * queues the answers. Watch lists the listener and then the clients, and Serve relies on that same
 * order to match poll results to clients. Receive feeds a client's bytes to its protocol object,
 * which hands packets to handlePacket; answers go back through the protocol and gather in the
 * client's `out` until the socket takes them. A client that must go is only marked `gone`, and
 * Serve removes it later.
 */
#include "tools/sample_server/game_service.h"

#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>

#include "net/frame/frame_protocol.h"
#include "net/frame/group_protocol.h"
#include "net/rmi/rmi_define.h"
#include "net/stream/serialize_stream.h"
#include "tools/sample_server/loopback_socket.h"
#include "tools/sample_server/sample_protocol.h"

namespace ormo::sample {
namespace {

using net::CSerializeStream;

// A reply or pushed message: the head with the bit mark off, the values with it on, as one packet.
template <class Head, class Values>
std::vector<uint8_t> Packet(Head head, Values values) {
  CSerializeStream data;
  head(data);
  data.setUseBitMark(true);
  values(data);
  CSerializeStream packet;
  net::CSerializeHelper::appendTo(data, packet);
  return packet.ToBytes();
}

}  // namespace

// One connected game client: its frames in and out, and its calls.
struct GameService::Client : net::IIOHandler, net::IBusinessHandler {
  Client(GameService& service, int socket, bool encrypted)
      : service(service),
        socket(socket),
        protocol(std::make_shared<net::CGroupProtocol>(std::make_shared<net::CProtocol>())) {
    protocol->setIsEncry(encrypted);
  }
  ~Client() override { ::close(socket); }

  int sendData(std::span<const uint8_t> frame) override {
    // Only queues the frame; the socket is written by SendSome from Receive or Serve.
    out.insert(out.end(), frame.begin(), frame.end());
    return 0;
  }

  bool handlePacket(std::span<const uint8_t> bytes, net::IBusinessHandler*) override {
    CSerializeStream in(bytes);
    in.prepareToRead();
    if (in.readByte() != uint8_t(net::ERMIMessageType::MessageTypeCall)) return true;  // nothing else comes
    net::SRMICall call;
    call.__read(in);
    // Mirrors Packet: the call's head is read with the bit mark off, its arguments with it on.
    in.setUseBitMark(true);
    switch (call.rmiIdentity) {
      case kKeepAlive:
        break;
      case kLogin:
        Login(call.messageId, in.readString());
        break;
      case kDropMe:
        service.report_("dropping a client's connection, as asked");
        // Only a mark, since this object's own method is still running; Serve destroys it after
        // its loop.
        gone = true;
        break;
      default:
        // A call with an id of 0 or less gets no failure reply, so an unknown one is dropped
        // silently.
        if (call.messageId > 0)
          Fail(call.messageId, fmt::format("unknown operation {}", call.rmiIdentity), kErrorUnknownOperation);
        break;
    }
    return true;
  }

  void Login(int32_t messageId, const std::string& account) {
    if (account.empty()) {
      Fail(messageId, "an account name is needed", kErrorNoAccount);
      return;
    }
    // Gives an id from 100000 to 999999, the same for a name throughout one run: a hash of 1234567
    // leaves 334567 and becomes 434567. Two names can share an id.
    const int32_t playerId = int32_t(std::hash<std::string>()(account) % 900000 + 100000);
    Send(Reply(messageId, net::ERMIDispatchStatus::DispatchOK, [&](CSerializeStream& s) {
      s.writeInt(playerId);
      s.writeString(account);
    }));
    Push(kWelcome, [&](CSerializeStream& s) {
      s.writeString(fmt::format("Welcome to Ormo, {}", account));
      // Counts connections, this one included, whether or not they have logged in.
      s.writeInt(int32_t(service.clients_.size()));
    });
    Push(kChat, [](CSerializeStream& s) {
      s.writeString("Mira");
      s.writeString(
          "Well met [smile]! Join my <a href=party><color='#8fd8ff'>party</color></a> by the wall, you darn "
          "slowpoke.");
    });
    service.report_(fmt::format("login: {} is player {}", account, playerId));
  }

  // A pushed message to every handler of `command` on the client.
  template <class Values>
  void Push(int32_t command, Values values) {
    Send(Packet(
        [command](CSerializeStream& s) {
          s.writeByte(uint8_t(net::ERMIMessageType::MessageTypeMQ));
          s.writeSize(command);
          s.writeSize(0);  // no "from" handler ids
          s.writeSize(0);  // no "to" handler ids
        },
        values));
  }

  void Fail(int32_t messageId, const std::string& text, int32_t code) {
    Send(Reply(messageId, net::ERMIDispatchStatus::DispatchException, [&](CSerializeStream& s) {
      s.writeString(text);
      s.writeInt(code);
    }));
  }

  template <class Values>
  static std::vector<uint8_t> Reply(int32_t messageId, net::ERMIDispatchStatus status, Values values) {
    // The caller's messageId goes back with the status. After DispatchOK come the call's results,
    // after DispatchException a text and then an error code.
    return Packet(
        [&](CSerializeStream& s) {
          s.writeByte(uint8_t(net::ERMIMessageType::MessageTypeCallRet));
          net::SRMIReturn{messageId, status}.__write(s);
        },
        values);
  }

  void Send(const std::vector<uint8_t>& packet) { protocol->sendDataEncrypt(packet, this); }

  GameService& service;
  int socket;
  std::shared_ptr<net::CGroupProtocol> protocol;
  std::vector<uint8_t> out;
  bool gone = false;
};

GameService::GameService(bool encrypted, int port, Report report)
    : encrypted_(encrypted),
      listener_(ListenOnLoopback(port)),
      port_(PortOf(listener_)),
      report_(std::move(report)) {}

GameService::~GameService() {
  clients_.clear();
  ::close(listener_);
}

void GameService::Watch(std::vector<pollfd>& polls) {
  polls.push_back({listener_, POLLIN, 0});
  for (const auto& client : clients_) {
    // Room to write is asked for only while bytes wait; otherwise a writable socket would wake
    // poll at once, every time.
    polls.push_back({client->socket, short(POLLIN | (client->out.empty() ? 0 : POLLOUT)), 0});
  }
}

void GameService::Serve(std::span<const pollfd> polls) {
  // Entry 0 is the listener, so polls[2] belongs to clients_[1]. This holds because clients_ does
  // not change between Watch and this loop.
  for (size_t i = 1; i < polls.size() && i - 1 < clients_.size(); ++i) {
    Client& client = *clients_[i - 1];
    // Poll reports hang-ups and errors unasked; Receive then meets them as the end of the stream
    // or a failed read.
    if (polls[i].revents & (POLLIN | POLLHUP | POLLERR)) Receive(client);
    if (!client.gone && !client.out.empty()) client.gone = !SendSome(client.socket, client.out);
  }
  const size_t before = clients_.size();
  // Erasing waits until the loop is done, as removing a client earlier would shift the ones behind
  // it off their poll entries.
  std::erase_if(clients_, [](const auto& client) { return client->gone; });
  if (clients_.size() != before) report_(fmt::format("{} client(s) connected", clients_.size()));
  // Accepting comes last because new clients have no entry in this round's polls.
  if (polls[0].revents & POLLIN) Accept();
}

void GameService::Accept() {
  // Takes every waiting connection, until AcceptOne returns a negative value.
  for (int socket; (socket = AcceptOne(listener_)) >= 0;) {
    clients_.push_back(std::make_unique<Client>(*this, socket, encrypted_));
    report_(fmt::format("{} client(s) connected", clients_.size()));
  }
}

void GameService::Receive(Client& client) {
  std::vector<uint8_t> bytes;
  const bool open = ReceiveSome(client.socket, bytes);
  // Bytes that arrived just before the peer closed are still handled; `open` is looked at only at
  // the end.
  if (!bytes.empty()) client.protocol->receiveData(bytes);
  // A throw caught here costs one client. Let through, it would leave Serve and end main's loop
  // for everyone.
  try {
    if (client.protocol->handleData(&client, &client, nullptr) == -1) {
      report_("a client sent data that cannot be parsed; closing it");
      client.gone = true;
      return;
    }
  } catch (const std::exception& error) {
    report_(fmt::format("a client sent a bad call ({}); closing it", error.what()));
    client.gone = true;
    return;
  }
  // Flushing comes before SendSome so that whatever it passes to sendData can leave in this same
  // round.
  client.protocol->flush(&client);
  if (!SendSome(client.socket, client.out) || !open) client.gone = true;
}

}  // namespace ormo::sample
