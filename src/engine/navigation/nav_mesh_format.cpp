/*
 * Turns a StoredNavMesh into bytes and back. EncodeNavMesh builds the payload with Writer, then
 * puts a header holding its size and checksum in front. DecodeNavMesh checks that header before
 * Reader takes any payload field, and the fields must be read in the order they were written. The
 * tile is the query library's own binary layout, so ValidateNavTile copies its sections out and
 * checks them against each other, using CheckShape and SharesEdge for the geometry. A failure
 * comes back as a phrase saying what is wrong.
 */
#include "engine/navigation/nav_mesh_format.h"

#include <DetourNavMesh.h>
#include <fmt/format.h>
#include <zlib.h>

#include <cmath>
#include <cstring>

namespace ormo::engine {
namespace {

constexpr std::uint32_t kMagic = 0x56414e4f;  // "ONAV" read little-endian
// DecodeNavMesh accepts this number alone, so a change to the order or width of the payload's
// fields needs a new one.
constexpr std::uint32_t kVersion = 1;
constexpr std::size_t kHeaderSize = 16;  // magic, version, payload size, checksum
constexpr std::size_t kMaxNameLength = 255;

class Writer {
 public:
  void U8(std::uint8_t v) { bytes.push_back(v); }
  // Least significant byte first, whatever the host's own order: 258 becomes 2, 1, 0, 0.
  void U32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  void F32(float v) {
    std::uint32_t bits;
    std::memcpy(&bits, &v, 4);
    U32(bits);
  }
  void Bytes(std::span<const std::uint8_t> data) { bytes.insert(bytes.end(), data.begin(), data.end()); }
  std::vector<std::uint8_t> bytes;
};

// A cursor over bytes it does not own. A read that asks for more than is left returns false
// without moving, so callers chain reads with || and stop at the first failure.
class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> data) : data_(data) {}
  bool U8(std::uint8_t& v) {
    if (left() < 1) return false;
    v = data_[at_++];
    return true;
  }
  bool U32(std::uint32_t& v) {
    if (left() < 4) return false;
    v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(data_[at_++]) << (8 * i);
    return true;
  }
  // Infinities and NaN fail too, although their four bytes are consumed by then and `v` is
  // written.
  bool F32(float& v) {
    std::uint32_t bits;
    if (!U32(bits)) return false;
    std::memcpy(&v, &bits, 4);
    return std::isfinite(v);
  }
  // Hands out a view into the input, valid only while the caller's data lives. Comparing `count`
  // with what is left, instead of adding it to `at_`, keeps a huge count from wrapping round.
  bool Bytes(std::size_t count, std::span<const std::uint8_t>& out) {
    if (left() < count) return false;
    out = data_.subspan(at_, count);
    at_ += count;
    return true;
  }
  std::size_t left() const { return data_.size() - at_; }

 private:
  std::span<const std::uint8_t> data_;
  std::size_t at_ = 0;
};

// Taken over the payload alone: the header holds the result, so it cannot be part of the sum.
std::uint32_t Checksum(std::span<const std::uint8_t> data) {
  return static_cast<std::uint32_t>(crc32(0, data.data(), static_cast<uInt>(data.size())));
}

// Rounds up to a multiple of four, as the tile pads its sections: 13 gives 16, and 16 stays 16.
constexpr int Align4(int x) { return (x + 3) & ~3; }

// Coordinates beyond this would overflow the squared distances that the query library compares.
constexpr float kMaxCoordinate = 1e7f;
bool InWorld(float v) { return std::isfinite(v) && std::abs(v) <= kMaxCoordinate; }

