// TextExtend: a text element that shows pictures inline, written in its text as quad tags
// ("<quad name=Icon/gold size=30 offsetY=2 />", see quad_tag.h). The tag stays in the text, where the
// layout reserves its room; the glyphs of the tag are moved out of sight and a child image shows the sprite
// over the tag's place.
//
// The child images are kept and reused in order from one text to the next: a tag whose sprite did not
// change is not loaded again, surplus images are only disabled, and the sprites' counts are given back only
// when the component goes away or the application quits. Main thread only.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"

namespace ormo::ui {

class TextExtend : public engine::Text {
 public:
  static constexpr float kHiddenVertex = -20000;  // where the glyphs of a tag go
  static constexpr const char* kDefaultSourceSize = "43";

  // Marks the mesh dirty, then lays out the pictures of the text when it changed.
  void SetVerticesDirty() override;
  void UpdateQuadImage();
  // Gives back every sprite's count and forgets the images (they stay under the text).
  void Dispose();

  const std::vector<std::pair<int, int>>& imagesVertexIndex() const { return m_ImagesVertexIndex; }
  const std::vector<engine::Handle<engine::UIImage>>& imagesPool() const { return m_ImagesPool; }
  const std::vector<std::string>& imagesPath() const { return m_ImagesPath; }

  void OnDestroy() override;
  void OnApplicationQuit() override { Dispose(); }

  static void Describe(auto& type) {
    type.Named("TextExtend");
    type.Base(engine::of<engine::Text>);
    type.Method("SetVerticesDirty", &TextExtend::SetVerticesDirty,
                engine::Says("", "rebuilds the mesh and lays out the text's pictures when it changed"));
  }

 protected:
  void OnPopulateMesh(engine::MeshBuilder& mesh) override;

 private:
  struct Picture;
  // Answers false, having logged why, when the tag cannot be shown; the text's processing stops there.
  static bool ParseTag(std::u16string_view tag, Picture& picture);
  engine::UIImage& PoolImage(size_t index);
  void ShowPicture(size_t index, const Picture& picture);

  std::vector<engine::Handle<engine::UIImage>> m_ImagesPool;
  std::vector<std::pair<int, int>> m_ImagesVertexIndex;  // per tag, its first and last vertex
  std::map<int, Vector3> m_ImagesOffset;                 // per tag's last vertex, the picture's offset
  std::vector<std::string> m_ImagesPath;                 // per image, the sprite loaded into it; "" for none
  std::string previousText;
  bool previousTextInitedFlag = false;
};

}  // namespace ormo::ui
