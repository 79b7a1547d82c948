/*
 * Keeps one communicator per address text and starts its connection. The manager creates an entry
 * on first use, and Make gives it a protocol stack that its connection shares. A session has to be
 * bound before connect, because connect hands the bound session to the connection, and a connect
 * that completes without one is closed again. Removing an address abandons its session, whereas
 * closing the manager only unbinds the sessions and drops its own references.
 */
#include "net/rmi/communicator.h"

#include <fmt/format.h>

#include <charconv>

#include "core/logger.h"
#include "engine/base/error.h"
#include "engine/base/global.h"
#include "net/frame/frame_protocol.h"
#include "net/frame/group_protocol.h"
#include "net/rmi/connection.h"
#include "net/rmi/session.h"

namespace ormo::net {
namespace {

Global<CCommunicatorManager> communicatorManager;

// The port of an address; raises for text that is not a 32-bit number.
int32_t ParsePort(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  // std::from_chars accepts a minus sign but no plus, so one plus is dropped here: " +8080 " gives
  // 8080.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  int32_t port = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), port);
  // The end check refuses trailing text: "80a" stops at the "a" and raises. "70000" passes here
  // and is turned down by the range check in connect.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
    throw Error("the port \"{}\" of a server address is not a number", text);
  }
  return port;
}

}  // namespace

std::shared_ptr<CCommunicator> CCommunicator::Make() {
  // std::make_shared cannot call the protected constructor; this local type has a public one.
  struct Made : CCommunicator {};
  std::shared_ptr<CCommunicator> communicator = std::make_shared<Made>();
  communicator->_protocol = std::make_shared<CGroupProtocol>(std::make_shared<CProtocol>());
  communicator->_connection =
      std::make_shared<CRMIConnection>(communicator->_protocol, nullptr, communicator->_proccessMessageType);
  // Has to follow construction, because the connection refers back weakly to an object that must
  // already be shared.
  communicator->_connection->setCommunicator(communicator);
  return communicator;
}

void CCommunicator::setConnectionEvent(std::shared_ptr<IRMIConnectionEvent> event) {
  const std::lock_guard lock(_lock);
  _connectionEvent = std::move(event);
}

std::shared_ptr<IRMIConnectionEvent> CCommunicator::getConnectionEvent() const {
  const std::lock_guard lock(_lock);
  return _connectionEvent;
}

void CCommunicator::setBindingSession(const std::shared_ptr<CSession>& session) {
  {
    const std::lock_guard lock(_lock);
    // Binding the same session again ends here, so a bindCommunicator that calls back with it does
    // not recurse.
    if (_session.lock() == session) return;
    _session = session;
  }
  // Called with _lock released: the mutex is not recursive, and getBindingSession would block if
  // reached from inside this call.
  if (session) session->bindCommunicator(shared_from_this());
}

std::shared_ptr<CSession> CCommunicator::getBindingSession() const {
  const std::lock_guard lock(_lock);
  return _session.lock();
}

void CCommunicator::setProtocols(std::shared_ptr<IProtocol> protocol,
                                 std::shared_ptr<IProtocol> prepareProtocol) {
  _protocol = std::move(protocol);
  _prepareProtocol = std::move(prepareProtocol);
}

void CCommunicator::SetIsEncry(bool isEncry) {
  if (_protocol) _protocol->setIsEncry(isEncry);
}

int CCommunicator::connect() {
  if (_connecting) return 0;
  if (_url.empty()) return -1;
  const size_t colon = _url.find(':');
  if (colon == std::string::npos || _url.find(':', colon + 1) != std::string::npos) return -1;
  const std::string host = _url.substr(0, colon);
  // Raises before _connecting is set, so a bad port does not leave the communicator looking busy.
  const int32_t port = ParsePort(std::string_view(_url).substr(colon + 1));
  if (port < 0 || port > 65535) return -1;

  _connecting = true;
  _connection->setSession(getBindingSession());
  try {
    _connection->connect(host, port);
  } catch (const std::exception& error) {
    // Nothing is under way: a later connect must not take this attempt for a running one.
    _connecting = false;
    core::Logger::LogSys(fmt::format("[LogSys] connect {} failed to start: {}", _url, error.what()));
    return -1;
  }
  return 0;
}

CCommunicatorManager& CCommunicatorManager::instance() { return *communicatorManager; }

bool CCommunicatorManager::createCommunicator(const std::string& url,
                                              std::shared_ptr<CCommunicator>& communicator,
                                              std::shared_ptr<IRMIConnectionEvent> connectionEvent) {
  std::shared_ptr<CCommunicator>& slot = _communicatorMap[url];
  // A known address keeps the handler it was made with; the one passed now is ignored.
  if (!slot) {
    slot = CCommunicator::Make();
    slot->setServerURL(url);
    slot->setConnectionEvent(std::move(connectionEvent));
  }
  communicator = slot;
  return true;
}

bool CCommunicatorManager::createSession(int id, const std::string& url, std::shared_ptr<CSession>& session,
                                         std::shared_ptr<IRMIConnectionEvent> connectionEvent) {
  // The id is looked up before the address: for a known id, url and handler go unused.
  if (std::shared_ptr<CSession> known = CSessionManager::instance().getSession(id)) {
    session = std::move(known);
    return true;
  }
  std::shared_ptr<CCommunicator> communicator;
  createCommunicator(url, communicator, std::move(connectionEvent));
  // An address with a live session returns that one, even if its id differs from the id asked for.
  session = communicator->getBindingSession();
  if (!session) {
    session = CSession::Make(id);
    session->bindCommunicator(communicator);
  }
  return true;
}

bool CCommunicatorManager::removeCommunicator(const std::string& url,
                                              std::shared_ptr<CCommunicator>& communicator) {
  const auto found = _communicatorMap.find(url);
  if (found == _communicatorMap.end()) return false;
  // Taken out of the map before abandon runs, so the address is already forgotten while the
  // session shuts down.
  communicator = std::move(found->second);
  _communicatorMap.erase(found);
  if (const std::shared_ptr<CSession> session = communicator->getBindingSession()) session->abandon();
  return true;
}

bool CCommunicatorManager::removeCommunicator(const std::string& url) {
  std::shared_ptr<CCommunicator> communicator;
  return removeCommunicator(url, communicator);
}

bool CCommunicatorManager::close() {
  for (auto& [url, communicator] : _communicatorMap) communicator->setBindingSession(nullptr);
  _communicatorMap.clear();
  return true;
}

}  // namespace ormo::net
