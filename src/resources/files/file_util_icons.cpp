// FileUtil's development chore: sorting icon pictures into their class and costume folders.
#include <array>
#include <charconv>
#include <cmath>

#include "core/files/qv_file_func.h"
#include "engine/base/error.h"
#include "engine/device/application.h"
#include "resources/files/file_util.h"

namespace ormo::resources {
namespace {

// The class folders, by the whole part of log2 of the class id.
constexpr std::array<const char*, 8> kClassFolders = {"Zs", "Fs", "Ck", "Yj", "Hs", "Sm", "Ts", "Hw"};

// Cuts the text at each separator and keeps empty parts, so at least one part comes back:
// "1,a#2,b" cut at '#' gives "1,a" and "2,b", and a text without the separator comes back whole.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  size_t begin = 0;
  for (size_t at = text.find(separator); at != std::string::npos; at = text.find(separator, begin)) {
    parts.push_back(text.substr(begin, at - begin));
    begin = at + 1;
  }
  parts.push_back(text.substr(begin));
  return parts;
}

int ParseId(const std::string& text) {
  int id = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
  // from_chars stops at the first character it cannot use, so "12x" parses as 12 and the end test
  // is what refuses it. A minus sign is accepted here; ClassFolder turns such ids away.
  if (error != std::errc() || end != text.data() + text.size() || text.empty())
    throw Error("ClassifyIcon: the class id '{}' is no number", text);
  return id;
}

const char* ClassFolder(int id) {
  // Ids between two powers of two fall to the lower one: 5 has a log2 of about 2.32 and gives
  // index 2, "Ck". The -1 keeps zero and negative ids out of log2.
  const double index = id >= 1 ? std::floor(std::log2(static_cast<double>(id))) : -1;
  if (index < 0 || index >= static_cast<double>(kClassFolders.size()))
    throw Error("ClassifyIcon: the class id {} has no class folder (1 to 255)", id);
  return kClassFolders[static_cast<size_t>(index)];
}

// Whether the icon names a file in a sub-folder: a "/" after its first character.
bool InSubFolder(const std::string& icon) {
  const size_t slash = icon.find('/');
  return slash != std::string::npos && slash > 0;
}

}  // namespace

void FileUtil::ClassifyIcon(const std::string& icon, const std::string& path, bool needCarrer,
                            int fashionId) {
  const std::string root = engine::Application::dataPath() + path;
  if (!needCarrer) {
    DoFileMove(icon, "Fashion" + std::to_string(fashionId), root);
    return;
  }
  const std::vector<std::string> pieces = Split(icon, '#');
  // An icon without '#' is a single piece and moves nothing, even when it reads "1,a".
  if (pieces.size() < 2) return;
  for (const std::string& piece : pieces) {
    const std::vector<std::string> parts = Split(piece, ',');
    if (parts.size() != 2) continue;
    // A bad id throws out of the loop, and the pictures of earlier pieces stay moved.
    DoFileMove(parts[1], ClassFolder(ParseId(parts[0])), root);
  }
}

void FileUtil::DoFileMove(const std::string& icon, const std::string& newFileName, const std::string& path) {
  const std::string dest = path + newFileName;
  const std::string target = dest + "/" + icon + ".png";
  if (InSubFolder(icon) && core::QvFileFunc::IsExistFile(target)) return;
  // The picture is sought directly under path, whatever sub-folder the icon names: "a/b" gives
  // path + "b.png".
  const std::string source = path + GetFileNameByPath(target);
  if (InSubFolder(icon) && !core::QvFileFunc::IsExistFile(source)) return;
  if (!core::QvFileFunc::IsExistDirectory(dest)) core::QvFileFunc::CreateDirectory(dest);
  if (core::QvFileFunc::IsExistFile(source)) core::QvFileFunc::Move(source, dest);
  if (const std::string meta = source + ".meta"; core::QvFileFunc::IsExistFile(meta))
    core::QvFileFunc::Move(meta, dest);
}

}  // namespace ormo::resources
