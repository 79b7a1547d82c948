// Small zip operations for the client: pack one file or folder trees, unpack an archive into a folder.
// Stateless and synchronous; several threads may use it at once on different archives.
//
// Unpacking writes nothing outside its folder: names that are absolute or climb out are skipped, links in the
// archive are never made, and each file is unpacked beside its target and renamed into place only once its
// CRC holds, so a damaged archive never leaves a half-written file under a final name.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace ormo::resources {

class ZipHelper {
 public:
  static void ZipFile(const std::string& fileToZip, const std::string& zipedFile, int compressionLevel,
                      int blockSize);
  static void ZipFile(const std::string& fileToZip, const std::string& zipedFile);
  static void ZipDirectory(const std::string& strDirectory, const std::string& zipedFile,
                           const std::string& password, int zipLevel);
  static void ZipDirectorys(const std::vector<std::string>& strDirectorys, const std::string& zipedFile,
                            const std::string& password, int zipLevel);
  static void UnZip(const std::string& zipedFile, const std::string& strDirectory,
                    const std::string& password, bool overWrite);
  static void UnZip(std::span<const std::uint8_t> zipedStream, const std::string& strDirectory,
                    const std::string& password, bool overWrite);
};

}  // namespace ormo::resources
