/*
 * Keeps the single set of entity callbacks and hands out references to it.
 */
#include "entity/facade/entity_callbacks.h"

#include "engine/base/global.h"

namespace ormo::entity {
namespace {

Global<EntityCallbacks> callbacks;

}  // namespace

EntityCallbacks& Callbacks() { return *callbacks; }

}  // namespace ormo::entity
