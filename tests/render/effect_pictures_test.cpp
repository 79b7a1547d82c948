// What the UI-side effects look like: the real program runs a packed screen headless and draws its last
// frame to a picture. A sprite sheet of a red and a green cell shows the cell its frame animation is on, and
// a clipped image shows only inside the window that clips it; a quad of the world shows the sheet's cell
// that its UV animation picked.
#include <gmock/gmock.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>

#include "engine/render/image.h"
#include "tests/support/file_tree.h"
#include "tests/support/packer_run.h"
#include "tests/support/render_support.h"

namespace ormo::render {
namespace {

namespace fs = std::filesystem;

constexpr const char* kMain = R"(
  local screen = ResourceManager.Instance:LoadTemplate("UI/Pictures.template")
  screen.transform:Find("Canvas/Later").sceneObject:GetComponent(QvUIRawImageFrameAniByUV):SetStartTime(4)
)";

// Centred placements, in pixels of the 1334 x 750 headless screen.
constexpr const char* kPictures = R"({
  "name": "Pictures",
  "children": [
    {"name": "Eye", "tag": "MainCamera", "transform": {"localPosition": [0, 0, -5]},
     "components": [{"type": "Camera", "backgroundColor": [0, 0, 0, 1]}]},
    {"name": "Quad", "components": [
      {"type": "MeshFilter", "mesh": "FX/quad.mesh"},
      {"type": "MeshRenderer", "materials": ["FX/sheet.mat"]},
      {"type": "QvUVAnimation", "_PlayMode": 1, "_XUnitNum": 2, "_FrameCount": 2, "_FramePerSecond": 0.25}]},
    {"name": "UICamera", "transform": {"localPosition": [0, 0, -100]},
     "components": [{"type": "Camera", "orthographic": true, "orthographicSize": 375, "depth": 10,
                     "clearFlags": 3}]},
    {"name": "Canvas", "components": [{"type": "Canvas", "renderMode": 1, "worldCamera": "UICamera"}],
     "children": [
       {"name": "First", "components": [
         {"type": "RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5],
          "anchoredPosition": [-400, 0], "sizeDelta": [200, 200]},
         {"type": "RawImage", "texture": "UI/sheet.png"},
         {"type": "QvUIRawImageFrameAniByUV", "_PlaySpeed": 0.25, "_FrameCount": 2, "_XUnitCount": 2,
          "_YUnitCount": 1}]},
       {"name": "Later", "components": [
         {"type": "RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5],
          "anchoredPosition": [400, 0], "sizeDelta": [200, 200]},
         {"type": "RawImage", "texture": "UI/sheet.png"},
         {"type": "QvUIRawImageFrameAniByUV", "_PlaySpeed": 0.25, "_FrameCount": 2, "_XUnitCount": 2,
          "_YUnitCount": 1}]},
       {"name": "Window", "components": [
         {"type": "RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5],
          "anchoredPosition": [0, 150], "sizeDelta": [60, 60]}]},
       {"name": "Clipped", "components": [
         {"type": "RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5],
          "anchoredPosition": [0, 150], "sizeDelta": [240, 240]},
         {"type": "Image", "color": [1, 1, 1, 1]},
         {"type": "QvCanvasRendererClipRect", "_UICamera": "UICamera", "m_rtClipRect": "Canvas/Window"}]},
       {"name": "Open", "components": [
         {"type": "RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5],
          "anchoredPosition": [0, -200], "sizeDelta": [240, 240]},
         {"type": "Image", "color": [1, 1, 1, 1]}]}
     ]}
  ]
})";

// A square of 2 x 2 units at the origin, seen from both sides.
constexpr const char* kQuad = R"({
  "positions": [[-1, -1, 0], [1, -1, 0], [1, 1, 0], [-1, 1, 0]],
  "uvs": [[0, 0], [1, 0], [1, 1], [0, 1]],
  "subMeshes": [[0, 1, 2, 0, 2, 3, 0, 2, 1, 0, 3, 2]]
})";

// One pixel a cell, red left and green right. The PNG goes into the string by its iterators, so
// zero bytes inside it don't cut it short.
std::string Sheet() {
  const std::array<ByteColor, 2> cells = {ByteColor{255, 0, 0, 255}, ByteColor{0, 255, 0, 255}};
  const std::vector<uint8_t> png = engine::EncodePng(2, 1, cells);
  return {png.begin(), png.end()};
}

