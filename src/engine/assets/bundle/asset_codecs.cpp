/*
 * Turns bundle records into assets and writes the records of several kinds. A table maps each
 * asset kind to a codec: its prepare step leaves a value in a std::any, and its make step casts
 * that value back, reads the fields and returns a new asset. The Write functions near the end
 * mirror the readers field by field; records carry no field tags, so both sides must change
 * together. References are resolved through the AssetLinker, by position or, in templates and
 * scenes, by name. The codec and data class tables are shared by the whole process and hold no
 * lock.
 */
#include "engine/assets/bundle/asset_codecs.h"

#include <fmt/format.h>

#include <array>

#include "engine/assets/font.h"
#include "engine/assets/material.h"
#include "engine/assets/mesh.h"
#include "engine/assets/shader.h"
#include "engine/assets/sprite.h"
#include "engine/assets/text_asset.h"
#include "engine/assets/texture.h"
#include "engine/base/error.h"
#include "engine/data/json.h"
#include "engine/describe/describe.h"
#include "engine/render/shader_source.h"
#include "engine/scene/template.h"

namespace ormo::engine {
namespace {

// Names the entry in error messages, so that a failed read tells which record of the bundle it
// concerns.
std::string What(const BundleEntry& entry) {
  return fmt::format("the {} \"{}\"", KindName(entry.kind), entry.name);
}

// Fits only kinds whose prepare step is KeepBytes: any_cast throws std::bad_any_cast when the any
// holds another type. It gives a reference, so a caller may empty the record in place.
Bytes& RecordOf(std::any& prepared) { return std::any_cast<Bytes&>(prepared); }

// The record is a by-value parameter, so returning it moves the bytes into the any without copying
// them.
std::any KeepBytes(const BundleEntry&, Bytes record) { return record; }

template <class T>
T* Linked(AssetLinker& links, int index) {
  // A negative position, such as the -1 of a missing link, means no reference. The cast below also
  // gives null when the position leads to an asset of another class, so callers never hold a
  // wrongly typed pointer.
  if (index < 0) return nullptr;
  return dynamic_cast<T*>(links.Resolve(static_cast<size_t>(index)));
}

void WriteVector(ByteWriter& out, const Vector4& v) {
  for (int i = 0; i < 4; ++i) out.F32(v[i]);
}
Vector4 ReadVector(ByteReader& in) {
  Vector4 v;
  for (int i = 0; i < 4; ++i) v[i] = in.F32();
  return v;
}

// Enumerations are bytes in records; a value past the last one is damage.
template <class E>
E ReadEnum(ByteReader& in, E last) {
  const uint8_t value = in.U8();
  // This holds while the enumerators count up from 0 and the caller passes the highest. A new
  // enumerator placed after that one must be passed instead, or records that use it are refused.
  if (value > static_cast<uint8_t>(last)) in.Fail(fmt::format("{} is no value of its setting", value));
  return static_cast<E>(value);
}

// Catches a reader and a writer that disagree on the layout, even when each single field seemed to
// read well. Textures do without it, because their picture takes all the remaining bytes.
void CheckDone(const ByteReader& in) {
  if (!in.done()) in.Fail("it has bytes after its last field");
}

// Text, data and fonts -------------------------------------------------------------------------------------

template <class T>
Asset* MakeBytes(const BundleEntry&, std::any& prepared, AssetLinker&) {
  T* asset = Asset::Make<T>("");
  Bytes& record = RecordOf(prepared);
  // The copy must come before the swap, which leaves the record empty. A prepared value therefore
  // serves one make only.
  asset->bytes.assign(reinterpret_cast<const char*>(record.data()), record.size());
  Bytes().swap(record);  // the record is the asset's now: no second copy of a large file stays
  return asset;
}

// The transparent std::less<> permits lookups by string_view without building a string. The table
// is created at first use and never destroyed, so registrations can run before main and lookups
// stay valid during exit.
std::map<std::string, DataClassReader, std::less<>>& DataClasses() {
  static auto* const table = new std::map<std::string, DataClassReader, std::less<>>();
  return *table;
}

constexpr std::string_view kStoredObjectSuffix = ".asset";

// Data records: a stored object of a registered class, else the bytes as they are.
Asset* MakeData(const BundleEntry& entry, std::any& prepared, AssetLinker& links) {
  // Only names with this suffix are parsed at all; other data, even if it is JSON, keeps its bytes
  // unread.
  if (!entry.name.ends_with(kStoredObjectSuffix)) return MakeBytes<DataAsset>(entry, prepared, links);
  const Bytes& record = RecordOf(prepared);
  const std::string_view text(reinterpret_cast<const char*>(record.data()), record.size());
  // With exceptions turned off, bad JSON gives a discarded value. That is not an object, so the
  // lookup below yields end() and the record loads as plain data instead of failing.
  const Json content = Json::parse(text, nullptr, false);
  const auto named = content.is_object() ? content.find("class") : content.end();
  if (named == content.end() || !named->is_string()) return MakeBytes<DataAsset>(entry, prepared, links);
  const auto& classes = DataClasses();
  const auto reader = classes.find(named->get_ref<const std::string&>());
  // A class that is named but not registered is an error, unlike a missing or non-string "class",
  // which falls back to plain bytes.
  if (reader == classes.end()) {
    throw Error("{} names the class \"{}\", which no part of the program reads", What(entry),
                named->get_ref<const std::string&>());
  }
  DataAsset* asset = nullptr;
  try {
    // The reader gets a view into the prepared record, which stays alive and unchanged throughout
    // this call. Whatever standard exception it throws is rethrown with the entry's name in front.
    asset = reader->second(text);
  } catch (const std::exception& error) {
    throw Error("{} does not read: {}", What(entry), error.what());
  }
  // Set after the reader has run, so the asset holds its source text just as a plain DataAsset
  // does, whatever the reader stored there.
  asset->bytes.assign(text);
  return asset;
}

// Textures: settings, then the PNG or JPEG file
// --------------------------------------------------------------

struct DecodedPicture {
  FilterMode filter;
  WrapMode wrap_u, wrap_v;
  bool mipmaps;
  Texture::Picture picture;
};

// Does the costly decoding here, in the step that may run off the main thread. The encoded record
// is released on return; only the settings and the decoded picture go on to MakeTexture.
std::any PrepareTexture(const BundleEntry& entry, Bytes record) {
  ByteReader in(record, What(entry));
  DecodedPicture picture;
  picture.filter = ReadEnum(in, FilterMode::Trilinear);
  picture.wrap_u = ReadEnum(in, WrapMode::Mirror);
  picture.wrap_v = ReadEnum(in, WrapMode::Mirror);
  picture.mipmaps = in.U8() != 0;
  // The picture has no length field of its own: everything after the four setting bytes belongs to
  // it.
  if (!Texture::Decode(in.Rest(), picture.picture)) in.Fail("its picture cannot be decoded");
  return picture;
}

Asset* MakeTexture(const BundleEntry&, std::any& prepared, AssetLinker&) {
  auto& picture = std::any_cast<DecodedPicture&>(prepared);
  Texture* texture = Asset::Make<Texture>("");
  texture->filter = picture.filter;
  texture->wrap_u = picture.wrap_u;
  texture->wrap_v = picture.wrap_v;
  texture->mipmaps = picture.mipmaps;
  texture->width = picture.picture.width;
  texture->height = picture.picture.height;
  // Moves the pixels out of the prepared value instead of copying them, so that value cannot make
  // a second texture.
  texture->pixels() = std::move(picture.picture.pixels);
  return texture;
}

// Sprites: rectangle, pivot, border, pixels per unit, packed (u8; absent in older records); the texture is
// reference 0 ---------------------------

Asset* MakeSprite(const BundleEntry& entry, std::any& prepared, AssetLinker& links) {
  ByteReader in(RecordOf(prepared), What(entry));
  const Vector4 rect = ReadVector(in);
  Vector2 pivot;
  pivot.x = in.F32();
  pivot.y = in.F32();
  const Vector4 border = ReadVector(in);
  const float pixels_per_unit = in.F32();
  // A full record is 16 + 8 + 16 + 4 + 1 = 45 bytes. One of 44 bytes ends before this flag and
  // counts as not packed.
  const bool packed = !in.done() && in.U8() != 0;
  // All reading ends before the sprite is created, so a damaged record leaves no asset to unload.
  CheckDone(in);
  Sprite* sprite = Asset::Make<Sprite>("");
  sprite->rect = {rect.x, rect.y, rect.z, rect.w};
  sprite->pivot = pivot;
  sprite->border = border;
  sprite->pixels_per_unit = pixels_per_unit;
  sprite->packed = packed;
  // The record holds no position for the texture; it relies on the entry listing the texture
  // first. Without a match the sprite is made with a null texture.
  sprite->texture = Linked<Texture>(links, 0);
  return sprite;
}

// Materials -------------------------------------------------------------------------------------------------
//   string shader name, i32 shader reference, i32 queue, keywords, floats, colours, vectors, textures;
//   each list a u32 count; a texture is its property, i32 reference, scale and offset.

Asset* MakeMaterial(const BundleEntry& entry, std::any& prepared, AssetLinker& links) {
  ByteReader in(RecordOf(prepared), What(entry));
  // Fields are read straight into the asset, so it exists before the record is known to be good.
  // The catch block below unloads it when a read or a link throws.
  Material* material = Asset::Make<Material>("");
  try {
    material->shader_name = in.String();
    material->shader = Linked<Shader>(links, in.I32());
    material->render_queue = in.I32();
    // The number given to Count is the least size of one item in bytes: a string takes at least 4,
    // a named float 4 + 4 = 8, a named vector 4 + 16 = 20 and a texture slot 4 + 4 + 16 = 24.
    for (uint32_t i = in.Count(4); i > 0; --i) material->keywords.insert(in.String());
    for (uint32_t i = in.Count(8); i > 0; --i) {
      // The name needs its own statement: in an assignment the right side is evaluated first, so
      // reading both in one line would take the value's bytes before the name's. When a name
      // repeats, the later value wins.
      std::string name = in.String();
      material->floats[std::move(name)] = in.F32();
    }
    for (uint32_t i = in.Count(20); i > 0; --i) {
      std::string name = in.String();
      const Vector4 c = ReadVector(in);
      material->colors[std::move(name)] = {c.x, c.y, c.z, c.w};
    }
    for (uint32_t i = in.Count(20); i > 0; --i) {
      std::string name = in.String();
      material->vectors[std::move(name)] = ReadVector(in);
    }
    for (uint32_t i = in.Count(24); i > 0; --i) {
      std::string name = in.String();
      TextureSlot slot;
      slot.texture = Linked<Texture>(links, in.I32());
      const Vector4 placement = ReadVector(in);
      // Scale and offset share one vector: scale (2, 3) with offset (0.5, 0) is stored as 2, 3,
      // 0.5, 0.
      slot.scale = {placement.x, placement.y};
      slot.offset = {placement.z, placement.w};
      material->textures[std::move(name)] = slot;
    }
    CheckDone(in);
  } catch (...) {
    Asset::Unload(material);
    throw;
  }
  return material;
}

// Shaders: string name, string source, then properties ------------------------------------------------------

Asset* MakeShader(const BundleEntry& entry, std::any& prepared, AssetLinker&) {
  ByteReader in(RecordOf(prepared), What(entry));
  std::string name = in.String();
  std::string source = in.String();
  // The least size of a property is 33 bytes: name 4, type 1, value 16, range 8 and texture name
  // 4.
  std::vector<ShaderProperty> properties(in.Count(4 + 1 + 16 + 8 + 4));
  for (ShaderProperty& property : properties) {
    property.name = in.String();
    property.type = ReadEnum(in, ShaderPropertyType::Texture);
    property.value = ReadVector(in);
    property.range.x = in.F32();
    property.range.y = in.F32();
    property.texture = in.String();
  }
  CheckDone(in);
  Shader* shader = Asset::Make<Shader>("");
  // Queue and target are not in the record but are parsed from the source each time. This must
  // happen before name and source are moved away below.
  const ShaderSource parsed = ShaderSource::Parse(name, source);
  shader->queue = parsed.queue;
  shader->target = parsed.target;
  shader->set_name(std::move(name));  // materials find shaders by this name, not by their file's
  shader->source = std::move(source);
  shader->properties = std::move(properties);
  return shader;
}

// Meshes: u16 record version, then the streams (each a u32 count and its values), the indices, the
// sub-meshes, the box, the bind poses (16 floats each, column by column) and the bone weights (none, or one
// per position: a u8 count of bones, 1 to 4, then a u16 slot and an f32 weight for each) -----------------

template <class V, int N>
std::vector<V> ReadStream(ByteReader& in) {
  // One element takes N floats of 4 bytes, so three Vector3 positions follow their count as 36
  // bytes. N must equal the one WriteStream used for the same stream.
  std::vector<V> stream(in.Count(N * 4));
  for (V& v : stream) {
    for (int i = 0; i < N; ++i) v[i] = in.F32();
  }
  return stream;
}

template <class V, int N>
void WriteStream(ByteWriter& out, const std::vector<V>& stream) {
  out.U32(static_cast<uint32_t>(stream.size()));
  for (const V& v : stream) {
    for (int i = 0; i < N; ++i) out.F32(v[i]);
  }
}

void WriteMatrix(ByteWriter& out, const Matrix4x4& m) {
  for (int column = 0; column < 4; ++column) WriteVector(out, m[column]);
}
Matrix4x4 ReadMatrix(ByteReader& in) {
  Matrix4x4 m;
  for (int column = 0; column < 4; ++column) m[column] = ReadVector(in);
  return m;
}

// The smallest vertex is 7 bytes: a count of 1, then one u16 slot and one f32 weight.
std::vector<Mesh::BoneWeight> ReadBoneWeights(ByteReader& in) {
  std::vector<Mesh::BoneWeight> weights(in.Count(1 + 6));
  for (Mesh::BoneWeight& vertex : weights) {
    const uint8_t count = in.U8();
    if (count == 0 || count > Mesh::kMaxBonesPerVertex)
      in.Fail(fmt::format("a vertex follows {} bones, not 1 to {}", count, Mesh::kMaxBonesPerVertex));
    // Clears all four weights first, so the slots beyond the stored count have no influence.
    vertex.weight = {0, 0, 0, 0};
    for (uint8_t k = 0; k < count; ++k) {
      vertex.bone[k] = in.U16();
      vertex.weight[k] = in.F32();
    }
  }
  return weights;
}

Asset* MakeMesh(const BundleEntry& entry, std::any& prepared, AssetLinker&) {
  ByteReader in(RecordOf(prepared), What(entry));
  // Checked before anything else, since the layout of all later fields depends on the version.
  if (const uint16_t version = in.U16(); version != kMeshRecordVersion)
    in.Fail(fmt::format("its mesh record has version {}, this build reads version {}; pack it again", version,
                        kMeshRecordVersion));
  std::vector<Vector3> positions = ReadStream<Vector3, 3>(in);
  std::vector<Vector3> normals = ReadStream<Vector3, 3>(in);
  std::vector<Vector2> uvs = ReadStream<Vector2, 2>(in);
  std::vector<Vector4> colors = ReadStream<Vector4, 4>(in);
  std::vector<uint32_t> indices(in.Count(4));
  for (uint32_t& index : indices) index = in.U32();
  std::vector<Mesh::SubMesh> sub_meshes(in.Count(8));
  for (Mesh::SubMesh& sub : sub_meshes) {
    sub.start = in.U32();
    sub.count = in.U32();
  }
  // The box is six floats: centre (1, 2, 3) with size (4, 5, 6) is stored as 1, 2, 3, 4 in this
  // vector, then 5 and 6.
  const Vector4 center_and_x = ReadVector(in);
  Vector2 size_yz;
  size_yz.x = in.F32();
  size_yz.y = in.F32();
  std::vector<Matrix4x4> bind_poses(in.Count(16 * 4));
  for (Matrix4x4& pose : bind_poses) pose = ReadMatrix(in);
  std::vector<Mesh::BoneWeight> bone_weights = ReadBoneWeights(in);
  CheckDone(in);

  Mesh* mesh = Asset::Make<Mesh>("");
  mesh->positions = std::move(positions);
  mesh->normals = std::move(normals);
  mesh->uvs = std::move(uvs);
  for (const Vector4& c : colors) mesh->colors.push_back({c.x, c.y, c.z, c.w});
  mesh->indices = std::move(indices);
  mesh->sub_meshes = std::move(sub_meshes);
  mesh->bounds = {Vector3(center_and_x), {center_and_x.w, size_yz.x, size_yz.y}};
  mesh->bind_poses = std::move(bind_poses);
  mesh->bone_weights = std::move(bone_weights);
  // The checks above cover single fields; this one asks the finished mesh. The mesh is unloaded
  // before the failure is raised, so nothing stays behind.
  if (const std::string problem = mesh->Problem(); !problem.empty()) {
    Asset::Unload(mesh);
    in.Fail(problem);
  }
  return mesh;
}

// Templates and scenes: their content as JSON ---------------------------------------------------------------

AssetResolver ResolverOf(AssetLinker& links) {
  // The resolver keeps a reference to the linker, so it must not be used after the make call that
  // supplied it.
  return [&links](std::string_view reference, const ClassInfo& type) -> Object* {
    return links.ResolveNamed(reference, type);
  };
}

Json ParseContent(const BundleEntry& entry, std::any& prepared) {
  const Bytes& record = RecordOf(prepared);
  // Parses without exceptions, so that bad JSON is reported below as an error naming the entry.
  Json content = Json::parse(record.begin(), record.end(), nullptr, false);
  if (content.is_discarded()) throw Error("{} is damaged: its content is not JSON", What(entry));
  return content;
}

Asset* MakeTemplate(const BundleEntry& entry, std::any& prepared, AssetLinker& links) {
  return Template::FromContent("", ParseContent(entry, prepared), ResolverOf(links));
}

Asset* MakeScene(const BundleEntry& entry, std::any& prepared, AssetLinker& links) {
  return SceneAsset::FromContent("", ParseContent(entry, prepared), ResolverOf(links));
}

// The table -------------------------------------------------------------------------------------------------

std::map<AssetKind, AssetCodec> BuiltInCodecs() {
  // The two functions of a row must agree on the type in the any: each make here expects Bytes,
  // except MakeTexture, which expects a DecodedPicture.
  return {
      {AssetKind::Text, {&ClassOf<TextAsset>(), KeepBytes, MakeBytes<TextAsset>}},
      {AssetKind::Data, {&ClassOf<DataAsset>(), KeepBytes, MakeData}},
      {AssetKind::Font, {&ClassOf<Font>(), KeepBytes, MakeBytes<Font>}},
      {AssetKind::Texture, {&ClassOf<Texture>(), PrepareTexture, MakeTexture}},
      {AssetKind::Sprite, {&ClassOf<Sprite>(), KeepBytes, MakeSprite}},
      {AssetKind::Material, {&ClassOf<Material>(), KeepBytes, MakeMaterial}},
      {AssetKind::Shader, {&ClassOf<Shader>(), KeepBytes, MakeShader}},
      {AssetKind::Mesh, {&ClassOf<Mesh>(), KeepBytes, MakeMesh}},
      {AssetKind::Template, {&ClassOf<Template>(), KeepBytes, MakeTemplate}},
      {AssetKind::Scene, {&ClassOf<SceneAsset>(), KeepBytes, MakeScene}},
  };
}

// Like class descriptions, codecs are fixed for the process and outlive resets of the engine.
std::map<AssetKind, AssetCodec>& Codecs() {
  static auto* const table = new std::map<AssetKind, AssetCodec>(BuiltInCodecs());
  return *table;
}

}  // namespace

// Registering a name again replaces its earlier reader.
void RegisterDataClass(std::string name, DataClassReader reader) {
  DataClasses()[std::move(name)] = std::move(reader);
}

void RegisterAssetCodec(AssetKind kind, AssetCodec codec) {
  if (!codec.prepare) codec.prepare = KeepBytes;
  Codecs()[kind] = std::move(codec);
}

// The pointer stays valid when other kinds are registered, since map nodes do not move.
// Registering the same kind again changes the codec it points to.
const AssetCodec* FindAssetCodec(AssetKind kind) {
  auto& table = Codecs();
  const auto found = table.find(kind);
  return found == table.end() ? nullptr : &found->second;
}

Bytes WriteTextureRecord(const Texture& settings, ByteSpan encoded_image) {
  ByteWriter out;
  out.U8(static_cast<uint8_t>(settings.filter));
  out.U8(static_cast<uint8_t>(settings.wrap_u));
  out.U8(static_cast<uint8_t>(settings.wrap_v));
  out.U8(settings.mipmaps ? 1 : 0);
  out.Raw(encoded_image);
  return out.Take();
}

Bytes WriteSpriteRecord(const Sprite& sprite) {
  ByteWriter out;
  WriteVector(out, {sprite.rect.x, sprite.rect.y, sprite.rect.width, sprite.rect.height});
  out.F32(sprite.pivot.x);
  out.F32(sprite.pivot.y);
  WriteVector(out, sprite.border);
  out.F32(sprite.pixels_per_unit);
  // Always written, though the reader accepts records without it.
  out.U8(sprite.packed ? 1 : 0);
  return out.Take();
}

Bytes WriteMaterialRecord(const Material& material, const MaterialLinks& links) {
  ByteWriter out;
  out.String(material.shader_name);
  out.I32(links.shader);
  out.I32(material.render_queue);
  out.U32(static_cast<uint32_t>(material.keywords.size()));
  for (const std::string& keyword : material.keywords) out.String(keyword);
  out.U32(static_cast<uint32_t>(material.floats.size()));
  for (const auto& [name, value] : material.floats) {
    out.String(name);
    out.F32(value);
  }
  out.U32(static_cast<uint32_t>(material.colors.size()));
  for (const auto& [name, c] : material.colors) {
    out.String(name);
    WriteVector(out, c.ToVector());
  }
  out.U32(static_cast<uint32_t>(material.vectors.size()));
  for (const auto& [name, v] : material.vectors) {
    out.String(name);
    WriteVector(out, v);
  }
  out.U32(static_cast<uint32_t>(material.textures.size()));
  for (const auto& [name, slot] : material.textures) {
    out.String(name);
    const auto link = links.textures.find(name);
    // A property with no link is still written, with reference -1, so its scale and offset survive
    // and its texture loads as null.
    out.I32(link == links.textures.end() ? -1 : link->second);
    WriteVector(out, {slot.scale.x, slot.scale.y, slot.offset.x, slot.offset.y});
  }
  return out.Take();
}

Bytes WriteShaderRecord(const Shader& shader) {
  ByteWriter out;
  out.String(shader.name());
  out.String(shader.source);
  out.U32(static_cast<uint32_t>(shader.properties.size()));
  for (const ShaderProperty& property : shader.properties) {
    out.String(property.name);
    out.U8(static_cast<uint8_t>(property.type));
    WriteVector(out, property.value);
    out.F32(property.range.x);
    out.F32(property.range.y);
    out.String(property.texture);
  }
  return out.Take();
}

Bytes WriteMeshRecord(const Mesh& mesh) {
  ByteWriter out;
  out.U16(kMeshRecordVersion);
  WriteStream<Vector3, 3>(out, mesh.positions);
  WriteStream<Vector3, 3>(out, mesh.normals);
  WriteStream<Vector2, 2>(out, mesh.uvs);
  std::vector<Vector4> colors;
  for (const Color& c : mesh.colors) colors.push_back(c.ToVector());
  WriteStream<Vector4, 4>(out, colors);
  out.U32(static_cast<uint32_t>(mesh.indices.size()));
  for (uint32_t index : mesh.indices) out.U32(index);
  out.U32(static_cast<uint32_t>(mesh.sub_meshes.size()));
  for (const Mesh::SubMesh& sub : mesh.sub_meshes) {
    out.U32(sub.start);
    out.U32(sub.count);
  }
  const Vector3& c = mesh.bounds.center;
  const Vector3& s = mesh.bounds.size;
  WriteVector(out, {c.x, c.y, c.z, s.x});
  out.F32(s.y);
  out.F32(s.z);
  out.U32(static_cast<uint32_t>(mesh.bind_poses.size()));
  for (const Matrix4x4& pose : mesh.bind_poses) WriteMatrix(out, pose);
  out.U32(static_cast<uint32_t>(mesh.bone_weights.size()));
  for (const Mesh::BoneWeight& vertex : mesh.bone_weights) {
    // The slots that weigh something; a vertex that follows none keeps its first.
    std::array<size_t, Mesh::kMaxBonesPerVertex> kept{};
    uint8_t count = 0;
    // Weights {0.7, 0, 0.3, 0} keep slots 0 and 2, giving 1 + 2 * 6 = 13 bytes. They are read back
    // into slots 0 and 1, so gaps close up while the order stays.
    for (size_t k = 0; k < vertex.weight.size(); ++k)
      if (vertex.weight[k] > 0) kept[count++] = k;
    if (count == 0) count = 1;
    out.U8(count);
    for (uint8_t k = 0; k < count; ++k) {
      out.U16(static_cast<uint16_t>(vertex.bone[kept[k]]));
      out.F32(vertex.weight[kept[k]]);
    }
  }
  return out.Take();
}

}  // namespace ormo::engine
