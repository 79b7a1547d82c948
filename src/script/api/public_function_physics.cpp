// PublicFunction: physics rays, the walkable ground and the navigation mesh.
#include "core/world/common_tool.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "script/api/public_function.h"

namespace ormo::script {
namespace {

// Answers where a point lands on the ground and whether one point can be reached from another. The
// downward casts start at a fixed height and share the layer filter of MAP_MASK(). Path questions
// accept nothing short of a complete path, while straight-line questions ask the mesh whether
// anything stops the line. The ground lookups return a point even on a miss, so callers have to
// recognise the fallback.
constexpr int kAreaCount = 32;

bool HasCompletePath(const Vector3& from, const Vector3& to, int areaMask) {
  engine::NavMeshPath path;
  return engine::Navigation::CalculatePath(from, to, areaMask, path) &&
         path.status == engine::NavMeshPathStatus::Complete;
}

}  // namespace

// The mask is worked out on the first call and kept for the life of the process, so a later change
// in WalkableMask() is not seen here.
int PublicFunction::MAP_MASK() {
  static const int mask = core::CommonTool::WalkableMask();
  return mask;
}

engine::RaycastHit PublicFunction::Raycast(const Ray& ray) {
  engine::RaycastHit hit;
  engine::Physics::Raycast(ray, &hit);
  return hit;
}

engine::RaycastHit PublicFunction::RaycastLayerMask(const Ray& ray, int layerMasks) {
  engine::RaycastHit hit;
  // The argument is inverted: layerMasks names the layers the ray passes through, so 1 << 8 leaves
  // every layer but 8 to be hit.
  engine::Physics::Raycast(ray, &hit, kMaskedRayLength, ~layerMasks);
  return hit;
}

Vector3 PublicFunction::GetHitGroundPoint(float x, float z) {
  engine::RaycastHit hit;
  if (engine::Physics::Raycast(Vector3(x, kGroundRayHeight, z), -kUp, &hit, kGroundRayLength, MAP_MASK()))
    return hit.point;
  return {x, kNoGroundHeight, z};
}

void PublicFunction::SetAutoSimulation(bool automatic) { engine::Physics::SetAutoSimulation(automatic); }

float PublicFunction::GetNavHeight(float x, float z) {
  return core::CommonTool::GetGroundHeightSafe({x, 0, z}, kNavHeightSampleDistance);
}

// The box is cast only when the ray misses. If both miss, isCanArrive is false and the result is
// the start of the cast, up at kNavRayHeight, so check the flag before using the point.
Vector3 PublicFunction::GetNavPos(const Vector3& position, bool& isCanArrive) {
  const Vector3 from(position.x, kNavRayHeight, position.z);
  engine::RaycastHit hit;
  // The box finds ground that a thin ray slips past, such as the far side of a narrow gap.
  isCanArrive = engine::Physics::Raycast(from, -kUp, &hit, kNavRayLength, MAP_MASK()) ||
                engine::Physics::BoxCast(from, Vector3(kNavBoxHalfExtent), -kUp, &hit, Quaternion(1, 0, 0, 0),
                                         kNavRayLength, MAP_MASK());
  return isCanArrive ? hit.point : from;
}

Vector3 PublicFunction::GetStraightMovePos(const Vector3& fromPos, const Vector3& pos) {
  return core::CommonTool::NavmeshRaycast(fromPos, pos, engine::kAllAreas);
}

Vector3 PublicFunction::GetFrontPos(const Vector3& fromPos, const Vector3& targetPos, float frontDis) {
  return core::CommonTool::GetFrontPos(fromPos, targetPos, frontDis);
}

bool PublicFunction::IsNavmeshHasPath(float srcX, float srcY, float srcZ, float destX, float destY,
                                      float destZ, const std::vector<std::string>& filter) {
  unsigned areas = ~0u;
  for (const std::string& name : filter) {
    const int area = engine::Navigation::GetAreaFromName(name);
    // Bit n stands for area n: index 3 clears the value 8. An index outside 0 to 31 is passed
    // over, because shifting a 32-bit value by it is undefined.
    if (area >= 0 && area < kAreaCount) areas &= ~(1u << area);
  }
  return HasCompletePath({srcX, srcY, srcZ}, {destX, destY, destZ}, static_cast<int>(areas));
}

bool PublicFunction::CanStraightMove(float srcX, float srcY, float srcZ, float destX, float destY,
                                     float destZ) {
  const Vector3 destination(destX, destY, destZ);
  engine::NavMeshHit hit;
  if (!engine::Navigation::Raycast({srcX, srcY, srcZ}, destination, &hit, engine::kAllAreas)) return true;
  // A line stopped just short still counts. The slack is compared with a squared distance, so a
  // slack of 0.25 would admit a stop less than 0.5 away.
  return SquaredMagnitude(hit.position - destination) < kStraightMoveSlack;
}

bool PublicFunction::CanMoveDirectly(engine::NavMeshAgent* agent, float x, float y, float z) {
  if (!agent) return false;
  Vector3 target(x, y, z);
  // A height of exactly 0 means "not given" and is replaced by the ground height at x, z.
  if (y == 0) target.y = core::CommonTool::GetGroundHeightSafe({x, 0, z}, kNavHeightSampleDistance);
  const bool wasEnabled = agent->enabled();
  const engine::Handle<engine::NavMeshAgent> alive(agent);  // an enable hook may destroy it
  // A disabled agent is switched on only for the query and switched off again below, so the caller
  // finds it as it was.
  if (!wasEnabled) agent->SetEnabled(true);
  engine::NavMeshPath path;
  const bool found =
      alive && agent->CalculatePath(target, path) && path.status == engine::NavMeshPathStatus::Complete;
  if (!wasEnabled && alive) agent->SetEnabled(false);
  return found;
}

}  // namespace ormo::script
