// PublicFunction: pictures and texts fetched over HTTP by routines on the app object. A fetch has no time-out
// or retry of its own; it ends with the routine, so a restart drops it unanswered.
#include <memory>

#include "core/host/app_host.h"
#include "engine/assets/texture.h"
#include "engine/object/handle.h"
#include "engine/ui/ui_image.h"
#include "net/http/http_request.h"
#include "script/api/public_function.h"

namespace ormo::script {
namespace {

std::shared_ptr<net::HttpRequest> Get(const std::string& url) {
  net::HttpTransfer::Options options;
  options.url = url;
  return std::make_shared<net::HttpRequest>(options);
}

// A new texture of the fetched picture; null when the fetch failed or brought something that is no picture.
engine::Texture* PictureOf(const net::HttpRequest& request, const std::string& url) {
  if (!request.succeeded()) return nullptr;
  const std::string& body = request.transfer().body();
  auto* texture = engine::Asset::Make<engine::Texture>(url);
  if (texture->LoadImage({reinterpret_cast<const uint8_t*>(body.data()), body.size()})) return texture;
  engine::Asset::Unload(texture);
  return nullptr;
}

engine::Routine ShowPicture(engine::Handle<engine::RawImage> image, std::string url) {
  const auto request = Get(url);
  co_await engine::Until(request);
  engine::RawImage* shown = image.get();
  if (!shown) co_return;  // destroyed while the picture came: nobody wants it now
  engine::Texture* texture = PictureOf(*request, url);
  if (!texture) {
    shown->SetEnabled(false);
    co_return;
  }
  shown->SetEnabled(true);
  shown->SetTexture(texture);
}

engine::Routine HandPicture(std::string url, PublicFunction::TextureCallback callback) {
  const auto request = Get(url);
  co_await engine::Until(request);
  engine::Texture* texture = PictureOf(*request, url);
  if (texture) texture->filter = engine::FilterMode::Bilinear;
  if (callback) callback(texture);
}

engine::Routine HandText(std::string url, PublicFunction::TextCallback callback) {
  const auto request = Get(url);
  co_await engine::Until(request);
  if (!callback) co_return;
  if (request->succeeded())
    callback(request->transfer().body());
  else
    callback(std::nullopt);
}

}  // namespace

void PublicFunction::LoadTextureFromWWW(engine::RawImage* text, std::string url) {
  if (!text || url.empty()) return;
  core::AppHost::StartHostedRoutine(ShowPicture(text, std::move(url)));
}

void PublicFunction::LoadTextureFromWWWAsync(std::string url, TextureCallback callback, int, int) {
  // The picture keeps its own size: width and height were the sizes of a compressed texture to fill.
  if (!core::AppHost::StartHostedRoutine(HandPicture(std::move(url), callback)) && callback)
    callback(nullptr);
}

void PublicFunction::LoadTextFormWeb(std::string url, TextCallback callback) {
  if (!core::AppHost::StartHostedRoutine(HandText(std::move(url), callback)) && callback)
    callback(std::nullopt);
}

}  // namespace ormo::script
