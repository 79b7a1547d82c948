/*
 * Collects the package's files in memory and swaps them in as a whole folder. Add refuses a second
 * file for the same path, and WriteTo first writes everything to a hidden sibling folder, then
 * moves the old package aside and the new one into its place. The old package is deleted last, so
 * that it can be moved back if the swap fails.
 */
#include "tools/pack/package_output.h"

#include <fmt/format.h>
#include <unistd.h>

#include <fstream>
#include <system_error>

#include "tools/pack/pack_error.h"
#include "tools/pack/package_layout.h"

namespace ormo::pack {
namespace {

namespace fs = std::filesystem;

// A package folder that the packer may replace: what it wrote before, or nothing at all.
bool Replaceable(const fs::path& package) {
  std::error_code error;
  if (!fs::exists(package, error)) return true;
  if (!fs::is_directory(package, error)) return false;
  // The resource tree is the mark of an earlier package. A folder with other content is refused,
  // since replacing it would delete that content.
  return fs::is_empty(package, error) || fs::is_directory(package / kResourceTree, error);
}

void WriteFile(const fs::path& file, const engine::Bytes& bytes, const std::string& package) {
  fs::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes what is still buffered, so a full disk shows in the stream state tested next.
  out.close();
  if (!out) {
    throw PackError(package, "", fmt::format("cannot write {}", file.string()),
                    "check that the disk has room and the folder may be written");
  }
}

}  // namespace

void PackageOutput::Add(const std::string& path, engine::Bytes bytes, const std::string& source) {
  // On a clash emplace leaves the first entry alone, so at->second names the source that claimed
  // the path earlier.
  if (const auto [at, added] = sources_.emplace(path, source); !added) {
    throw PackError(source, "", fmt::format("would write {}, which {} writes too", path, at->second),
                    "rename one of them");
  }
  files_.emplace(path, std::move(bytes));
}

void PackageOutput::WriteTo(const fs::path& package) const {
  const std::string shown = package.string();
  if (!Replaceable(package)) {
    throw PackError(shown, "", "exists and is no package",
                    "name a new folder, or an earlier package to replace");
  }
  const fs::path target = fs::absolute(package).lexically_normal();
  const fs::path parent = target.parent_path();
  const std::string name = target.filename().string();
  // Both folders share the target's parent because a rename cannot cross file systems. The process
  // id keeps two packers running at once from sharing a folder.
  const fs::path building = parent / fmt::format(".{}.packing-{}", name, ::getpid());
  const fs::path retired = parent / fmt::format(".{}.old-{}", name, ::getpid());

  std::error_code error;
  // An error here is dropped on purpose: if the parent cannot be made, the writes below fail and
  // report it.
  fs::create_directories(parent, error);
  fs::remove_all(building, error);
  try {
    for (const auto& [path, bytes] : files_) WriteFile(building / path, bytes, shown);
    // With no files to write, nothing has made the folder yet, and the rename below needs it to
    // exist.
    fs::create_directories(building);
    // A directory cannot be renamed over one that has content, so the old package steps aside
    // first.
    if (fs::exists(target)) fs::rename(target, retired);
    fs::rename(building, target);
  } catch (const fs::filesystem_error& failure) {
    fs::remove_all(building, error);
    // A missing target beside a retired folder means that the second rename failed, so the old
    // package goes back.
    if (!fs::exists(target, error) && fs::exists(retired, error)) fs::rename(retired, target, error);
    throw PackError(shown, "", fmt::format("cannot be written: {}", failure.code().message()),
                    "check that its folder may be written");
  } catch (...) {
    // WriteFile's PackError lands here. Writing comes before both renames, so the old package has
    // not been touched.
    fs::remove_all(building, error);
    throw;
  }
  fs::remove_all(retired, error);
}

}  // namespace ormo::pack
