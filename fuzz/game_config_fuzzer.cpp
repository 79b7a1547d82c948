// The packed game configuration against arbitrary bytes: the file is unwrapped as the client reads it, then
// parsed. A damaged or hostile file must read as no configuration or as one, never crash or hang.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/config/config_manager.h"
#include "resources/files/qv_encrypt_decrypt_tool.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using ormo::resources::QvEncryptDecryptTool;
  const ormo::resources::Bytes text =
      QvEncryptDecryptTool::Decrypt(ormo::resources::Bytes(data, data + size), QvEncryptDecryptTool::Key);
  if (const auto config = ormo::core::GameConfig::Parse(std::string(text.begin(), text.end()))) {
    // Every value that the client takes from it reads back.
    volatile int sink = config->resType + config->luaType + config->frameRate + config->designWidth +
                        config->designHeight + static_cast<int>(config->appVersion.size());
    (void)sink;
  }
  return 0;
}
