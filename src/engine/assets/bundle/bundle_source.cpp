/*
 * Provides the two byte sources behind BundleSource, one reading a file on demand and one holding
 * its bytes in memory. The factories refuse an offset beyond the data by logging and returning
 * null, so the sources can subtract it from the length without wrapping. After that, callers count
 * positions from the bundle's start and Read adds the offset itself. Failures while reading throw
 * instead of returning null.
 */
#include "engine/assets/bundle/bundle_source.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/base/error.h"
#include "engine/base/log.h"

namespace ormo::engine {
namespace {

// The package's data is a folder; its file form "PACKAGE!assets/x" names "PACKAGE/assets/x".
std::string FileSystemPath(const std::string& path) {
  // The mark begins with '!', so overwriting the one character at its position is enough. Just the
  // first mark is replaced, and a path without one comes back unchanged.
  constexpr std::string_view kPackageMark = "!assets/";
  const size_t mark = path.find(kPackageMark);
  if (mark == std::string::npos) return path;
  std::string resolved = path;
  resolved[mark] = '/';
  return resolved;
}

// Owns the descriptor from construction on and closes it when destroyed. The size is the one
// measured at opening, less the offset.
class FileSource final : public BundleSource {
 public:
  FileSource(int descriptor, std::string path, uint64_t offset, uint64_t size)
      : descriptor_(descriptor), path_(std::move(path)), offset_(offset), size_(size) {}
  ~FileSource() override { ::close(descriptor_); }

  uint64_t size() const override { return size_; }
  std::string description() const override { return fmt::format("file {}", path_); }

  Bytes Read(uint64_t offset, uint64_t count) const override {
    // Written as a subtraction so that a huge count cannot overflow the sum: with size 100, offset
    // 90 and count 20, 20 > 10 throws. It also bounds the allocation below by the source's size.
    if (offset > size_ || count > size_ - offset) {
      throw Error("{}: {} bytes at {} lie past its end", path_, count, offset);
    }
    Bytes bytes(count);
    uint64_t done = 0;
    while (done < count) {
      // pread takes its position as an argument and leaves the descriptor's own position alone, so
      // concurrent reads do not disturb each other. It may return fewer bytes than asked, hence
      // the loop.
      const ssize_t got = ::pread(descriptor_, bytes.data() + done, count - done,
                                  static_cast<off_t>(offset_ + offset + done));
      if (got < 0 && errno == EINTR) continue;
      // Zero means end of file, which sets no errno; the range was inside the file when it was
      // opened, so the file must have become shorter.
      if (got <= 0)
        throw Error("{}: cannot read: {}", path_, got == 0 ? "file shrank" : std::strerror(errno));
      done += static_cast<uint64_t>(got);
    }
    return bytes;
  }

 private:
  int descriptor_;
  std::string path_;
  uint64_t offset_;
  uint64_t size_;
};

class MemorySource final : public BundleSource {
 public:
  MemorySource(Bytes bytes, uint64_t offset) : bytes_(std::move(bytes)), offset_(offset) {}

  uint64_t size() const override { return bytes_.size() - offset_; }
  std::string description() const override { return "bundle in memory"; }

  Bytes Read(uint64_t offset, uint64_t count) const override {
    if (offset > size() || count > size() - offset) {
      throw Error("bundle in memory: {} bytes at {} lie past its end", count, offset);
    }
    const auto begin = bytes_.begin() + static_cast<ptrdiff_t>(offset_ + offset);
    return Bytes(begin, begin + static_cast<ptrdiff_t>(count));
  }

 private:
  Bytes bytes_;
  uint64_t offset_;
};

}  // namespace

std::unique_ptr<BundleSource> BundleSource::FromFile(const std::string& path, uint64_t offset) {
  const std::string file = FileSystemPath(path);
  const int descriptor = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) {
    Log::Error("cannot open bundle {}: {}", path, std::strerror(errno));
    return nullptr;
  }
  struct stat status {};
  // Opening a folder read-only can succeed, so the type is checked too. From here until FileSource
  // takes the descriptor, each early return has to close it.
  if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
    Log::Error("cannot open bundle {}: not a file", path);
    ::close(descriptor);
    return nullptr;
  }
  const auto length = static_cast<uint64_t>(status.st_size);
  // A length equal to the offset passes and gives a source of size 0.
  if (length < offset) {
    Log::Error("cannot open bundle {}: {} bytes long, shorter than its offset {}", path, length, offset);
    ::close(descriptor);
    return nullptr;
  }
  return std::make_unique<FileSource>(descriptor, path, offset, length - offset);
}

std::unique_ptr<BundleSource> BundleSource::FromMemory(Bytes bytes, uint64_t offset) {
  if (bytes.size() < offset) {
    Log::Error("cannot open bundle from memory: {} bytes, shorter than its offset {}", bytes.size(), offset);
    return nullptr;
  }
  return std::make_unique<MemorySource>(std::move(bytes), offset);
}

}  // namespace ormo::engine
