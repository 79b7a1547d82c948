// PublicFunction: the device's addresses, file listings, crash-report tags and host pings.
#include <fnmatch.h>

#include <filesystem>
#include <system_error>

#include "engine/base/error.h"
#include "engine/device/crash_reporter.h"
#include "engine/device/interface_addresses.h"
#include "net/ping/host_ping.h"
#include "script/api/public_function.h"

namespace ormo::script {

// Answers script queries from the system's interface and folder lists, and hands crash tags and
// pings on to their own services. Failures show differently: GetIPAddress returns an empty string
// for an unknown family or when no address is found, and nullopt for IPv6 where that is
// unsupported, while GetAllDic throws.
std::optional<std::string> PublicFunction::GetIPAddress(int Addfam) {
  if (Addfam != static_cast<int>(engine::AddressFamily::IPv4) &&
      Addfam != static_cast<int>(engine::AddressFamily::IPv6))
    return "";
  const auto family = static_cast<engine::AddressFamily>(Addfam);
  if (family == engine::AddressFamily::IPv6 && !engine::SupportsIPv6()) return std::nullopt;
  std::string last;
  // There is no early exit, so the last match wins: with two IPv4 entries the second one's address
  // is returned.
  for (const engine::InterfaceAddress& entry : engine::InterfaceAddresses())
    if (entry.family == family) last = entry.address;
  return last;
}

std::vector<std::string> PublicFunction::GetAllDic(std::string_view directoryPath,
                                                   std::string_view searchPattern) {
  namespace fs = std::filesystem;
  const fs::path folder(directoryPath);
  std::error_code error;
  // With an error code the check returns false instead of throwing, so a missing folder and a path
  // to a plain file both end in this Error.
  if (!fs::is_directory(folder, error)) throw Error("there is no folder \"{}\"", directoryPath);
  const std::string pattern(searchPattern.empty() ? "*" : searchPattern);
  std::vector<std::string> found;
  fs::recursive_directory_iterator walk(folder, fs::directory_options::skip_permission_denied, error);
  for (const fs::recursive_directory_iterator done; !error && walk != done; walk.increment(error)) {
    // Kept apart from the walk's own error, so an entry whose type cannot be read is skipped
    // without ending the listing.
    std::error_code kind;
    if (!walk->is_regular_file(kind)) continue;
    // Only the file name is matched, so "*.txt" also finds files in subfolders, and a pattern
    // containing a slash finds nothing.
    if (fnmatch(pattern.c_str(), walk->path().filename().c_str(), 0) == 0)
      found.push_back(walk->path().string());
  }
  // A walk that breaks off throws, so callers do not receive a partial list.
  if (error) throw Error("the folder \"{}\" cannot be listed: {}", directoryPath, error.message());
  return found;
}

void PublicFunction::SetCrashReportUserId(std::string_view userId) {
  engine::CrashReporter::Current()->SetUserId(userId);
}

void PublicFunction::SetCrashReportScene(int scene) { engine::CrashReporter::Current()->SetScene(scene); }

void PublicFunction::Ping(std::string ip, PingCallback callback, int timeout) {
  net::HostPing::CreatePing(std::move(ip), std::move(callback), timeout);
}

}  // namespace ormo::script
