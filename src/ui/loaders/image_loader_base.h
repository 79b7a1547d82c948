// The life cycle that the four image loaders share. A loader sits beside a UI picture element and shows
// the image asset at `assetPath`, loaded asynchronously, holding the image's usage counter exactly while the
// element shows it: one Retain when shown, one Release when disabled, given another path or destroyed.
// The load starts only while the element is active, and the element is hidden (its canvas renderer's alpha
// at 0) until the answer; an answer for a path no longer wanted is ignored.
//
// Two loaders ask the run-time icon atlas and can withdraw their request; the two template loaders ask the
// asset cache directly and cannot, so they ignore a stale answer instead. Each kind of element (sprite
// image, raw texture image) adds how it shows an answer. Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/scene/component.h"
#include "resources/cache/asset_ref_base.h"

namespace ormo::engine {
class CanvasRenderer;
class Object;
}  // namespace ormo::engine

namespace ormo::ui {

class ImageLoaderBase : public engine::Component {
 public:
  std::optional<std::string> assetPath;               // what the element should show; none when unset
  std::shared_ptr<resources::AssetRefBase> assetRef;  // the counter retained for the image shown now
  bool setNativeSize = false;                         // resize the element to the image when shown
  bool loading = false;                               // a load of assetPath is asked for and unanswered

  // Sets the path to show. An empty path clears the element's image.
  virtual void Load(std::optional<std::string> path, bool nativeSize);
  // Stops showing and forgets the path.
  virtual void Release();
  // Starts the load when there is a path, nothing shown or loading, and the element is active.
  void DoLoad(bool callOnEnable);
  // The answer to a request.
  void LoadCallBack(const std::string& path, engine::Object* obj,
                    std::shared_ptr<resources::AssetRefBase> refBase);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  static void Describe(auto& type) {
    type.Named("ImageLoaderBase");
    type.Base(engine::of<engine::Component>);
    type.Saved("assetPath", &ImageLoaderBase::assetPath, engine::Says("the picture the element shows"));
    type.Saved("setNativeSize", &ImageLoaderBase::setNativeSize,
               engine::Says("resize the element to the picture when shown"));
  }

 protected:
  enum class Source { Atlas, Template };
  explicit ImageLoaderBase(Source source) : source_(source) {}

  // Looks the element up while it is missing; false when there is none.
  virtual bool FindElement() = 0;
  virtual engine::CanvasRenderer* Renderer() const = 0;
  // Sets the element's image to none.
  virtual void ClearElement() = 0;
  enum class Shown { No, Yes, Unshowable };
  // Shows the answer. No: nothing could be shown and nothing is to be held; Unshowable: an object of a kind
  // the element cannot show, whose counter is held all the same. Retains nothing itself.
  virtual Shown Show(engine::Object* obj) = 0;
  // The error logged for a missing asset; empty for none.
  virtual const char* MissingText() const = 0;
  // Whether giving up the counter also takes the image off the element (only the atlas image loader's
  // does; the others keep showing it).
  virtual bool ClearsWhenReleased() const { return false; }

  void Hide();
  void Hold(const std::shared_ptr<resources::AssetRefBase>& refBase);
  // Gives up the counter held, taking the image off the element where this loader does that.
  void Drop();

 private:
  void Request(const std::string& path);
  void Withdraw();
  void TemplateAnswer(const std::string& requested, engine::Object* obj);

  Source source_;
};

}  // namespace ormo::ui
