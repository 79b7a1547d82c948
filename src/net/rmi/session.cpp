/*
 * Tracks the calls of one server channel from parking to completion and passes connection events
 * to the main thread. A call with a reply enters _rmiBackObjectMap first and may then also be
 * parked; taking it out of the map drops the parked packet too. Events are queued under _lockObj
 * and delivered without it, so handlers can call back into the session. A session ends through
 * abandon(), at once or when the timer of offline() fires, and CSessionManager reports that end to
 * its CSessionEvent.
 */
#include "net/rmi/session.h"

#include <algorithm>

#include "core/logger.h"
#include "engine/base/global.h"
#include "net/io/net_service.h"
#include "net/rmi/communicator.h"
#include "net/rmi/connection.h"
#include "net/rmi/incoming.h"
#include "net/rmi/keep_active.h"
#include "net/rmi/outgoing.h"

namespace ormo::net {
namespace {

Global<CSessionManager> sessionManager;

}  // namespace

CSession::CSession() : _keepActivePrx(std::make_unique<IKeepActive>()) {}

// Defined here because the unique_ptr needs the full IKeepActive type, which the header only
// declares.
CSession::~CSession() = default;

// The local type gives make_shared a way to the protected constructor. The proxy is bound
// afterwards, since no shared_ptr to the session exists while it is being constructed.
std::shared_ptr<CSession> CSession::Make(int id) {
  struct Made : CSession {};
  std::shared_ptr<CSession> session = std::make_shared<Made>();
  session->_id = id;
  session->_keepActivePrx->bindSession(session);
  return session;
}

std::shared_ptr<CCommunicator> CSession::getCommunicator() const {
  const std::lock_guard lock(_lockObj);
  return _communicator;
}

void CSession::bindCommunicator(const std::shared_ptr<CCommunicator>& communicator) {
  {
    const std::lock_guard lock(_lockObj);
    if (_communicator == communicator) return;
    _communicator = communicator;
  }
  // Called after the lock is released: _lockObj is not recursive, so a call back into this session
  // would otherwise deadlock. Such a call with the same communicator stops at the equality test
  // above. A null communicator unbinds this side only.
  if (communicator) communicator->setBindingSession(shared_from_this());
}

std::shared_ptr<CRMIConnection> CSession::getConnection() const {
  const std::lock_guard lock(_lockObj);
  return _connection;
}

void CSession::setConnection(std::shared_ptr<CRMIConnection> connection) {
  const std::lock_guard lock(_lockObj);
  _connection = std::move(connection);
}

// Test and reset share one lock, so of two threads clearing the same connection only one gets
// true.
bool CSession::clearConnection() {
  const std::lock_guard lock(_lockObj);
  if (!_connection) return false;
  _connection.reset();
  return true;
}

bool CSession::abandon() {
  if (const std::shared_ptr<CRMIConnection> connection = getConnection()) {
    // Flushed first, so that batched packets go out before the close.
    connection->flush();
    connection->close();
  } else if (const std::shared_ptr<CCommunicator> communicator = getCommunicator()) {
    communicator->getConnection()->markAbandoned();  // a connect still under way closes when it completes
  }
  CSessionManager::instance().remove(_id);
  _abandon = true;
  return true;
}

bool CSession::offline(int timeoutSec) {
  if (isOffline()) {
    core::Logger::Log("[LogSys] CSession offline, Session has already offline");
    return false;
  }
  if (const std::shared_ptr<CRMIConnection> connection = getConnection()) {
    connection->flush();
    connection->close();
    clearConnection();
  }
  // The timer holds a weak reference and does not keep the session alive; if the session is gone,
  // nothing happens. A negative time counts as 0, and 30 gives 30000 ms.
  _offlineTimer = NetService::instance().startTimer(std::chrono::milliseconds(std::max(0, timeoutSec) * 1000),
                                                    [weak = weak_from_this()] {
                                                      if (const auto session = weak.lock())
                                                        session->handleTimeout();
                                                    });
  // Must be set before remove(), which skips onAbandon and keeps the user object for an offline
  // session. Both are then left to handleTimeout().
  _offline = true;
  CSessionManager::instance().remove(_id);
  return true;
}

// offline() has already taken the session out of the manager, so the remove() inside abandon()
// finds nothing and reports nothing; onAbandon is called here instead. The user object goes last,
// so the handler can still read it.
void CSession::handleTimeout() {
  abandon();
  CSessionManager& manager = CSessionManager::instance();
  if (const std::shared_ptr<CSessionEvent>& event = manager.getSessionEvent())
    event->onAbandon(shared_from_this());
  _userObject.reset();
}

int32_t CSession::insertBackObject(Record& record) {
  Record stored = record;
  return _rmiBackObjectMap.insert(stored);
}

// The pointer does not own the record; use it only while the call stays in the map.
CRMIObjectBind* CSession::findBackObject(int32_t id) {
  Record* found = _rmiBackObjectMap.findValue(id);
  return found ? found->get() : nullptr;
}

bool CSession::findRemoveBackObject(int32_t id, Record& record) {
  if (!_rmiBackObjectMap.findRemove(id, record)) return false;
  // Without this a call that has already ended, by its time-out for example, would still be sent
  // once the connection is up.
  std::erase_if(_rmiSendObjectMap, [id](const auto& parked) { return parked.first == id; });
  return true;
}

bool CSession::removeBackObject(int32_t id) {
  Record record;
  return findRemoveBackObject(id, record);
}

// Packets that expect no reply, and all kinds other than RMI, go to the plain list. A call with an
// id is parked only while it waits for its reply; otherwise the result is false. Parking an id
// again replaces its record in place: 5, 7, then 5 again keeps the order 5, 7.
bool CSession::pushWaitToSendMessage(const Record& record) {
  const int32_t id = record->getMessageId();
  if (id == 0 || record->getMessageType() != EMessageType::EMessageTypeRMI) {
    _rmiSendObjectList.push_back(record);
    return true;
  }
  if (!_rmiBackObjectMap.find(id)) return false;
  const auto same = std::find_if(_rmiSendObjectMap.begin(), _rmiSendObjectMap.end(),
                                 [id](const auto& parked) { return parked.first == id; });
  if (same != _rmiSendObjectMap.end()) {
    same->second = record;
  } else {
    _rmiSendObjectMap.emplace_back(id, record);
  }
  return true;
}

// Compares pointers, not contents, and searches only the plain list; parked calls with a reply
// leave through findRemoveBackObject.
bool CSession::removeParked(const Record& record) {
  const auto found = std::find(_rmiSendObjectList.begin(), _rmiSendObjectList.end(), record);
  if (found == _rmiSendObjectList.end()) return false;
  _rmiSendObjectList.erase(found);
  return true;
}

// Appends to records without clearing it. Calls with a reply come first whatever the parking time:
// a packet with id 0 parked before calls 3 and 4 comes out after them.
void CSession::peekWaitToSendMessage(std::vector<Record>& records) {
  for (auto& [id, record] : _rmiSendObjectMap) {
    if (_rmiBackObjectMap.find(id)) records.push_back(std::move(record));
  }
  _rmiSendObjectMap.clear();
  for (Record& record : _rmiSendObjectList) records.push_back(std::move(record));
  _rmiSendObjectList.clear();
}

void CSession::peekAllMessage(std::vector<Record>& records) {
  _rmiBackObjectMap.findRemoveAll(records);
  // _rmiSendObjectList stays as it is: nothing waits on those packets, and the next
  // peekWaitToSendMessage still returns them.
  _rmiSendObjectMap.clear();
}

bool CSession::redirectMessage(const std::shared_ptr<CSession>& session, const SRMICall& call,
                               CSerializeStream& stream) {
  COutgoing::invokeAsyncNoBack(session, call, stream, ERMIMessageType::MessageTypeCallRedirect);
  return true;
}

// Replaces the whole table, whereas binding an object adds its ids and takes over those already
// bound.
bool CSession::binding(std::map<uint16_t, std::shared_ptr<CRMIObject>> map) {
  _rmiObjectMap = std::move(map);
  return true;
}

bool CSession::binding(const std::shared_ptr<CRMIObject>& object) {
  for (const auto& [id, info] : object->getRMIInfos()) _rmiObjectMap[id] = object;
  return true;
}

bool CSession::binding(const std::string& endPoint, const std::shared_ptr<CRMIObject>& object) {
  const std::shared_ptr<CRMIConnection> connection = getConnection();
  if (!connection || connection->getEndPointName() != endPoint) return false;
  return binding(object);
}

bool CSession::remove(const std::string& endPoint, uint16_t id) {
  const std::shared_ptr<CRMIConnection> connection = getConnection();
  if (!connection || connection->getEndPointName() != endPoint) return false;
  return remove(id);
}

bool CSession::remove(uint16_t id) { return _rmiObjectMap.erase(id) > 0; }

std::shared_ptr<CRMIObject> CSession::findRMIObject(uint16_t id) const {
  const auto found = _rmiObjectMap.find(id);
  return found == _rmiObjectMap.end() ? nullptr : found->second;
}

void CSession::proccessTimeoutObj() {
  // Keeps the session alive should a callback drop the last other reference.
  const std::shared_ptr<CSession> self = shared_from_this();
  _keyList.clear();
  for (const auto& [id, record] : _rmiBackObjectMap.getIdMap()) _keyList.push_back(id);
  // A callback may start calls, and so insert ids, while this runs: the ids were copied first.
  for (size_t i = 0; i < _keyList.size(); ++i) {
    // Looked up again for each id, because an earlier callback may have ended this call. Calls
    // started by a callback are not in _keyList and get their first check at the next pass.
    Record* record = _rmiBackObjectMap.findValue(_keyList[i]);
    if (record && (*record)->isTimeout()) CIncomming::proccessTimeoutException(*record);
  }
  _keyList.clear();
}

void CSession::addSessionEvent(ESessionEventType type) {
  const std::lock_guard lock(_lockObj);
  _eventList.push_back(type);
}

void CSession::processSessionEvent() {
  const std::shared_ptr<CSession> self = shared_from_this();  // a handler may abandon its session
  std::shared_ptr<CCommunicator> communicator;
  std::shared_ptr<IRMIConnectionEvent> handler;
  {
    const std::lock_guard lock(_lockObj);
    communicator = _communicator;
    handler = communicator ? communicator->getConnectionEvent() : nullptr;
    // Without a handler the queued events are dropped, not kept for one set later.
    if (!handler) {
      _eventList.clear();
      return;
    }
    // A handler that pumps again returns here, so _delivering is not overwritten under the running
    // loop and no event is delivered twice.
    if (_processEvent) return;
    _processEvent = true;
    _delivering = _eventList;
  }
  // An event counts as delivered once its handler has been called, also when the handler raises; what is
  // left comes at the next pump.
  size_t delivered = 0;
  const auto finish = [&] {
    const std::lock_guard lock(_lockObj);
    _eventList.erase(_eventList.begin(), _eventList.begin() + std::ptrdiff_t(delivered));
    _processEvent = false;
  };
  try {
    for (; delivered < _delivering.size();) {
      // Counted before the handler runs. With Connect and Close queued and onConnected raising,
      // delivered is 1, so Connect is erased and Close stays.
      const ESessionEventType event = _delivering[delivered++];
      switch (event) {
        case ESessionEventType::ESessionEventConnect:
          handler->onConnected(getConnection(), self);
          break;
        case ESessionEventType::ESessionEventError:
          handler->onConnectError(communicator->getServerURL(), self);
          break;
        case ESessionEventType::ESessionEventClose: {
          // Taken from the communicator, since the session's own reference may already be cleared.
          // Data received before the close is handled first, so onClosed comes after it.
          const std::shared_ptr<CRMIConnection> connection = communicator->getConnection();
          connection->handleDataLeftAtClose();
          handler->onClosed(connection);
          break;
        }
      }
    }
  } catch (...) {
    // If _processEvent stayed true, every later pump would return without delivering.
    finish();
    throw;
  }
  finish();
}

bool CSessionEvent::onStart(std::shared_ptr<CSession>& session, const std::shared_ptr<CRMIConnection>&) {
  session = CSession::Make();
  return true;
}

CSessionManager& CSessionManager::instance() { return *sessionManager; }

// The first id is 1. The lock is recursive, so createSession can call this while holding it.
int CSessionManager::makeSessionId() {
  const std::lock_guard lock(_lock);
  return ++_autoId;
}

bool CSessionManager::createSession(std::shared_ptr<CSession>& session,
                                    const std::shared_ptr<CRMIConnection>& connection) {
  const std::lock_guard lock(_lock);
  // An onStart that returns true must have set session, which is used below without a test.
  if (!_sessionEvent || !_sessionEvent->onStart(session, connection)) return false;
  int id = makeSessionId();
  while (_sessionMap.contains(id)) id = makeSessionId();
  session->setId(id);
  _sessionMap[id] = session;
  return true;
}

std::shared_ptr<CSession> CSessionManager::getSession(int id) const {
  const std::lock_guard lock(_lock);
  const auto found = _sessionMap.find(id);
  return found == _sessionMap.end() ? nullptr : found->second;
}

// The entry leaves the map under the lock, but onAbandon runs after this function has released it;
// the local reference keeps the session alive until then. A second remove of the same id returns
// false and reports nothing.
bool CSessionManager::remove(int id) {
  std::shared_ptr<CSession> session;
  {
    const std::lock_guard lock(_lock);
    const auto found = _sessionMap.find(id);
    if (found == _sessionMap.end()) return false;
    session = std::move(found->second);
    _sessionMap.erase(found);
  }
  if (!session->isOffline()) {
    if (_sessionEvent) _sessionEvent->onAbandon(session);
    session->setUserObject({});
  }
  return true;
}

// Reaches only sessions now in the map whose connection has this end point name; later sessions
// have to be bound on their own.
void CSessionManager::addObject(const std::string& endPoint, const std::shared_ptr<CRMIObject>& object) {
  const std::lock_guard lock(_lock);
  for (auto& [id, session] : _sessionMap) session->binding(endPoint, object);
}

void CSessionManager::removeObject(const std::string& endPoint, uint16_t id) {
  const std::lock_guard lock(_lock);
  for (auto& [sessionId, session] : _sessionMap) session->remove(endPoint, id);
}

// The lock is held for the whole round, so other threads cannot add or remove sessions until every
// connection is flushed.
void CSessionManager::flush(std::chrono::steady_clock::time_point dt) {
  const std::lock_guard lock(_lock);
  for (auto& [id, session] : _sessionMap) {
    if (const std::shared_ptr<CRMIConnection> connection = session->getConnection()) connection->flush(dt);
  }
}

}  // namespace ormo::net
