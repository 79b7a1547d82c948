/*
 * Bakes small levels, queries the loaded mesh for points, rays, paths and areas, and checks that
 * damaged bytes and unusable sources are turned away. The queries on the level share one bake
 * through LevelMesh. To get past the checksum, the damage tests decode a good bake, alter its tile
 * and encode it again, so that only validation of the tile can find the fault. Loading reports a
 * refusal with a null pointer, baking with an Error.
 */
#include <gmock/gmock.h>

#include <cmath>

#include "engine/base/error.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/navigation/nav_mesh_format.h"
#include "navigation_level.h"

namespace ormo::engine {
namespace {

using testing::Level;

std::shared_ptr<NavMesh> LevelMesh() {
  static const std::vector<std::uint8_t> baked = BakeNavMesh(Level());
  auto mesh = NavMesh::Load(baked);
  EXPECT_TRUE(mesh);
  return mesh;
}

// All areas but jumps. The link to the island counts as a jump, so this mask closes it.
const int kNoJump = ~(1 << kJumpArea);

TEST(NavMesh, NearestPointWithinRadius) {
  auto mesh = LevelMesh();
  NavMeshHit hit;
  // The point hangs 3 above the ground: a radius of 5 reaches it, the radius of 1 tried below does
  // not.
  ASSERT_TRUE(mesh->SamplePosition(Vector3(-5, 3, 2), 5, kAllAreas, &hit));
  EXPECT_NEAR(hit.position.y, 0, 0.2f);
  EXPECT_NEAR(hit.position.x, -5, 0.3f);
  EXPECT_NEAR(hit.distance, 3, 0.2f);
  EXPECT_EQ(hit.mask, 1 << kWalkableArea);
  EXPECT_FALSE(mesh->SamplePosition(Vector3(-5, 3, 2), 1, kAllAreas, &hit));
  EXPECT_FALSE(hit.hit);
  EXPECT_FALSE(mesh->SamplePosition(Vector3(-5, 0, 2), 5, 1 << kJumpArea, &hit)) << "no ground of that area";
  ASSERT_TRUE(mesh->SamplePosition(Vector3(-6, 5, 16), 10, kAllAreas, &hit));
  // The slope rises 1 in 4 from z = 10, so straight below the point, at z = 16, its height is 6 /
  // 4 = 1.5.
  EXPECT_NEAR(hit.position.y, 1.5f, 0.2f) << "on the slope";
}

TEST(NavMesh, RayAlongTheMeshStopsAtTheWall) {
  auto mesh = LevelMesh();
  NavMeshHit hit;
  // True means blocked. The wall's face is at x = -0.5, and the mesh ends some way before it.
  ASSERT_TRUE(mesh->Raycast(Vector3(-5, 0, 0), Vector3(5, 0, 0), kAllAreas, &hit));
  EXPECT_NEAR(hit.position.x, -1, 0.3f) << "the wall's face less the agent's radius";
  EXPECT_FALSE(mesh->Raycast(Vector3(-5, 0, 7), Vector3(5, 0, 7), kAllAreas, &hit));
  // A clear ray still fills in the hit, with the end point that was asked for.
  EXPECT_EQ(hit.position, Vector3(5, 0, 7));
  ASSERT_TRUE(mesh->Raycast(Vector3(50, 0, 50), Vector3(5, 0, 7), kAllAreas, &hit)) << "starts off the mesh";
  EXPECT_EQ(hit.position, Vector3(50, 0, 50));
}

TEST(NavMesh, PathGoesRoundTheWall) {
  auto mesh = LevelMesh();
  NavMeshPath path;
  ASSERT_TRUE(mesh->CalculatePath(Vector3(-5, 0, 0), Vector3(5, 0, 0), kAllAreas, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::Complete);
  const auto corners = path.corners();
  // Going round takes at least one corner between start and end. The check also keeps size - 2
  // below from wrapping round.
  ASSERT_GE(corners.size(), 3u);
  EXPECT_NEAR(corners.front().x, -5, 0.3f);
  EXPECT_NEAR(corners.back().x, 5, 0.3f);
  for (const Vector3& corner : corners.subspan(1, corners.size() - 2))
    EXPECT_GT(corner.z, 4) << "beyond the wall's end";

  Vector3 five[5];
  // Writes no more corners than the array holds and returns how many it wrote: 3 for a path of 3,
  // 5 for a path of 7.
  EXPECT_EQ(path.GetCorners(five), std::min<int>(5, static_cast<int>(corners.size())));
  EXPECT_EQ(five[0], corners[0]);
}

TEST(NavMesh, TheIslandIsReachedOnlyOverTheLink) {
  auto mesh = LevelMesh();
  NavMeshPath path;
  ASSERT_TRUE(mesh->CalculatePath(Vector3(5, 0, 0), Vector3(20, 0, 0), kNoJump, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::Partial);
  EXPECT_LT(path.corners().back().x, 10) << "ends at the gap's edge";

  ASSERT_TRUE(mesh->CalculatePath(Vector3(5, 0, 0), Vector3(20, 0, 0), kAllAreas, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::Complete);
  const auto corners = path.corners();
  // A crossing shows as two neighbouring corners, the link's start at x = 9 followed by its end at
  // x = 15.
  const bool over_link =
      std::adjacent_find(corners.begin(), corners.end(), [](const Vector3& a, const Vector3& b) {
        return std::abs(a.x - 9) < 0.1f && std::abs(b.x - 15) < 0.1f;
      }) != corners.end();
  EXPECT_TRUE(over_link);
  EXPECT_FALSE(mesh->CalculatePath(Vector3(5, 0, 0), Vector3(50, 0, 50), kAllAreas, path))
      << "the end is off the mesh";
  // The path still held the complete route from the call before; a failed query must wipe it.
  EXPECT_EQ(path.status, NavMeshPathStatus::Invalid);
  EXPECT_TRUE(path.corners().empty());
  // Seen from above, (6, 0) is on the ground, so the height alone must rule this point out.
  EXPECT_FALSE(mesh->CalculatePath(Vector3(5, 0, 0), Vector3(6, -30, 0), kAllAreas, path))
      << "the end lies far below the mesh";
  EXPECT_FALSE(mesh->CalculatePath(Vector3(5, 30, 0), Vector3(6, 0, 0), kAllAreas, path))
      << "the start lies far above it";
}

TEST(NavMesh, AreasByName) {
  auto mesh = LevelMesh();
  EXPECT_EQ(mesh->GetAreaFromName("Walkable"), 0);
  EXPECT_EQ(mesh->GetAreaFromName("Jump"), 2);
  // This name comes from the level's area_names; the two above are known without it.
  EXPECT_EQ(mesh->GetAreaFromName("Water"), 5);
  EXPECT_EQ(mesh->GetAreaFromName("Lava"), -1);
}

TEST(NavMesh, EmptyWorldFindsNothingAndBlocksNothing) {
  Navigation::SetMesh(nullptr);
  NavMeshHit hit;
  NavMeshPath path;
  EXPECT_FALSE(Navigation::SamplePosition(Vector3(0), &hit, 100, kAllAreas));
  EXPECT_FALSE(Navigation::Raycast(Vector3(0), Vector3(5, 0, 0), &hit, kAllAreas));
  EXPECT_EQ(hit.position, Vector3(5, 0, 0));
  EXPECT_FALSE(Navigation::CalculatePath(Vector3(0), Vector3(5, 0, 0), kAllAreas, path));
  EXPECT_EQ(Navigation::GetAreaFromName("Jump"), 2);
}

TEST(NavMesh, BadNumbersCrashNothing) {
  auto mesh = LevelMesh();
  const float nan = std::nanf("");
  const Vector3 bad[] = {Vector3(nan, 0, 0), Vector3(1e30f, 0, 0), Vector3(0, -1e30f, 0)};
  NavMeshHit hit;
  NavMeshPath path;
  for (const Vector3& v : bad) {
    EXPECT_FALSE(mesh->SamplePosition(v, 10, kAllAreas, &hit));
    EXPECT_FALSE(mesh->CalculatePath(v, Vector3(5, 0, 0), kAllAreas, path));
    EXPECT_FALSE(mesh->CalculatePath(Vector3(-5, 0, 0), v, kAllAreas, path));
    // False means a clear way for a ray, whereas in the queries above it means failure.
    EXPECT_FALSE(mesh->Raycast(Vector3(-5, 0, 0), v, kAllAreas, &hit));
  }
  EXPECT_FALSE(mesh->SamplePosition(Vector3(0), nan, kAllAreas, &hit));
  // A huge finite radius is taken as a wide search, unlike the NaN before it.
  EXPECT_TRUE(mesh->SamplePosition(Vector3(-5, 0, 0), 1e30f, kAllAreas, &hit));
}

TEST(NavMesh, DamagedDataIsRefused) {
  const std::vector<std::uint8_t> good = BakeNavMesh(Level());
  std::vector<std::vector<std::uint8_t>> bad;
  // Four plain cases: half the data, one flipped bit, one byte too many and no data at all.
  bad.emplace_back(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2));
  bad.push_back(good);
  bad.back()[good.size() / 2] ^= 0x40;
  bad.push_back(good);
  bad.back().push_back(0);
  bad.emplace_back();

  // Damage that the checksum cannot see: sound framing around a tile whose links, or whose vertices,
  // are not numbers.
  StoredNavMesh stored;
  ASSERT_EQ(DecodeNavMesh(good, stored), "");
  for (const bool at_end : {true, false}) {
    StoredNavMesh hostile = stored;
    // Either the last 64 bytes of the tile or the 64 from offset 128. Four bytes of 0xff read as a
    // float are NaN.
    const std::size_t from = at_end ? hostile.tile.size() - 64 : 128;
    std::fill_n(hostile.tile.begin() + static_cast<std::ptrdiff_t>(from), 64, 0xff);
    EXPECT_NE(ValidateNavTile(hostile.tile), "");
    bad.push_back(EncodeNavMesh(hostile));
  }
  StoredNavMesh short_tile = stored;
  short_tile.tile.resize(short_tile.tile.size() - 4);
  bad.push_back(EncodeNavMesh(short_tile));

  for (const auto& data : bad) EXPECT_EQ(NavMesh::Load(data), nullptr);
  // Without this, a loader that refused everything would pass.
  EXPECT_NE(NavMesh::Load(good), nullptr);
}

// Damage that once reached the query library: a polygon without detail triangles, detail triangles with no
// edge on the boundary, a polygon folded onto one corner, and a polygon that names itself across one of its
// edges (a ray then never leaves it), each with a checksum that holds. The level is
// the fuzz target's, and the bytes are those that it found.
TEST(NavMesh, DamageThatWouldCrashOrHangTheQueriesIsRefused) {
  NavMeshSource source;
  auto quad = [&](Vector3 a, Vector3 b, Vector3 c, Vector3 d) {
    const auto base = static_cast<std::uint32_t>(source.vertices.size());
    source.vertices.insert(source.vertices.end(), {a, b, c, d});
    source.indices.insert(source.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  };
  quad({-10, 0, -10}, {-10, 0, 10}, {10, 0, 10}, {10, 0, -10});
  quad({-0.5f, 0, -10}, {-0.5f, 3, -10}, {-0.5f, 3, 4}, {-0.5f, 0, 4});
  source.links.push_back({{5, 0, 0}, {8, 0, 5}});
  StoredNavMesh baked;
  ASSERT_EQ(DecodeNavMesh(BakeNavMesh(source), baked), "");
  // The same round trip without damage must load, so the refusals below come from the damage and
  // not from the encoding.
  ASSERT_NE(NavMesh::Load(EncodeNavMesh(baked)), nullptr);

  struct Damage {
    std::size_t at;
    std::vector<std::uint8_t> bytes;
  };
  std::vector<std::uint8_t> folded(17, 0);
  folded.insert(folded.end(), {0x21, 0xc1});
  std::vector<std::uint8_t> flat(128, 0);
  flat.insert(flat.end(), {0x56, 0x60});
  const Damage damages[] = {{0x1300, {0, 0}}, {0x4aff, flat}, {0x2021, folded}, {0x7171, {0, 5}}};
  for (const Damage& damage : damages) {
    StoredNavMesh hostile = baked;
    // Wrapped to the tile's length: in a tile of 0x3000 bytes, 0x4aff would land at 0x1aff.
    // Another level or tile layout would put the damage on other bytes.
    const std::size_t at = damage.at % hostile.tile.size();
    for (std::size_t i = 0; i < damage.bytes.size() && at + i < hostile.tile.size(); ++i)
      hostile.tile[at + i] = damage.bytes[i];
    EXPECT_NE(ValidateNavTile(hostile.tile), "") << "damage at " << at;
    EXPECT_EQ(NavMesh::Load(EncodeNavMesh(hostile)), nullptr);
  }
}

TEST(NavMesh, BakeRefusesDamagedSources) {
  NavMeshSource source = Level();
  // A whole triangle and its area are added, so the counts agree and only the index 100000, far
  // past the last vertex, is wrong.
  source.indices.push_back(100000);
  source.indices.push_back(0);
  source.indices.push_back(1);
  source.areas.push_back(0);
  EXPECT_THROW(BakeNavMesh(source), Error);
  source = Level();
  // Areas are used as bits of an int mask, where 40 has no place.
  source.areas[0] = 40;
  EXPECT_THROW(BakeNavMesh(source), Error);
  EXPECT_THROW(BakeNavMesh(NavMeshSource{}), Error);
  source = Level();
  EXPECT_THROW(BakeNavMesh(source, {.cell_size = 0}), Error);
}

}  // namespace
}  // namespace ormo::engine
