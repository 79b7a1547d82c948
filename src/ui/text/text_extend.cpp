/*
 * Shows the pictures that a text's quad tags name, as child images placed over the laid-out text.
 * Marking the vertices dirty reads the tags of a changed text, records each one's vertex range and
 * offset, and loads its sprite into a pooled image. Building the mesh later moves those images to
 * the recorded vertices and hides the tags' own characters. Pool, path list and vertex ranges
 * share one index, the tag's place in the text. Each non-empty path stands for one sprite to be
 * released when it is replaced, its image is gone or the element is disposed of.
 */
#include "ui/text/text_extend.h"

#include <charconv>
#include <cmath>

#include "core/logger.h"
#include "engine/describe/describe.h"
#include "engine/scene/scene_object.h"
#include "engine/text/utf.h"
#include "engine/ui/rect_transform.h"
#include "resources/cache/resource_manager.h"
#include "ui/text/quad_tag.h"

namespace ormo::ui {
namespace {

constexpr const char* kOffsetError = "[LogError] offsetX或offsetY的参数格式有误。默认设置为0";
constexpr const char* kSourceError = "[LogError] sourceW或sourceH的参数格式有误。默认设置为43";
constexpr int kVerticesPerCharacter = 4;

// A value without one trailing "/", which the tag's closing leaves on the last value.
std::string Value(std::u16string_view value) {
  // "size=30/>" yields the value "30/", which becomes "30"; a slash inside, as in "Icon/gold",
  // stays.
  if (value.ends_with(u'/')) value.remove_suffix(1);
  return engine::ToUtf8(value);
}

bool HasDigit(std::string_view text) { return text.find_first_of("0123456789") != std::string_view::npos; }

// A decimal number as the content writes it: sign, digits, point, exponent; never the locale's.
bool ParseNumber(std::string_view text, float& out) {
  // from_chars takes no leading plus sign, so "+5" is read as "5".
  if (text.starts_with('+')) text.remove_prefix(1);
  if (text.empty()) return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
  // The whole text must be consumed, so "12a" fails; isfinite turns away "inf" and "nan", which
  // from_chars accepts.
  return error == std::errc() && end == text.data() + text.size() && std::isfinite(out);
}

}  // namespace

struct TextExtend::Picture {
  std::string name;
  float size = 0;
  Vector2 offset{0};
  bool sourced = false;  // sourceW and sourceH both given
  Vector2 source{0};
};

void TextExtend::SetVerticesDirty() {
  engine::Text::SetVerticesDirty();
  // Must stay last: this object may be gone when UpdateQuadImage returns.
  UpdateQuadImage();
}

bool TextExtend::ParseTag(std::u16string_view tag, Picture& picture) {
  const auto attributes = QuadTagAttributes(tag);
  const auto find = [&](std::u16string_view key) -> const std::u16string* {
    const auto found = attributes.find(key);
    return found == attributes.end() ? nullptr : &found->second;
  };
  const auto fail = [&](std::string_view why) {
    core::Logger::LogError(fmt::format("[TextExtend](UpdateQuadImage){}: {}", why, engine::ToUtf8(tag)));
    return false;
  };
  const std::u16string* name = find(u"name");
  const std::u16string* size = find(u"size");
  // Size is required even where source sizes will replace it.
  if (!name || !size) return fail("a quad tag needs name and size");
  picture.name = Value(*name);
  if (!ParseNumber(Value(*size), picture.size)) return fail("the size of a quad tag is no number");

  // Offsets and source sizes without any digit fall back with an error; with a digit they must be numbers.
  const auto optional = [&](std::u16string_view key, const char* fallback, const char* error, float& out) {
    const std::u16string* given = find(key);
    // A missing key reads as "0" without an error; "abc" logs and takes the fallback; "1a" has a
    // digit but does not parse, so the whole tag fails.
    std::string text = given ? Value(*given) : std::string("0");
    if (!HasDigit(text)) {
      core::Logger::LogError(error);
      text = fallback;
    }
    return ParseNumber(text, out) || fail("a quad tag's number does not parse");
  };
  if (!optional(u"offsetX", "0", kOffsetError, picture.offset.x) ||
      !optional(u"offsetY", "0", kOffsetError, picture.offset.y))
    return false;
  // With only one of the two given, neither is parsed and size applies.
  picture.sourced = find(u"sourceW") && find(u"sourceH");
  if (picture.sourced && (!optional(u"sourceW", kDefaultSourceSize, kSourceError, picture.source.x) ||
                          !optional(u"sourceH", kDefaultSourceSize, kSourceError, picture.source.y)))
    return false;
  return true;
}

void TextExtend::UpdateQuadImage() {
  // The flag lets the first call through even if the text equals the initial previousText. Later
  // calls with the same text stop here, so a bad tag is logged once and not at each dirty mark.
  if (previousTextInitedFlag && text() == previousText) return;
  previousText = text();
  previousTextInitedFlag = true;
  m_ImagesVertexIndex.clear();
  m_ImagesOffset.clear();

  const std::u16string units = engine::ToUtf16(text());
  const std::vector<QuadTagMatch> tags = FindQuadTags(units);
  const engine::Handle<TextExtend> self(this);
  for (size_t k = 0; k < tags.size(); ++k) {
    // The whole tag is read before anything is recorded, so that a bad one leaves no half entry.
    Picture picture;
    if (!ParseTag(std::u16string_view(units).substr(tags[k].start, tags[k].length), picture)) return;
    // Four vertices per UTF-16 unit: a tag at unit 2 with 22 units covers vertices 8 to 95.
    const int first = int(tags[k].start) * kVerticesPerCharacter;
    const int last = int(tags[k].start + tags[k].length) * kVerticesPerCharacter - 1;
    m_ImagesVertexIndex.emplace_back(first, last);
    m_ImagesOffset[last] = Vector3(picture.offset, 0);
    ShowPicture(k, picture);
    // Showing a picture may destroy this element; no member may be touched after that.
    if (!self) return;
  }
  // Surplus images are only disabled. They keep sprite and path, so a later text with the same
  // name at that index needs no load.
  for (size_t k = tags.size(); k < m_ImagesPool.size(); ++k)
    if (engine::UIImage* image = m_ImagesPool[k].get()) image->SetEnabled(false);
}

// Returns the live image at the index, after dropping dead entries and growing the pool as needed.
// If image 1 of three is destroyed, image 2 moves to index 1 together with its path.
engine::UIImage& TextExtend::PoolImage(size_t index) {
  // A destroyed image takes its record along, and its sprite's count: nothing shows that sprite any more.
  for (size_t k = m_ImagesPool.size(); k-- > 0;) {
    if (m_ImagesPool[k]) continue;
    m_ImagesPool.erase(m_ImagesPool.begin() + long(k));
    // The path list can be shorter than the pool, since adopted images get a record only when
    // shown.
    if (k >= m_ImagesPath.size()) continue;
    // Copied because the erase below destroys the element.
    const std::string path = m_ImagesPath[k];
    m_ImagesPath.erase(m_ImagesPath.begin() + long(k));
    if (!path.empty()) resources::ResourceManager::Instance().ReleaseAsset(path);
  }
  // An empty pool first adopts the images already among the children, before new ones are created.
  if (m_ImagesPool.empty())
    for (engine::UIImage* image : sceneObject().GetComponentsInChildren<engine::UIImage>())
      m_ImagesPool.emplace_back(image);
  while (m_ImagesPool.size() < index + 1) {
    engine::SceneObject* object = engine::SceneObject::Create("QuadImage");
    object->SetLayer(sceneObject().layer());
    auto* image = object->AddComponent<engine::UIImage>();
    engine::Transform& placed = object->transform();
    placed.SetParent(&transform(), false);
    placed.SetLocalPosition(Vector3(0));
    placed.SetLocalRotation(Quaternion(1, 0, 0, 0));
    placed.SetLocalScale(Vector3(1));
    m_ImagesPool.emplace_back(image);
  }
  return *m_ImagesPool[index].get();
}

void TextExtend::ShowPicture(size_t index, const Picture& picture) {
  engine::UIImage& image = PoolImage(index);
  // Resized only after PoolImage, which may erase records, and before the reference below is
  // taken, which a resize could invalidate.
  if (m_ImagesPath.size() < index + 1) m_ImagesPath.resize(index + 1);
  std::string& loaded = m_ImagesPath[index];
  if (loaded.empty() || loaded != picture.name) {
    const engine::Handle<engine::UIImage> alive(&image);
    engine::Sprite* sprite = resources::ResourceManager::Instance().LoadSprite(picture.name, "", 0);
    if (sprite && alive) {
      // The new sprite is set before the old one is released, so the image never shows a released
      // sprite. If the load fails, the old path stays recorded and its count is still given back
      // later.
      image.SetSprite(sprite);
      const std::string before = std::exchange(loaded, picture.name);
      if (!before.empty()) resources::ResourceManager::Instance().ReleaseAsset(before);
    }
    if (!alive) return;
  }
  // With size=30 alone the picture is 30 by 30; with sourceW=60 and sourceH=40 as well it is 60 by
  // 40.
  image.rectTransform().SetSizeDelta(picture.sourced ? picture.source : Vector2(picture.size));
  image.SetEnabled(true);
}

void TextExtend::OnPopulateMesh(engine::MeshBuilder& mesh) {
  engine::Text::OnPopulateMesh(mesh);
  auto& vertices = mesh.vertices();
  const int count = int(vertices.size());
  for (size_t k = 0; k < m_ImagesVertexIndex.size(); ++k) {
    const auto [first, last] = m_ImagesVertexIndex[k];
    // A tag whose last vertex was not generated leaves its image where it is.
    if (last < count && k < m_ImagesPool.size())
      if (engine::UIImage* image = m_ImagesPool[k].get()) {
        // Read before the loop below overwrites this same vertex with the hidden position.
        const Vector3 p = vertices[size_t(last)].position;
        const Vector3 offset = m_ImagesOffset.contains(last) ? m_ImagesOffset[last] : Vector3(0);
        const Vector2 size = image->rectTransform().rect().size();
        // For a centred pivot the vertex is the picture's lower right corner: vertex (100, 20), no
        // offset and size 30 by 30 give (85, 35).
        image->transform().SetLocalPosition(
            Vector3(p.x + offset.x - size.x / 2, p.y + offset.y + size.y / 2, 0));
      }
    for (int v = std::max(first, 0); v <= last && v < count; ++v)
      vertices[size_t(v)].position = Vector3(kHiddenVertex, kHiddenVertex, 0);
  }
}

void TextExtend::Dispose() {
  m_ImagesPool.clear();
  // The paths are taken out of the member first, so a second Dispose finds none and releases
  // nothing twice.
  std::vector<std::string> paths = std::move(m_ImagesPath);
  m_ImagesPath.clear();
  if (!resources::ResourceManager::HasInstance()) return;
  for (const std::string& path : paths)
    if (!path.empty()) resources::ResourceManager::Instance().ReleaseAsset(path, false);
}

void TextExtend::OnDestroy() {
  Dispose();
  engine::Text::OnDestroy();
}

}  // namespace ormo::ui
