// What a restart leaves on the screen: the restarted scripts' world, drawn as the first start draws it, and
// not the splash that covered the restart.
#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "engine/math/color.h"
#include "engine/render/image.h"
#include "tests/support/file_tree.h"
#include "tests/support/test_client.h"

namespace ormo::app {
namespace {

namespace fs = std::filesystem;
using test::FileTree;
using test::TestClient;

// A camera that clears to dark green; while "restart" is in the data folder the scripts remove it and
// restart, clearing the resources as an update's restart does. Each start appends a line to "runs.txt".
constexpr const char* kMain = R"(
  local data = Engine.Application.persistentDataPath
  local camera = Engine.SceneObject('MainCamera'):AddComponent(Engine.Camera)
  camera.backgroundColor = Engine.Color(0, 0.5, 0, 1)
  local file = io.open(data .. '/runs.txt', 'a')
  file:write('run\n')
  file:close()
  local restart = io.open(data .. '/restart')
  if restart then
    restart:close()
    os.remove(data .. '/restart')
    OrmoApp.Instance:ReStartScript(true)
  end
)";

constexpr int kFramesAfterStart = 40;  // more than the splash's fade

// Runs the scripts until they have started `starts` times, then a while longer; the last frame's picture.
engine::Image PictureAfter(int starts, const FileTree& data) {
  TestClient client(FileTree{{"lua/Main.lua", kMain}}, data);
  const fs::path picture = client.data() / "last.png";
  client.DrawTo(picture);
  EXPECT_TRUE(client.Start());
  const auto runs = [&] {
    const std::string text = test::ReadFile(client.data() / "runs.txt");
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
  };
  EXPECT_TRUE(client.StepUntil([&] { return runs() == starts; }, 600));
  client.Step(kFramesAfterStart);
  EXPECT_EQ(client.Finish(), 0);
  const std::string bytes = test::ReadFile(picture);
  auto image = engine::DecodeImage(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
  EXPECT_TRUE(image);
  return image ? std::move(*image) : engine::Image{};
}

ByteColor At(const engine::Image& image, int x, int y) {
  const uint8_t* p = &image.pixels[(size_t(y) * size_t(image.width) + size_t(x)) * 4];
  return ByteColor{p[0], p[1], p[2], p[3]};
}

TEST(RestartPicture, TheRestartedWorldIsDrawnAsTheFirstStartDrawsIt) {
  const engine::Image first = PictureAfter(1, {});
  const engine::Image restarted = PictureAfter(2, {{"restart", ""}});
  ASSERT_EQ(first.width, 1334);
  ASSERT_EQ(restarted.width, first.width);
  ASSERT_EQ(restarted.height, first.height);
  const ByteColor green = At(first, 667, 375);
  EXPECT_LT(green.r, 20);
  EXPECT_GT(green.g, 100);
  for (const auto& [x, y] : {std::pair{20, 20}, {667, 375}, {1300, 700}, {667, 60}})
    EXPECT_EQ(At(restarted, x, y), At(first, x, y)) << "at " << x << ", " << y;
}

}  // namespace
}  // namespace ormo::app
