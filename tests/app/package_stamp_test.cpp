// The data folder follows its package: an update installed under one package is dropped when the client
// boots a package packed from other sources, and kept while the package stays the same.
#include "app/boot/package_stamp.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <string>

#include "engine/base/log.h"
#include "tests/support/file_tree.h"
#include "tests/support/test_client.h"

namespace ormo::app {
namespace {

namespace fs = std::filesystem;
using test::FileTree;
using test::PackageFolder;
using test::TestClient;

// Scripts that write which of them ran into "ran.txt".
PackageFolder PackScripts(const std::string& name) {
  return TestClient::Pack(FileTree{{"lua/Main.lua",
                                    "local file = io.open(Engine.Application.persistentDataPath"
                                    " .. '/ran.txt', 'w')\nfile:write('" +
                                        name + "')\nfile:close()\n"}});
}

const fs::path kScripts = "resources/android/lua/kvscript64.bytes";

// Boots `package` on the data folder `data` until its scripts ran; what ran, and the log lines of the boot
// that name a dropped update.
std::pair<std::string, int> Boot(const PackageFolder& package, const fs::path& data) {
  int dropped = 0;
  const int listener = engine::Log::AddListener([&](const engine::LogRecord& record) {
    if (record.text.find("the update is dropped") != std::string::npos) ++dropped;
  });
  TestClient client(package, {});
  client.SetDataFolder(data);
  fs::remove(data / "ran.txt");
  EXPECT_TRUE(client.Start());
  EXPECT_TRUE(client.StepUntil([&] { return fs::exists(data / "ran.txt"); }, 200));
  client.Finish();
  engine::Log::RemoveListener(listener);
  return {test::ReadFile(data / "ran.txt"), dropped};
}

TEST(PackageStamp, AnUpdateStaysWithItsPackageAndGoesWhenThePackageChanges) {
  const PackageFolder first = PackScripts("first"), update = PackScripts("update"),
                      changed = PackScripts("changed");
  const fs::path data = test::FreshFolder("stamped-data");
  EXPECT_EQ(Boot(first, data), (std::pair<std::string, int>{"first", 0}));

  // The update's scripts, installed as a patch of the first package would install them.
  fs::create_directories((data / "update" / kScripts).parent_path());
  fs::copy_file(update.path / "assets" / kScripts, data / "update" / kScripts);
  EXPECT_EQ(Boot(first, data), (std::pair<std::string, int>{"update", 0})) << "the same package keeps it";
  // Packed again from the same sources it is the same package, although its byte code differs.
  EXPECT_EQ(Boot(PackScripts("first"), data), (std::pair<std::string, int>{"update", 0}));

  // Packed again from changed scripts, with the same version: the update was not made for it.
  fs::create_directories(data / "tempupdate/resources/android/lua");
  EXPECT_EQ(Boot(changed, data), (std::pair<std::string, int>{"changed", 1}));
  EXPECT_FALSE(fs::exists(data / "update" / kScripts));
  EXPECT_FALSE(fs::exists(data / "tempupdate"));
  EXPECT_EQ(Boot(changed, data), (std::pair<std::string, int>{"changed", 0}));
}

}  // namespace
}  // namespace ormo::app
