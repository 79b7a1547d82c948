// Feeds arbitrary bytes to every unwrap of the scrambled-file formats, as a downloaded or damaged file may
// hold anything, and checks that wrapping then unwrapping gives the bytes back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "resources/files/qv_base_func.h"
#include "resources/files/qv_encrypt_decrypt_tool.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace ormo::resources;
  using Tool = QvEncryptDecryptTool;
  if (size == 0) return 0;
  const std::uint8_t key = data[0];
  const Bytes input(data + 1, data + size);

  // Unwraps take anything: wrapped input shrinks by the format's overhead, other input comes back as it is.
  const Bytes a = Tool::Decrypt(input, key);
  if (a != input && a.size() + Tool::kOverhead != input.size()) std::abort();
  const Bytes b = Tool::DecryptAB(input, key);
  if (b != input && b.size() + 8 != input.size()) std::abort();
  const Bytes c = Tool::DecryptAsset(input);
  if (c != input && c.size() + 4 != input.size()) std::abort();
  const Bytes d = QvBaseFunc::UnfuckRes(input, key);
  if (d != input && d.size() + QvBaseFunc::kOverhead != input.size()) std::abort();

  // Wrapping untagged input round-trips.
  if (input.size() >= 4 && !Tool::IsEncrypted(input) &&
      !(input[0] == Tool::HeadTag[0] && input[1] == Tool::HeadTag[1] && input[2] == Tool::HeadTag[2] &&
        input[3] == Tool::HeadTag[3])) {
    if (Tool::Decrypt(Tool::Encrypt(input, Tool::Tempbyte, key), key) != input) std::abort();
  }
  if (input.size() >= 4 && !Tool::IsDecryptAsset(input) &&
      Tool::DecryptAsset(Tool::EncryptAsset(input)) != input)
    std::abort();
  return 0;
}