// A walk along the mesh moves from polygon to polygon across shared edges and trusts that each step
// advances; degenerate or folded polygons, or neighbours that do not meet, could make it go round for ever.
std::string CheckShape(const dtPoly& poly, const std::vector<float>& verts) {
  // Holds the latest non-zero turn; 0 means that no corner has turned yet.
  float sign = 0;
  for (int j = 0; j < poly.vertCount; ++j) {
    for (int k = j + 1; k < poly.vertCount; ++k)
      if (poly.verts[j] == poly.verts[k]) return "its tile has a polygon that repeats a corner";
    const float* a = &verts[3 * poly.verts[j]];
    const float* b = &verts[3 * poly.verts[(j + 1) % poly.vertCount]];
    const float* c = &verts[3 * poly.verts[(j + 2) % poly.vertCount]];
    // The cross product of two successive edges on the ground plane; height (index 1) is ignored.
    // Corners (0,0), (1,0), (1,1) give 1*1 - 0*0 = 1, and the same corners in reverse give -1.
    // Either winding passes, as long as the non-zero turns agree in sign.
    const float turn = (b[0] - a[0]) * (c[2] - b[2]) - (b[2] - a[2]) * (c[0] - b[0]);
    if (turn == 0) continue;  // corners in a line are allowed
    if (sign != 0 && (turn > 0) != (sign > 0)) return "its tile has a polygon that is not convex";
    sign = turn;
  }
  if (sign == 0) return "its tile has a polygon without area";
  return {};
}

// Whether polygon `other` has the edge from `a` to `b` (either way round) and names `self` across it.
bool SharesEdge(const dtPoly& other, std::uint16_t a, std::uint16_t b, int self) {
  // An off-mesh polygon stands for a link between two points and has no side that a neighbour
  // could share.
  if (other.getType() == DT_POLYTYPE_OFFMESH_CONNECTION) return false;
  for (int k = 0; k < other.vertCount; ++k) {
    const std::uint16_t p = other.verts[k];
    const std::uint16_t q = other.verts[(k + 1) % other.vertCount];
    // neis[k] belongs to the edge from corner k to the next. It stores a polygon's number plus
    // one, so that 0 can mean no neighbour: polygon 4 is named as 5.
    if (((p == a && q == b) || (p == b && q == a)) && other.neis[k] == self + 1) return true;
  }
  return false;
}

}  // namespace

std::vector<std::uint8_t> EncodeNavMesh(const StoredNavMesh& mesh) {
  Writer payload;
  const NavMeshBakeSettings& s = mesh.settings;
  for (const float v : {s.agent_radius, s.agent_height, s.max_climb, s.max_slope, s.cell_size, s.cell_height,
                        s.min_region_area})
    payload.F32(v);
  payload.U32(static_cast<std::uint32_t>(mesh.area_names.size()));
  for (const auto& [area, name] : mesh.area_names) {
    payload.U8(static_cast<std::uint8_t>(area));
    // The length is stored in one byte, so a longer name is cut to its first 255 bytes.
    const std::size_t length = std::min(name.size(), kMaxNameLength);
    payload.U8(static_cast<std::uint8_t>(length));
    payload.Bytes({reinterpret_cast<const std::uint8_t*>(name.data()), length});
  }
  // The table has kAreaCount entries by its type, so no count goes before it. Each 16-bit flag
  // takes four bytes.
  for (const std::uint16_t flag : mesh.area_flags) payload.U32(flag);
  payload.U32(static_cast<std::uint32_t>(mesh.tile.size()));
  payload.Bytes(mesh.tile);

  // The header comes second because it needs the finished payload's size and checksum.
  Writer whole;
  whole.U32(kMagic);
  whole.U32(kVersion);
  whole.U32(static_cast<std::uint32_t>(payload.bytes.size()));
  whole.U32(Checksum(payload.bytes));
  whole.Bytes(payload.bytes);
  return std::move(whole.bytes);
}