// Runs the command through the shell and appends its standard output and errors to output, keeping
// what was there. Returns the exit code, or -1 if the pipe cannot be opened or the shell does not
// exit normally, for instance when a signal ends it.
int RunProgram(const std::string& command, std::string& output) {
  FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return -1;
  std::array<char, 4096> buffer;
  // Drained to the end before pclose, which closes the pipe: a program still writing would then
  // fail on it and its last output would be lost.
  for (size_t got; (got = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;)
    output.append(buffer.data(), got);
  const int status = ::pclose(pipe);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(EffectPictures, FramesShowTheirCellAndAClippedImageShowsOnlyInItsWindow) {
  const fs::path source = test::FreshFolder("effect-pictures");
  const fs::path package = test::FreshFolder("effect-pictures-package") / "out";
  const fs::path data = test::FreshFolder("effect-pictures-data");
  test::WriteTree(source, {{"config/game.json", R"({"resType": 2, "luaType": 1, "appVersion": "1.0"})"},
                           {"lua/Main.lua", kMain},
                           {"assets/UI/sheet.png", Sheet()},
                           {"assets/UI/sheet.png.json", R"({"filter": "Point", "wrap": "Clamp"})"},
                           {"assets/FX/quad.mesh", kQuad},
                           {"assets/FX/sheet.mat",
                            R"({"shader": "Unlit/Texture", "textures": {"_MainTex": "UI/sheet.png"}})"},
                           {"assets/UI/Pictures.template", kPictures}});
  const test::PackerRun packed = test::RunPacker(source, package);
  ASSERT_EQ(packed.status, 0) << packed.output;

  const fs::path picture = data / "frame.png";
  // The program is looked for beside the running test binary, whose path Linux gives in
  // /proc/self/exe, so the working directory does not matter.
  const fs::path program = fs::read_symlink("/proc/self/exe").parent_path() / "ormo";
  std::string output;
  // 150 frames of 0.02 s make 3 s of play, within the first cell's 4 s. The quotes keep a path
  // with spaces in one piece for the shell.
  const int status =
      RunProgram(fmt::format("'{}' --package '{}' --data '{}' --headless --fixed-step 0.02 --frames 150 "
                             "--screenshot '{}'",
                             program.string(), package.string(), data.string(), picture.string()),
                 output);
  ASSERT_EQ(status, 0) << output;
  const std::string bytes = test::ReadFile(picture);
  // Kept for a look after the run's own folders are gone.
  fs::copy_file(picture, engine::ArtifactPath("effect-pictures.png"), fs::copy_options::overwrite_existing);
  // The span just borrows the string's memory, so bytes must live until the decoding is done.
  const auto image =
      engine::DecodeImage(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
  ASSERT_TRUE(image) << output;
  // Sizes are asserted before the lookups, because at does not check its range and the places
  // below are worked out for this size.
  ASSERT_EQ(image->width, 1334);
  ASSERT_EQ(image->height, 750);
  // Rows bottom first, from the lower left corner of the screen.
  const auto at = [&](int x, int y) {
    // Four bytes a pixel: the centre (667, 375) starts at (375 * 1334 + 667) * 4 = 2003668.
    const uint8_t* p = &image->pixels[(static_cast<size_t>(y) * image->width + x) * 4];
    return ByteColor{p[0], p[1], p[2], p[3]};
  };
  // The UI camera's half height of 375 fits the 750 rows, so a canvas unit is a pixel and anchored
  // positions add straight to the centre.
  constexpr int kCentreX = 667, kCentreY = 375;
  EXPECT_EQ(at(kCentreX - 400, kCentreY), (ByteColor{255, 0, 0, 255}))
      << "the first cell for the first four seconds" << output;
  EXPECT_EQ(at(kCentreX + 400, kCentreY), (ByteColor{0, 255, 0, 255}))
      << "the second cell from a start of 4 s";
  EXPECT_EQ(at(kCentreX, kCentreY + 150), (ByteColor{255, 255, 255, 255})) << "inside the window";
  // 90 right of the centre is inside the image, which reaches 120, but outside the window, which
  // reaches 30. Black here comes from the clip; the next check takes the same column on the
  // unclipped image.
  EXPECT_EQ(at(kCentreX + 90, kCentreY + 150), (ByteColor{0, 0, 0, 255})) << "outside the window: clipped";
  EXPECT_EQ(at(kCentreX + 90, kCentreY - 200), (ByteColor{255, 255, 255, 255}))
      << "an image without the clip";
  // Were the whole sheet stretched over the quad, its right half would be green; red here means
  // that the UVs were narrowed to the first cell.
  EXPECT_EQ(at(kCentreX + 60, kCentreY), (ByteColor{255, 0, 0, 255}))
      << "the quad's right half shows the first cell";
  EXPECT_EQ(at(kCentreX - 60, kCentreY), (ByteColor{255, 0, 0, 255}));
}

}  // namespace
}  // namespace ormo::render
