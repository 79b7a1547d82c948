// A session is the logical channel to one game server, bound one to one to a communicator. It keeps the
// calls waiting for a reply (by message id), the packets parked while there is no connection, the queue of
// connection events raised on the network thread, the keep-alive proxy and the local remote objects.
//
// The pump moves a session forward on the main thread: proccessTimeoutObj fails calls whose time-out has
// passed, processSessionEvent delivers the queued events; the connection then handles received frames and
// flushes the batch. The network thread only queues events and sets or clears the connection. The session
// lock guards the event queue and the connection reference; it is never held while a handler runs.
#pragma once

#include <any>
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "net/rmi/id_map.h"
#include "net/rmi/rmi_define.h"
#include "net/rmi/rmi_object.h"

namespace ormo::net {

class CCommunicator;
class CRMIConnection;
class CSerializeStream;
class IKeepActive;

class CSession : public std::enable_shared_from_this<CSession> {
 public:
  using Record = std::shared_ptr<CRMIObjectBind>;

  static std::shared_ptr<CSession> Make(int id = 0);
  virtual ~CSession();

  int getId() const { return _id; }
  void setId(int id) { _id = id; }
  int getChannelId() const { return _channelId; }
  void setChannelId(int id) { _channelId = id; }
  const std::any& getUserObject() const { return _userObject; }
  void setUserObject(std::any object) { _userObject = std::move(object); }

  std::shared_ptr<CCommunicator> getCommunicator() const;
  // Binds both ways; nothing when already bound to it.
  void bindCommunicator(const std::shared_ptr<CCommunicator>& communicator);
  // Any thread.
  std::shared_ptr<CRMIConnection> getConnection() const;
  void setConnection(std::shared_ptr<CRMIConnection> connection);
  bool clearConnection();
  IKeepActive& getKeepActivePrx() { return *_keepActivePrx; }

  bool isAbandon() const { return _abandon; }
  virtual bool isOffline() const { return _offline; }
  virtual void setOfflineInterval(int seconds) { _offlineIntervalSec = seconds; }
  // Flushes and closes the connection (which queues its close event) and drops out of the session manager.
  virtual bool abandon();
  // Closes now and abandons the session after the given seconds; false when already offline.
  bool offline(int timeoutSec);
  virtual void handleTimeout();

  // Waiting and parked calls.
  int32_t insertBackObject(Record& record);
  bool findRemoveBackObject(int32_t id, Record& record);
  bool removeBackObject(int32_t id);
  // The waiting record of the id, or null.
  CRMIObjectBind* findBackObject(int32_t id);
  bool pushWaitToSendMessage(const Record& record);
  // Takes a parked packet without reply back out.
  bool removeParked(const Record& record);
  // Parked calls that still wait for a reply, in parking order, then the parked packets without reply;
  // both parking places are emptied.
  void peekWaitToSendMessage(std::vector<Record>& records);
  // Every waiting call (their ids are free again); the parked calls are forgotten.
  void peekAllMessage(std::vector<Record>& records);
  bool redirectMessage(const std::shared_ptr<CSession>& session, const SRMICall& call,
                       CSerializeStream& stream);
  bool pushMessage() { return false; }
  void addProxy() {}
  size_t waitingCount() const { return _rmiBackObjectMap.size(); }
  size_t parkedCount() const { return _rmiSendObjectMap.size() + _rmiSendObjectList.size(); }

  // Local remote objects, by operation id.
  bool binding(std::map<uint16_t, std::shared_ptr<CRMIObject>> map);
  bool binding(const std::shared_ptr<CRMIObject>& object);
  bool binding(const std::string& endPoint, const std::shared_ptr<CRMIObject>& object);
  bool remove(const std::string& endPoint, uint16_t id);
  bool remove(uint16_t id);
  std::shared_ptr<CRMIObject> findRMIObject(uint16_t id) const;

  // Pump steps, main thread.
  void proccessTimeoutObj();
  void processSessionEvent();
  // Any thread.
  void addSessionEvent(ESessionEventType type);

 protected:
  CSession();

 private:
  std::atomic<bool> _abandon = false;
  std::atomic<bool> _offline = false;
  int _id = 0;
  int _channelId = 0;
  int _offlineIntervalSec = 0;
  std::shared_ptr<CCommunicator> _communicator;
  std::unique_ptr<IKeepActive> _keepActivePrx;
  std::shared_ptr<CRMIConnection> _connection;
  std::any _userObject;
  std::map<uint16_t, std::shared_ptr<CRMIObject>> _rmiObjectMap;
  CIDMap<Record> _rmiBackObjectMap;
  std::vector<std::pair<int32_t, Record>> _rmiSendObjectMap;  // in parking order, one per id
  std::vector<Record> _rmiSendObjectList;
  std::vector<ESessionEventType> _eventList;
  std::vector<ESessionEventType> _delivering;
  std::vector<int32_t> _keyList;
  bool _processEvent = false;
  mutable std::mutex _lockObj;
  std::shared_ptr<void> _offlineTimer;
};

// Sessions a listening side makes per accepted connection. This client fills none.
class CSessionEvent {
 public:
  virtual ~CSessionEvent() = default;
  virtual bool onStart(std::shared_ptr<CSession>& session, const std::shared_ptr<CRMIConnection>& connection);
  virtual void onAbandon(const std::shared_ptr<CSession>& /*session*/) {}
};

class CSessionManager {
 public:
  static CSessionManager& instance();
  int makeSessionId();
  bool createSession(std::shared_ptr<CSession>& session, const std::shared_ptr<CRMIConnection>& connection);
  std::shared_ptr<CSession> getSession(int id) const;
  bool remove(int id);
  void addObject(const std::string& endPoint, const std::shared_ptr<CRMIObject>& object);
  void removeObject(const std::string& endPoint, uint16_t id);
  void flush(std::chrono::steady_clock::time_point dt);
  const std::shared_ptr<CSessionEvent>& getSessionEvent() const { return _sessionEvent; }
  void setSessionEvent(std::shared_ptr<CSessionEvent> event) { _sessionEvent = std::move(event); }

 private:
  mutable std::recursive_mutex _lock;  // the offline timer removes sessions from the network thread
  int _autoId = 0;
  std::shared_ptr<CSessionEvent> _sessionEvent = std::make_shared<CSessionEvent>();
  std::unordered_map<int, std::shared_ptr<CSession>> _sessionMap;
};

}  // namespace ormo::net
