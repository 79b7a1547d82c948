/*
 * Serves files over HTTP to connections on a loopback socket, one request per connection. The
 * owner lets Watch fill a poll list, polls it and hands it to Serve, which collects each visitor's
 * request head, has Answer build the whole response and sends it bit by bit over as many calls as
 * it takes. Targets under /patch/ are looked up in the patch package if there is one, all others
 * under the root.
 */
#include "tools/sample_server/content_service.h"

#include <fmt/format.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "tools/sample_server/loopback_socket.h"

namespace ormo::sample {
namespace {

namespace fs = std::filesystem;

// A request head longer than this is refused.
constexpr size_t kLongestHead = 8192;

// Content-Length is that of `body` even when the body is held back, so a HEAD request learns the
// size a GET would deliver.
std::string Response(int status, std::string_view reason, std::string_view type, const std::string& body,
                     bool withBody) {
  return fmt::format(
      "HTTP/1.1 {} {}\r\nContent-Type: {}\r\nContent-Length: {}\r\nConnection: close\r\n\r\n{}", status,
      reason, type, body.size(), withBody ? body : std::string());
}

std::string_view TypeOf(const fs::path& file) {
  const std::string extension = file.extension().string();
  if (extension == ".json") return "application/json";
  if (extension == ".txt" || extension == ".lua") return "text/plain; charset=utf-8";
  return "application/octet-stream";
}

// A request path as a path under the root, or nothing when it would leave it.
std::optional<fs::path> Under(const fs::path& root, std::string_view target) {
  if (const size_t query = target.find_first_of("?#"); query != std::string_view::npos)
    target = target.substr(0, query);
  // Percent escapes are not decoded here, so a target that contains one is refused.
  if (target.empty() || target.front() != '/' || target.find('%') != std::string_view::npos ||
      target.find('\\') != std::string_view::npos)
    return std::nullopt;
  fs::path relative;
  // Empty and "." pieces drop out: "/a//./b.txt" becomes a/b.txt under the root. "/" gives the
  // root itself, which Answer turns into a 404 because it is no regular file.
  std::istringstream pieces{std::string(target.substr(1))};
  for (std::string piece; std::getline(pieces, piece, '/');) {
    if (piece.empty() || piece == ".") continue;
    if (piece == ".." || piece.front() == '.') return std::nullopt;  // no way up, nothing hidden
    relative /= piece;
  }
  return root / relative;
}

// Where a packed package keeps what a patch is made of, below its resource tree.
constexpr std::string_view kPatchPrefix = "/patch/";
constexpr std::string_view kPatchList = "resource.json";
constexpr std::string_view kPatchScripts = "lua/";

// A request path under /patch/ as a file of the patch package: the package's own resource list is the
// patch's list, the files it names are beside it, and the script archive is under lua/.
std::optional<fs::path> InPatch(const fs::path& package, std::string_view target) {
  // Expects a target that starts with kPatchPrefix, which Answer checks before calling.
  const fs::path tree = package / "assets/resources/android";
  const std::string_view rest = target.substr(kPatchPrefix.size());
  if (rest == kPatchList) return tree / "assetbundle/resource_base.json";
  // The 1 taken off keeps the slash that Under demands at the front: "/patch/lua/main.lua" is
  // passed on as "/main.lua", and below "/patch/ui/a.bin" as "/ui/a.bin".
  if (rest.starts_with(kPatchScripts))
    return Under(tree / "lua", target.substr(kPatchPrefix.size() + kPatchScripts.size() - 1));
  return Under(tree / "assetbundle", target.substr(kPatchPrefix.size() - 1));
}

}  // namespace

// Owns its socket and closes it on destruction, so it must not be copied. It gathers `in` until
// `answered` is set, then sends `out`; `gone` marks it for removal.
struct ContentService::Visitor {
  explicit Visitor(int socket) : socket(socket) {}
  ~Visitor() { ::close(socket); }
  int socket;
  std::vector<uint8_t> in;
  std::vector<uint8_t> out;
  bool answered = false;
  bool gone = false;
};

ContentService::ContentService(fs::path root, std::optional<fs::path> patch, int port, Report report)
    : root_(std::move(root)),
      patch_(std::move(patch)),
      listener_(ListenOnLoopback(port)),
      port_(PortOf(listener_)),
      report_(std::move(report)) {}

ContentService::~ContentService() {
  visitors_.clear();
  ::close(listener_);
}

// The listener goes first and the visitors follow in their order; Serve finds them again by
// position, so `visitors_` must not change between the two calls.
void ContentService::Watch(std::vector<pollfd>& polls) {
  polls.push_back({listener_, POLLIN, 0});
  for (const auto& visitor : visitors_)
    polls.push_back({visitor->socket, short(visitor->answered ? POLLOUT : POLLIN), 0});
}

void ContentService::Serve(std::span<const pollfd> polls) {
  // Entry i belongs to visitor i - 1. Removing and accepting visitors wait until after the loop,
  // as either would disturb this pairing or the list being walked.
  for (size_t i = 1; i < polls.size() && i - 1 < visitors_.size(); ++i) {
    Visitor& visitor = *visitors_[i - 1];
    if (!visitor.answered && (polls[i].revents & (POLLIN | POLLHUP | POLLERR))) {
      const bool open = ReceiveSome(visitor.socket, visitor.in);
      // Searches everything received so far, since the blank line that ends the head may be split
      // between two reads.
      const std::string text(visitor.in.begin(), visitor.in.end());
      const size_t end = text.find("\r\n\r\n");
      if (end != std::string::npos || text.size() > kLongestHead) {
        const std::string answer = end != std::string::npos ? Answer(text.substr(0, end))
                                                            : Response(431, "Request Header Fields Too Large",
                                                                       "text/plain", "", true);
        visitor.out.assign(answer.begin(), answer.end());
        visitor.answered = true;
      } else if (!open) {
        visitor.gone = true;
      }
    }
    // Also reached in the pass that built the answer, so sending starts without waiting for
    // another poll. The visitor is done when sending fails or nothing is left to send.
    if (visitor.answered && !visitor.gone) {
      visitor.gone = !SendSome(visitor.socket, visitor.out) || visitor.out.empty();
    }
  }
  std::erase_if(visitors_, [](const auto& visitor) { return visitor->gone; });
  if (polls[0].revents & POLLIN)
    for (int socket; (socket = AcceptOne(listener_)) >= 0;)
      visitors_.push_back(std::make_unique<Visitor>(socket));
}

std::string ContentService::Answer(const std::string& head) const {
  // A head with a single line has no line break left, as Serve cuts it off before the blank line;
  // find then gives npos and substr takes the whole text.
  std::istringstream line(head.substr(0, head.find("\r\n")));
  std::string method, target, version;
  line >> method >> target >> version;
  const bool withBody = method != "HEAD";
  if (method != "GET" && method != "HEAD") return Response(405, "Method Not Allowed", "text/plain", "", true);
  const std::optional<fs::path> file =
      patch_ && target.starts_with(kPatchPrefix) ? InPatch(*patch_, target) : Under(root_, target);
  std::error_code error;
  // With the error code, a path that can't be examined counts as not found instead of throwing.
  if (!file || !fs::is_regular_file(*file, error)) {
    report_(fmt::format("http: {} {} -> 404", method, target));
    return Response(404, "Not Found", "text/plain", "", withBody);
  }
  std::ifstream stream(*file, std::ios::binary);
  std::ostringstream body;
  body << stream.rdbuf();
  report_(fmt::format("http: {} {} -> 200", method, target));
  return Response(200, "OK", TypeOf(*file), body.str(), withBody);
}

}  // namespace ormo::sample
