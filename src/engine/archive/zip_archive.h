// Zip archives: reading entries (deflate or stored, with classic entry passwords, CRC checked) and writing
// them. Each object belongs to one thread; different archives may be used on different threads at once.
#pragma once

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace ormo::engine {

class ZipReader {
 public:
  struct Entry {
    std::string name;  // as stored
    bool directory = false;
    bool link = false;  // a symbolic link in the archive; its content is the link's target
    std::uint64_t size = 0;
  };

  // Raise an Error for anything that is not a readable archive. An empty password means none.
  static ZipReader OpenFile(const std::filesystem::path& file, const std::string& password = "");
  static ZipReader OpenMemory(std::span<const std::uint8_t> bytes, const std::string& password = "");

  ZipReader(ZipReader&&) noexcept;
  ZipReader& operator=(ZipReader&&) noexcept;
  ~ZipReader();

  const std::vector<Entry>& entries() const { return entries_; }

  // Feeds the entry's content to `sink` in blocks. Raises an Error on a wrong password, a damaged entry or
  // a CRC that does not hold; the sink may then have seen part of the content.
  void Read(std::size_t index, const std::function<void(std::span<const std::uint8_t>)>& sink);

 private:
  struct Handle;
  explicit ZipReader(std::unique_ptr<Handle> handle);
  std::unique_ptr<Handle> handle_;
  std::vector<Entry> entries_;
};

class ZipWriter {
 public:
  // Creates the archive, replacing a file of that name when Close succeeds.
  explicit ZipWriter(const std::filesystem::path& file);
  ~ZipWriter();
  ZipWriter(const ZipWriter&) = delete;
  ZipWriter& operator=(const ZipWriter&) = delete;

  // Entries added afterwards are protected by it; empty for none.
  void SetPassword(std::string password) { password_ = std::move(password); }

  // Level 0 stores, 1 to 9 deflate. The file is read when the archive is closed, in blocks.
  void AddFile(const std::string& name, const std::filesystem::path& source, int level, std::time_t modified);
  void AddBytes(const std::string& name, std::vector<std::uint8_t> bytes, int level, std::time_t modified);

  // Writes the archive. Raises an Error when it cannot. Every entry's name is marked as UTF-8, plain ASCII
  // names too, so that no reader takes them for its own code page.
  void Close();

 private:
  void Finish(std::int64_t index, int level, std::time_t modified);

  struct Handle;
  std::unique_ptr<Handle> handle_;
  std::filesystem::path file_;
  std::string password_;
};

}  // namespace ormo::engine
