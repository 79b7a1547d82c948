#include "script/bridge/lua_session_manager.h"

#include <vector>

#include "core/logger.h"
#include "engine/base/global.h"
#include "net/rmi/communicator.h"
#include "net/rmi/connection.h"
#include "script/bridge/lua_qrn_outgoing.h"

namespace ormo::script {
namespace {

Global<CLuaSessionManager> registry;

// The types the pump serves.
constexpr int kPumpedTypes[] = {1, 2};

// Gives back a call that will never end, with its script handlers dropped uncalled.
void Forget(std::shared_ptr<net::CRMIObjectBind>& record) {
  if (!record) return;
  record->stopTimeout();
  if (auto answer = std::dynamic_pointer_cast<QRNLuaRmiFunction>(record->getRMIObject())) answer->drop();
  net::CRMIObjectBind::Delete(std::move(record));
}

}  // namespace

void CLuaConnectionEvent::onConnected(const std::shared_ptr<net::CRMIConnection>&,
                                      const std::shared_ptr<net::CSession>&) {
  onEvent(EventTypeOnConnect, 0, "");
}

void CLuaConnectionEvent::onClosed(const std::shared_ptr<net::CRMIConnection>&) {
  onEvent(EventTypeOnClose, 0, "");
}

void CLuaConnectionEvent::onConnectError(const std::string&, const std::shared_ptr<net::CSession>&) {
  onEvent(EventTypeOnConnectError, 0, url_);
}

void CLuaConnectionEvent::onEvent(int eventType, int code, const std::string& serverUrl) {
  eventHandler(sessionType, eventType, code, serverUrl);
}

CLuaSessionManager& CLuaSessionManager::Instance() { return *registry; }

void CLuaSessionManager::createSession(int sessionType, const std::string& url, SessionEventHandler handler) {
  isOnRestart = false;
  core::Logger::LogSys("[LogSys] createSession url :: " + url);
  if (sessionMap.contains(sessionType)) return;

  auto event = std::make_shared<CLuaConnectionEvent>(std::move(handler), sessionType, url);
  std::shared_ptr<net::CSession> session;
  net::CCommunicatorManager::instance().createSession(sessionType, url, session, event);
  // One communicator per address: a second type on a stored session's address shares that session, its
  // connection and its handler, and must not start the communicator's one connect over again.
  for (const auto& [type, stored] : sessionMap) {
    if (stored == session) {
      sessionMap[sessionType] = session;
      return;
    }
  }
  const std::shared_ptr<net::CCommunicator> communicator = session->getCommunicator();
  // Fixed here for the life of this session: frames are encrypted or plain from the first one on.
  communicator->SetIsEncry(isEncry);
  communicator->setConnecting(false);
  if (communicator->connect() != 0 && communicator->getConnectionEvent()) {
    // Stored all the same, so that the next pump tells the script that the connect failed.
    session->addSessionEvent(net::ESessionEventType::ESessionEventError);
  }
  sessionMap[sessionType] = session;
}

void CLuaSessionManager::abandon(int sessionType) {
  const auto found = sessionMap.find(sessionType);
  if (found == sessionMap.end()) return;
  const std::shared_ptr<net::CSession> session = found->second;
  if (const std::shared_ptr<net::CCommunicator> communicator = session->getCommunicator())
    net::CCommunicatorManager::instance().removeCommunicator(communicator->getServerURL());
  sessionMap.erase(sessionType);

  std::vector<std::shared_ptr<net::CRMIObjectBind>> records;
  session->peekAllMessage(records);
  session->peekWaitToSendMessage(records);
  for (std::shared_ptr<net::CRMIObjectBind>& record : records) Forget(record);
  session->processSessionEvent();
}

std::shared_ptr<net::CSession> CLuaSessionManager::getSession(int sessionType) const {
  const auto found = sessionMap.find(sessionType);
  return found == sessionMap.end() ? nullptr : found->second;
}

void CLuaSessionManager::removeSession(int sessionType) { sessionMap.erase(sessionType); }

void CLuaSessionManager::handleData(int sessionType) {
  // Held for the whole step: a handler may abandon its own session while its data is being parsed.
  const std::shared_ptr<net::CSession> session = getSession(sessionType);
  if (!session) return;
  session->proccessTimeoutObj();
  session->processSessionEvent();
  if (const std::shared_ptr<net::CRMIConnection> connection = session->getConnection())
    connection->activeHandleData();
  if (const std::shared_ptr<net::CRMIConnection> connection = session->getConnection()) connection->flush();
}

void CLuaSessionManager::runLoop() {
  for (const int type : kPumpedTypes) handleData(type);
}

void CLuaSessionManager::SetIsEncry(bool value) {
  isEncry = value;
  core::Logger::Log(std::string("[Log] SetIsEncry:") + (value ? "True" : "False"));
}

void CLuaSessionManager::destroyLuaQrnSession() {
  CLuaSessionManager& manager = Instance();
  for (const int type : kPumpedTypes) manager.abandon(type);
  manager.isOnRestart = true;
}

}  // namespace ormo::script
