/*
 * Queues messages from any thread and hands them to scene objects on the main thread, through an
 * input-phase handler that Join registers.
 */
#include "engine/device/host_messages.h"

#include <mutex>
#include <vector>

#include "engine/base/global.h"
#include "engine/describe/class_info.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace ormo::engine {
namespace {

struct Message {
  std::string object;
  std::string method;
  std::string text;
};

struct State {
  std::mutex mutex;
  std::vector<Message> queue;
  bool joined = false;  // main thread only
};
Global<State> state;

}  // namespace

void HostMessages::Send(std::string object, std::string method, std::string text) {
  State& s = *state;
  const std::lock_guard lock(s.mutex);
  s.queue.push_back({std::move(object), std::move(method), std::move(text)});
}

void HostMessages::Join() {
  State& s = *state;
  // A second handler would run Deliver twice a frame and pick up messages sent during the first
  // run.
  if (s.joined) return;
  s.joined = true;
  World::AddPhaseHandler(Phase::kInput, [] { Deliver(); });
}

void HostMessages::Deliver() {
  std::vector<Message> due;
  {
    State& s = *state;
    const std::lock_guard lock(s.mutex);
    // Taking the batch out lets SendMessage run without the lock, so a method it calls may Send
    // again.
    due.swap(s.queue);
  }
  for (const Message& message : due) {
    // Looked up afresh per message, since handling an earlier one may have changed the scene.
    SceneObject* target = SceneObject::Find(message.object);
    if (!target) continue;
    target->SendMessage(message.method, MessageValue(message.text));
  }
}

size_t HostMessages::pending() {
  State& s = *state;
  const std::lock_guard lock(s.mutex);
  return s.queue.size();
}

}  // namespace ormo::engine
