// CLuaSessionManager: the sessions that scripts open to game servers, one per small integer session type,
// and the network pump that NetManager runs every third frame.
//
//   CLuaSessionManager.Instance():SetIsEncry(true)              -- before the session is made
//   CLuaSessionManager.Instance():createSession(1, "127.0.0.1:7000", function(type, event, code, url) end)
//
// Connection events reach the session's handler inside the pump as 1 connected, 2 closed and 3 connect
// failed (with the url). They replace the engine's own handling: calls made before the connection is up are
// never sent, and they and the calls waiting at a close end by their time-out. A session stays stored after
// it closed or failed; a script reconnects with abandon and createSession. Only types 1 and 2 are pumped.
//
// Main thread only: every script callback runs inside runLoop or abandon.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/base/callback.h"
#include "engine/describe/class_info.h"
#include "net/rmi/connection_event.h"
#include "net/rmi/session.h"
#include "script/bridge/net_values.h"

namespace ormo::script {

// (sessionType, eventType, code, url)
using SessionEventHandler = engine::Callback<void(int, int, int, std::string)>;

enum EventType : int { EventTypeOnConnect = 1, EventTypeOnClose = 2, EventTypeOnConnectError = 3 };

// Relays a session's connection events to its script handler, and does nothing else.
class CLuaConnectionEvent : public net::CRMIConnectionEvent {
 public:
  CLuaConnectionEvent(SessionEventHandler handler, int sessionType, std::string url)
      : eventHandler(std::move(handler)), sessionType(sessionType), url_(std::move(url)) {}

  void onConnected(const std::shared_ptr<net::CRMIConnection>& connection,
                   const std::shared_ptr<net::CSession>& session) override;
  void onClosed(const std::shared_ptr<net::CRMIConnection>& connection) override;
  void onConnectError(const std::string& serverUrl, const std::shared_ptr<net::CSession>& session) override;
  void onEvent(int eventType, int code, const std::string& serverUrl);

  SessionEventHandler eventHandler;
  int sessionType;

 private:
  std::string url_;
};

class CLuaSessionManager {
 public:
  CLuaSessionManager() = default;
  // One registry: scripts hold it by reference.
  CLuaSessionManager(const CLuaSessionManager&) = delete;
  CLuaSessionManager& operator=(const CLuaSessionManager&) = delete;

  static CLuaSessionManager& Instance();

  void createSession(int sessionType, const std::string& url, SessionEventHandler handler);
  // Closes the session (a connected one tells its handler 2 before this returns) and forgets the type.
  // Calls still waiting on it never end: their handlers are dropped uncalled.
  void abandon(int sessionType);
  std::shared_ptr<net::CSession> getSession(int sessionType) const;
  // Forgets the type; the connection stays as it is.
  void removeSession(int sessionType);
  // One session type's pump step: time-outs, connection events, received data, then the send batch.
  void handleData(int sessionType);
  void runLoop();
  void SetIsEncry(bool value);
  static void destroyLuaQrnSession();

  bool isOnRestart = false;

  static void Describe(auto& type) {
    type.Named("CLuaSessionManager");
    type.Static("Instance", &CLuaSessionManager::Instance, engine::Says("", "the one session registry"));
    type.Static("destroyLuaQrnSession", &CLuaSessionManager::destroyLuaQrnSession,
                engine::Says("", "abandons both sessions and marks the registry as restarting"));
    type.Method("createSession", &CLuaSessionManager::createSession,
                engine::Says("sessionType, url, handler",
                             "opens a game-server session to \"host:port\": handler(sessionType, eventType, "
                             "code, url) hears its connection events"));
    type.Method("abandon", &CLuaSessionManager::abandon,
                engine::Says("sessionType", "closes the session; calls still waiting on it never end"));
    type.Method("getSession", &CLuaSessionManager::getSession,
                engine::Says("sessionType", "the session of that type, or nil"));
    type.Method("removeSession", &CLuaSessionManager::removeSession,
                engine::Says("sessionType", "forgets the type; the connection stays"));
    type.Method(
        "handleData", &CLuaSessionManager::handleData,
        engine::Says("sessionType",
                     "pumps one session: time-outs, connection events, received data, then the send batch"));
    type.Method("runLoop", &CLuaSessionManager::runLoop, engine::Says("", "pumps both sessions"));
    type.Method("SetIsEncry", &CLuaSessionManager::SetIsEncry,
                engine::Says("value", "switches encryption of the sessions created afterwards"));
    type.Field("isOnRestart", &CLuaSessionManager::isOnRestart,
               engine::Says("true while the client restarts"));
    type.Enum("EventType",
              {{"EventTypeOnConnect", EventTypeOnConnect},
               {"EventTypeOnClose", EventTypeOnClose},
               {"EventTypeOnConnectError", EventTypeOnConnectError}},
              engine::Says("connection events: 1 connected, 2 closed, 3 could not connect"));
  }

 private:
  std::map<int, std::shared_ptr<net::CSession>> sessionMap;
  bool isEncry = false;
};

}  // namespace ormo::script
