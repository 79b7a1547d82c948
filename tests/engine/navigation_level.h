// A small level for the navigation tests: ground with a wall across the middle, a gap with an island
// beyond it that only an off-mesh link reaches, and a slope.
#pragma once

#include "engine/navigation/nav_mesh_bake.h"

namespace ormo::engine::testing {

struct LevelBuilder {
  NavMeshSource source;

  void Quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, int area = kWalkableArea) {
    const auto base = static_cast<std::uint32_t>(source.vertices.size());
    source.vertices.insert(source.vertices.end(), {a, b, c, d});
    source.indices.insert(source.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    source.areas.insert(source.areas.end(),
                        {static_cast<std::uint8_t>(area), static_cast<std::uint8_t>(area)});
  }
  void Floor(float x0, float z0, float x1, float z1, float y, int area = kWalkableArea) {
    Quad({x0, y, z0}, {x0, y, z1}, {x1, y, z1}, {x1, y, z0}, area);
  }
  void Box(Vector3 lo, Vector3 hi) {
    Floor(lo.x, lo.z, hi.x, hi.z, hi.y);
    Quad({lo.x, lo.y, lo.z}, {lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, lo.y, lo.z});
    Quad({lo.x, lo.y, hi.z}, {lo.x, hi.y, hi.z}, {hi.x, hi.y, hi.z}, {hi.x, lo.y, hi.z});
    Quad({lo.x, lo.y, lo.z}, {lo.x, hi.y, lo.z}, {lo.x, hi.y, hi.z}, {lo.x, lo.y, hi.z});
    Quad({hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z}, {hi.x, lo.y, hi.z});
  }
};

// Ground from (-10, -10) to (10, 10); a wall 3 high at x from -0.5 to 0.5, z from -10 to 4; a gap from
// x = 10 to 14; an island from 14 to 24 that the link from (9, 0, 0) to (15, 0, 0) reaches; a slope
// rising 1 in 4 from z = 10 to z = 18 between x = -10 and -2.
inline NavMeshSource Level() {
  LevelBuilder level;
  level.Floor(-10, -10, 10, 10, 0);
  level.Box({-0.5f, 0, -10}, {0.5f, 3, 4});
  level.Floor(14, -10, 24, 10, 0);
  level.Quad({-10, 0, 10}, {-10, 2, 18}, {-2, 2, 18}, {-2, 0, 10});
  level.source.links.push_back({.start = {9, 0, 0}, .end = {15, 0, 0}, .radius = 0.5f});
  level.source.area_names = {{5, "Water"}};
  return level.source;
}

}  // namespace ormo::engine::testing
