/*
 * Keeps one host pointer in a global slot without owning it; the static helpers read it anew on
 * each call.
 */
#include "core/host/app_host.h"

#include "core/logger.h"
#include "engine/base/global.h"
#include "engine/scene/component.h"

namespace ormo::core {
namespace {

Global<AppHost*> current;

}  // namespace

AppHost* AppHost::Current() { return *current; }

void AppHost::Set(AppHost* host) { *current = host; }

engine::Component* AppHost::CurrentRoutineHost() {
  AppHost* host = Current();
  return host ? &host->RoutineHost() : nullptr;
}

// With no host, the routine is destroyed unstarted on return, and the empty id tells the caller
// so.
engine::RoutineId AppHost::StartHostedRoutine(engine::Routine routine) {
  AppHost* host = Current();
  if (!host) {
    Logger::LogWarn("[AppHost](StartHostedRoutine)no app object yet: the routine is dropped");
    return {};
  }
  return host->RoutineHost().StartRoutine(std::move(routine));
}

}  // namespace ormo::core