// Fills `mesh` while it reads, so after a failure it may hold new settings beside an old tile. Use
// it only when the answer is empty.
std::string DecodeNavMesh(std::span<const std::uint8_t> data, StoredNavMesh& mesh) {
  Reader header(data);
  std::uint32_t magic = 0, version = 0, size = 0, checksum = 0;
  if (!header.U32(magic) || !header.U32(version) || !header.U32(size) || !header.U32(checksum))
    return "it is too short for a navigation mesh";
  if (magic != kMagic) return "it is not a navigation mesh";
  if (version != kVersion)
    return fmt::format("its version is {}, and this engine reads {}", version, kVersion);
  // Cannot wrap below zero: the four reads above have proved that at least kHeaderSize bytes are
  // there.
  if (size != data.size() - kHeaderSize) return "it has been cut short or has bytes past its end";
  const auto payload = data.subspan(kHeaderSize);
  if (Checksum(payload) != checksum) return "its checksum does not match: the data is damaged";

  Reader in(payload);
  NavMeshBakeSettings& s = mesh.settings;
  for (float* v : {&s.agent_radius, &s.agent_height, &s.max_climb, &s.max_slope, &s.cell_size, &s.cell_height,
                   &s.min_region_area})
    if (!in.F32(*v)) return "its settings are damaged";
  std::uint32_t names = 0;
  if (!in.U32(names) || names > kAreaCount) return "its area names are damaged";
  mesh.area_names.clear();
  for (std::uint32_t i = 0; i < names; ++i) {
    std::uint8_t area = 0, length = 0;
    std::span<const std::uint8_t> text;
    if (!in.U8(area) || area >= kAreaCount || !in.U8(length) || !in.Bytes(length, text))
      return "its area names are damaged";
    mesh.area_names.emplace_back(area, std::string(text.begin(), text.end()));
  }
  for (std::uint16_t& flag : mesh.area_flags) {
    std::uint32_t value = 0;
    // Allows 0 or a single bit within 16. For 8, 8 & 7 is 0 and passes; for 12, 12 & 11 is 8 and
    // is refused.
    if (!in.U32(value) || value > 0xffff || (value & (value - 1)) != 0) return "its area table is damaged";
    flag = static_cast<std::uint16_t>(value);
  }
  std::uint32_t tile_size = 0;
  std::span<const std::uint8_t> tile;
  if (!in.U32(tile_size) || !in.Bytes(tile_size, tile) || in.left() != 0) return "its tile is cut short";
  // Checked while still a view into `data`, so a refused tile never replaces the one in `mesh`.
  if (std::string fault = ValidateNavTile(tile); !fault.empty()) return fault;
  mesh.tile.assign(tile.begin(), tile.end());
  return {};
}

