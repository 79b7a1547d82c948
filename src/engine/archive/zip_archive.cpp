/*
 * Reads and writes zip archives through the zip library, whose functions are reached by way of
 * Zip(). A reader opens an archive from a file or from memory, lists its entries once, and Read
 * then streams one entry by its index in that list. A writer gathers entries whose data the
 * library takes over, and Close writes them out and then patches the finished file so that each
 * name is flagged as UTF-8. Library failures are turned into Error, with handles and sources
 * released on the way out.
 */
#include "engine/archive/zip_archive.h"

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/archive/zip_library.h"
#include "engine/base/error.h"

namespace ormo::engine {
namespace {

constexpr std::size_t kBlock = 1 << 16;

// Returns a copy of the text of the archive's latest error, so call it before the archive is used
// again.
std::string ArchiveError(zip_t* archive) { return Zip().zip_error_strerror(Zip().zip_get_error(archive)); }

// The archive format's headers, as far as the name flag needs them.
constexpr std::uint32_t kEndOfDirectory = 0x06054b50;
constexpr std::uint32_t kDirectoryEntry = 0x02014b50;
constexpr std::uint32_t kLocalHeader = 0x04034b50;
// The sizes here are the fixed parts of the records; names, extra fields and comments follow them.
constexpr std::size_t kEndOfDirectorySize = 22;
constexpr std::size_t kLongestComment = 0xFFFF;
constexpr std::size_t kDirectoryEntrySize = 46;
constexpr std::size_t kLocalHeaderSize = 30;
constexpr std::uint16_t kUtf8Names = 1u << 11;

// Reads up to 4 bytes, lowest first: 50 4B 01 02 gives 0x02014B50. It does no range check, so
// callers test the bounds first.
std::uint32_t Little(const std::vector<std::uint8_t>& bytes, std::size_t at, int size) {
  std::uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i) value = value << 8 | bytes[at + static_cast<std::size_t>(i)];
  return value;
}

// Sets one bit of a two-byte flag field and keeps the rest: 0x0002 becomes 0x0802, stored as 02
// 08.
void MarkFlag(std::vector<std::uint8_t>& bytes, std::size_t at) {
  const auto flags = static_cast<std::uint16_t>(Little(bytes, at, 2) | kUtf8Names);
  bytes[at] = static_cast<std::uint8_t>(flags & 0xFF);
  bytes[at + 1] = static_cast<std::uint8_t>(flags >> 8);
}

// Sets the UTF-8 name flag of every entry, in its directory entry and its local header. The library sets it
// only for names outside ASCII.
void MarkNamesUtf8(const std::filesystem::path& file) {
  std::vector<std::uint8_t> bytes;
  {
    // The inner block closes the file before it is opened again for writing.
    std::ifstream in(file, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
    if (!in && !in.eof()) throw Error("cannot read back the archive {}", file.string());
  }
  // Without this check the unsigned subtraction below would wrap round.
  if (bytes.size() < kEndOfDirectorySize) throw Error("the archive {} has no directory", file.string());
  std::size_t end = bytes.size() - kEndOfDirectorySize;
  // The end record is followed only by a comment of at most 65535 bytes, so the search goes
  // backwards from the last place it can start and stops after that distance. A 10 byte comment
  // takes 10 steps.
  const std::size_t lowest = end > kLongestComment ? end - kLongestComment : 0;
  while (Little(bytes, end, 4) != kEndOfDirectory) {
    // Tested before the decrement, so the position cannot drop below 0.
    if (end == lowest) throw Error("the archive {} has no directory", file.string());
    --end;
  }
  const std::uint32_t entries = Little(bytes, end + 10, 2);
  std::size_t at = Little(bytes, end + 16, 4);
  for (std::uint32_t i = 0; i < entries; ++i) {
    // The bounds test comes first, since Little would otherwise read past the data. Directory
    // entries must also end before the end record.
    if (at + kDirectoryEntrySize > end || Little(bytes, at, 4) != kDirectoryEntry)
      throw Error("the directory of the archive {} is damaged", file.string());
    MarkFlag(bytes, at + 8);
    // The directory entry tells where its local header lies; the same flag sits at offset 8 in the
    // one and 6 in the other.
    const std::size_t local = Little(bytes, at + 42, 4);
    if (local + kLocalHeaderSize > bytes.size() || Little(bytes, local, 4) != kLocalHeader)
      throw Error("an entry of the archive {} is damaged", file.string());
    MarkFlag(bytes, local + 6);
    // Steps over the fixed part plus name, extra field and comment: with a 9 byte name and nothing
    // else, 46 + 9 = 55 bytes.
    at += kDirectoryEntrySize + Little(bytes, at + 28, 2) + Little(bytes, at + 30, 2) +
          Little(bytes, at + 32, 2);
  }
  // The file is truncated only after every entry has passed the checks, so a damaged directory
  // raises its Error with the file still as it was. Flags change in place and the size stays the
  // same.
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Flushed so that a late write failure shows in the check below.
  out.flush();
  if (!out) throw Error("cannot write the archive {}", file.string());
}

}  // namespace

struct ZipReader::Handle {
  zip_t* archive = nullptr;
  std::string password;
  std::vector<std::uint8_t> copy;  // the bytes of an archive opened from memory
  // The body runs before the members are destroyed, so the copied bytes are still there while the
  // archive that reads them is discarded.
  ~Handle() {
    if (archive) Zip().zip_discard(archive);
  }
};

// Lists entries in library order, since Read uses the same index for both. If this throws, handle_
// already owns the archive and closes it.
ZipReader::ZipReader(std::unique_ptr<Handle> handle) : handle_(std::move(handle)) {
  const zip_int64_t count = Zip().zip_get_num_entries(handle_->archive, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t stat;
    Zip().zip_stat_init(&stat);
    if (Zip().zip_stat_index(handle_->archive, static_cast<zip_uint64_t>(i), 0, &stat) != 0) {
      throw Error("the archive's entry {} is damaged: {}", i, ArchiveError(handle_->archive));
    }
    Entry entry;
    // The library marks which fields it filled in; the others must not be read.
    entry.name = (stat.valid & ZIP_STAT_NAME) && stat.name ? stat.name : "";
    entry.size = (stat.valid & ZIP_STAT_SIZE) ? stat.size : 0;
    entry.directory = !entry.name.empty() && entry.name.back() == '/';
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (Zip().zip_file_get_external_attributes(handle_->archive, static_cast<zip_uint64_t>(i), 0, &system,
                                               &attributes) == 0 &&
        system == ZIP_OPSYS_UNIX) {
      // Unix archives keep the file mode in the upper 16 bits: 0xA1FF0000 gives 0xA1FF, octal
      // 120777, a link. Other systems use the attributes differently, hence the test above.
      entry.link = S_ISLNK(attributes >> 16);
    }
    entries_.push_back(std::move(entry));
  }
}

// Defaulted here and not in the header, because destroying the handle needs its full type.
ZipReader::ZipReader(ZipReader&&) noexcept = default;
ZipReader& ZipReader::operator=(ZipReader&&) noexcept = default;
ZipReader::~ZipReader() = default;

// The password is only stored; a wrong one shows when an entry is read.
ZipReader ZipReader::OpenFile(const std::filesystem::path& file, const std::string& password) {
  int code = 0;
  auto handle = std::make_unique<Handle>();
  handle->archive = Zip().zip_open(file.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
  if (!handle->archive) {
    zip_error_t error;
    // There is no archive to ask after a failed open, so the text is made from the code.
    Zip().zip_error_init_with_code(&error, code);
    const std::string text = Zip().zip_error_strerror(&error);
    Zip().zip_error_fini(&error);
    throw Error("{} is not a readable archive: {}", file.string(), text);
  }
  handle->password = password;
  return ZipReader(std::move(handle));
}

ZipReader ZipReader::OpenMemory(std::span<const std::uint8_t> bytes, const std::string& password) {
  auto handle = std::make_unique<Handle>();
  // The library reads from this copy for as long as the archive is open, so the caller's bytes may
  // go after the call.
  handle->copy.assign(bytes.begin(), bytes.end());
  zip_error_t error;
  Zip().zip_error_init(&error);
  // The 0 tells the library not to free the buffer, which belongs to the handle.
  zip_source_t* source = Zip().zip_source_buffer_create(handle->copy.data(), handle->copy.size(), 0, &error);
  if (source) handle->archive = Zip().zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
  if (!handle->archive) {
    // An opened archive owns its source; after a failed open it is still ours to free.
    if (source) Zip().zip_source_free(source);
    const std::string text = Zip().zip_error_strerror(&error);
    Zip().zip_error_fini(&error);
    throw Error("the bytes are not a readable archive: {}", text);
  }
  Zip().zip_error_fini(&error);
  handle->password = password;
  return ZipReader(std::move(handle));
}

// The block is reused for each piece, so the sink must copy whatever it wants to keep.
void ZipReader::Read(std::size_t index, const std::function<void(std::span<const std::uint8_t>)>& sink) {
  zip_file_t* file = Zip().zip_fopen_index_encrypted(
      handle_->archive, index, 0, handle_->password.empty() ? nullptr : handle_->password.c_str());
  if (!file)
    throw Error("cannot open the entry {}: {}", entries_.at(index).name, ArchiveError(handle_->archive));
  std::vector<std::uint8_t> block(kBlock);
  for (;;) {
    const zip_int64_t got = Zip().zip_fread(file, block.data(), block.size());
    if (got < 0) {
      // Copied before the close, which frees the error it comes from.
      const std::string text = Zip().zip_error_strerror(Zip().zip_file_get_error(file));
      Zip().zip_fclose(file);
      throw Error("cannot read the entry {}: {}", entries_[index].name, text);
    }
    if (got == 0) break;
    // The sink may throw; the entry is closed before its exception goes on unchanged.
    try {
      sink(std::span(block.data(), static_cast<std::size_t>(got)));
    } catch (...) {
      Zip().zip_fclose(file);
      throw;
    }
  }
  const int closed = Zip().zip_fclose(file);
  if (closed != 0) throw Error("the entry {} is damaged", entries_[index].name);
}

struct ZipWriter::Handle {
  zip_t* archive = nullptr;
  // Reached with an open archive when Close was not called or failed: the added entries are
  // dropped without being written.
  ~Handle() {
    if (archive) Zip().zip_discard(archive);
  }
};

ZipWriter::ZipWriter(const std::filesystem::path& file) : handle_(std::make_unique<Handle>()), file_(file) {
  int code = 0;
  handle_->archive = Zip().zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  if (!handle_->archive) throw Error("cannot create the archive {}", file.string());
}

ZipWriter::~ZipWriter() = default;

// Last step of both Add methods, run after they have freed a refused source. The password set at
// this moment applies to the entry.
void ZipWriter::Finish(std::int64_t index, int level, std::time_t modified) {
  if (index < 0) throw Error("cannot add an entry: {}", ArchiveError(handle_->archive));
  const auto entry = static_cast<zip_uint64_t>(index);
  const zip_int32_t method = level <= 0 ? ZIP_CM_STORE : ZIP_CM_DEFLATE;
  Zip().zip_set_file_compression(handle_->archive, entry, method,
                                 static_cast<zip_uint32_t>(level <= 0 ? 0 : level));
  Zip().zip_file_set_mtime(handle_->archive, entry, modified, 0);
  if (!password_.empty() &&
      Zip().zip_file_set_encryption(handle_->archive, entry, ZIP_EM_TRAD_PKWARE, password_.c_str()) != 0) {
    throw Error("cannot protect an entry: {}", ArchiveError(handle_->archive));
  }
}

void ZipWriter::AddFile(const std::string& name, const std::filesystem::path& source, int level,
                        std::time_t modified) {
  zip_source_t* data = Zip().zip_source_file(handle_->archive, source.c_str(), 0, -1);  // -1: to the end
  if (!data) throw Error("cannot read {}: {}", source.string(), ArchiveError(handle_->archive));
  // On success the archive owns the source. An entry of the same name is replaced, not doubled.
  const zip_int64_t index =
      Zip().zip_file_add(handle_->archive, name.c_str(), data, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
  if (index < 0) Zip().zip_source_free(data);
  Finish(index, level, modified);
}

void ZipWriter::AddBytes(const std::string& name, std::vector<std::uint8_t> bytes, int level,
                         std::time_t modified) {
  // The library releases this buffer with free, so it must come from malloc. One byte is asked for
  // when empty, as malloc(0) may return null and look like a failure.
  void* copy = std::malloc(bytes.empty() ? 1 : bytes.size());
  if (!copy) throw Error("out of memory for an archive entry");
  if (!bytes.empty()) std::memcpy(copy, bytes.data(), bytes.size());
  // The final 1 hands the buffer over to the source; only if no source is made must it be freed
  // here.
  zip_source_t* data = Zip().zip_source_buffer(handle_->archive, copy, bytes.size(), 1);
  if (!data) {
    std::free(copy);
    throw Error("cannot add an entry: {}", ArchiveError(handle_->archive));
  }
  const zip_int64_t index =
      Zip().zip_file_add(handle_->archive, name.c_str(), data, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
  if (index < 0) Zip().zip_source_free(data);
  Finish(index, level, modified);
}

void ZipWriter::Close() {
  // A second Close does nothing.
  if (!handle_->archive) return;
  if (Zip().zip_close(handle_->archive) != 0)
    throw Error("cannot write the archive: {}", ArchiveError(handle_->archive));
  // zip_close has freed the archive, so the pointer is cleared before the marking, which may
  // throw; the destructor would otherwise discard it again.
  handle_->archive = nullptr;
  MarkNamesUtf8(file_);
}

}  // namespace ormo::engine