std::string ValidateNavTile(std::span<const std::uint8_t> tile) {
  if (tile.size() < sizeof(dtMeshHeader)) return "its tile has no header";
  dtMeshHeader header;
  // Copied out, not cast in place: names of varying length come before the tile, so its bytes may
  // not be aligned for the struct.
  std::memcpy(&header, tile.data(), sizeof header);
  if (header.magic != DT_NAVMESH_MAGIC || header.version != DT_NAVMESH_VERSION)
    return "its tile header is damaged";
  // Keeps the section sizes computed below within an int.
  constexpr int kLimit = 1 << 20;
  const int counts[] = {header.vertCount,       header.polyCount,       header.maxLinkCount,
                        header.detailMeshCount, header.detailVertCount, header.detailTriCount,
                        header.bvNodeCount,     header.offMeshConCount, header.offMeshBase};
  for (const int count : counts)
    if (count < 0 || count > kLimit) return "its tile counts are out of range";
  // Surface polygons come first and off-mesh ones start at offMeshBase, with one connection for
  // each. With 10 polygons and a base of 8 there must be 2 connections and at least 8 detail
  // meshes.
  if (header.offMeshBase > header.polyCount ||
      header.offMeshConCount != header.polyCount - header.offMeshBase ||
      header.detailMeshCount < header.offMeshBase)
    return "its tile counts do not agree";
  for (int i = 0; i < 3; ++i)
    if (!InWorld(header.bmin[i]) || !InWorld(header.bmax[i]) || header.bmin[i] > header.bmax[i])
      return "its tile bounds are damaged";
  if (!std::isfinite(header.bvQuantFactor) || !std::isfinite(header.walkableClimb))
    return "its tile header is damaged";

  // These sizes, and the takes below, must follow the order in which the query library lays out a
  // tile.
  const int header_size = Align4(sizeof(dtMeshHeader));
  const int verts_size = Align4(sizeof(float) * 3 * header.vertCount);
  const int polys_size = Align4(sizeof(dtPoly) * header.polyCount);
  const int links_size = Align4(sizeof(dtLink) * header.maxLinkCount);
  const int detail_meshes_size = Align4(sizeof(dtPolyDetail) * header.detailMeshCount);
  const int detail_verts_size = Align4(sizeof(float) * 3 * header.detailVertCount);
  const int detail_tris_size = Align4(4 * header.detailTriCount);
  const int bv_size = Align4(sizeof(dtBVNode) * header.bvNodeCount);
  const int links_off_size = Align4(sizeof(dtOffMeshConnection) * header.offMeshConCount);
  const std::size_t expected = static_cast<std::size_t>(header_size) + verts_size + polys_size + links_size +
                               detail_meshes_size + detail_verts_size + detail_tris_size + bv_size +
                               links_off_size;
  // Must hold before anything is copied: the takes below do no bounds checks of their own.
  if (expected != tile.size()) return "its tile size does not match its counts";

  const std::uint8_t* at = tile.data() + header_size;
  // Copies the elements alone but steps over the padded size, so that `at` lands on the next
  // section.
  auto take = [&at](auto* out, std::size_t count, int size) {
    if (count > 0) std::memcpy(out, at, sizeof(*out) * count);  // an empty vector's data() may be null
    at += size;
  };
  std::vector<float> verts(3 * header.vertCount);
  take(verts.data(), verts.size(), verts_size);
  for (const float v : verts)
    if (!InWorld(v)) return "its tile vertices are damaged";
  std::vector<dtPoly> polys(header.polyCount);
  take(polys.data(), polys.size(), polys_size);
  // The links are passed over unread, since the query library builds them itself when a tile is
  // added.
  at += links_size;
  std::vector<dtPolyDetail> details(header.detailMeshCount);
  take(details.data(), details.size(), detail_meshes_size);
  std::vector<float> detail_verts(3 * header.detailVertCount);
  take(detail_verts.data(), detail_verts.size(), detail_verts_size);
  for (const float v : detail_verts)
    if (!InWorld(v)) return "its tile detail vertices are damaged";
  std::vector<std::uint8_t> detail_tris(4 * header.detailTriCount);
  take(detail_tris.data(), detail_tris.size(), detail_tris_size);
  std::vector<dtBVNode> nodes(header.bvNodeCount);
  take(nodes.data(), nodes.size(), bv_size);
  std::vector<dtOffMeshConnection> links(header.offMeshConCount);
  take(links.data(), links.size(), links_off_size);

  // This pass covers all polygons before the next begins, because the next one follows corner and
  // neighbour numbers into other polygons.
  for (int i = 0; i < header.polyCount; ++i) {
    const dtPoly& poly = polys[i];
    const bool off_mesh = poly.getType() == DT_POLYTYPE_OFFMESH_CONNECTION;
    if (off_mesh != (i >= header.offMeshBase)) return "its tile polygons are out of order";
    if (poly.vertCount < (off_mesh ? 2 : 3) || poly.vertCount > DT_VERTS_PER_POLYGON)
      return "its tile polygons are damaged";
    for (int j = 0; j < poly.vertCount; ++j) {
      if (poly.verts[j] >= header.vertCount) return "its tile polygons point past the vertices";
      const std::uint16_t neighbour = poly.neis[j];
      // Equal to polyCount is still valid, as numbers are stored plus one. With DT_EXT_LINK set
      // the value marks a border of the tile and is no polygon number.
      if (!(neighbour & DT_EXT_LINK) && neighbour > header.polyCount)
        return "its tile polygons point past the polygons";
    }
    // The library's area field has six bits and can say up to 63, while the area table ends at
    // kAreaCount.
    if (poly.getArea() >= kAreaCount) return "its tile polygons name an unknown area";
  }
  // Every polygon's own fields hold: now their shapes and neighbours.
  for (int i = 0; i < header.offMeshBase; ++i) {
    const dtPoly& poly = polys[i];
    if (std::string fault = CheckShape(poly, verts); !fault.empty()) return fault;
    for (int j = 0; j < poly.vertCount; ++j) {
      const std::uint16_t neighbour = poly.neis[j];
      if (neighbour == 0 || (neighbour & DT_EXT_LINK)) continue;
      // A ray crossing into the polygon it is in would walk the same edge for ever.
      if (neighbour - 1 == i) return "its tile polygons name themselves as neighbours";
      // The neighbour must name this polygon back across the same two vertices, so a one-sided
      // link is refused.
      if (!SharesEdge(polys[neighbour - 1], poly.verts[j], poly.verts[(j + 1) % poly.vertCount], i))
        return "its tile polygons name neighbours that do not share their edge";
    }
    const dtPolyDetail& detail = details[i];
    // The query library measures against a polygon's detail triangles and expects at least one.
    if (detail.triCount == 0) return "its tile has a polygon without detail triangles";
    // Widened before adding, so that a large base cannot wrap round and pass.
    if (static_cast<std::size_t>(detail.vertBase) + detail.vertCount >
            static_cast<std::size_t>(header.detailVertCount) ||
        static_cast<std::size_t>(detail.triBase) + detail.triCount >
            static_cast<std::size_t>(header.detailTriCount))
      return "its tile detail meshes point past their data";
    // It also walks the triangles' edges that lie on the polygon's boundary, and expects to find one.
    bool boundary = false;
    for (unsigned t = 0; t < detail.triCount; ++t) {
      const std::uint8_t* triangle = &detail_tris[4 * (detail.triBase + t)];
      for (int k = 0; k < 3; ++k) {
        // Numbers below poly.vertCount mean the polygon's own corners, the rest its extra detail
        // vertices. With 4 corners and 2 extras, 0 to 5 are valid and 6 is refused.
        if (triangle[k] >= poly.vertCount + detail.vertCount)
          return "its tile detail triangles point past their vertices";
        // The fourth byte holds two bits of flags for each edge, so the third edge's are found by
        // shifting right by 4.
        boundary |= ((triangle[3] >> (2 * k)) & DT_DETAIL_EDGE_BOUNDARY) != 0;
      }
    }
    if (!boundary) return "its tile has a polygon whose detail triangles have no edge on its boundary";
  }
  for (int i = 0; i < header.bvNodeCount; ++i) {
    const int index = nodes[i].i;
    // A leaf holds a polygon number; a negative value says how many nodes to skip when a box is
    // missed. The skip may land on the end but not past it: in a tree of 7, node 3 may hold -4 but
    // not -5.
    if (index >= header.polyCount || index < -(header.bvNodeCount - i)) return "its tile tree is damaged";
    for (int k = 0; k < 3; ++k)
      if (nodes[i].bmin[k] > nodes[i].bmax[k]) return "its tile tree is damaged";
  }
  for (const dtOffMeshConnection& link : links) {
    if (link.poly < header.offMeshBase || link.poly >= header.polyCount)
      return "its tile links point past the polygons";
    // `pos` holds both ends of the link, three floats each.
    for (const float v : link.pos)
      if (!InWorld(v)) return "its tile links are damaged";
    if (!InWorld(link.rad) || link.rad < 0) return "its tile links are damaged";
  }
  return {};
}

}  // namespace ormo::engine
