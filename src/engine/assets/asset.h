// Asset: loaded content (texts, textures, materials, templates, scenes...) that objects and scripts use.
//
// Assets are counted: an AssetRef holds one reference, and "unload what nothing refers to" unloads exactly
// the assets that no AssetRef holds and that are not kept. An unloaded asset is destroyed like any object, so
// its handles read as missing too. Who made an asset (a bundle, the packaged resources, code) keeps it in the
// sense that it can hand it out again until it is unloaded.
//
// Main thread only.
#pragma once

#include <string>
#include <utility>

#include "engine/describe/class_info.h"
#include "engine/object/handle.h"
#include "engine/object/object.h"

namespace ormo::engine {

class Asset : public Object {
 public:
  ~Asset() override;

  int references() const { return references_; }
  void Retain() { ++references_; }
  void Release() { --references_; }

  // A kept asset survives UnloadUnused; the engine keeps its own defaults.
  bool kept() const { return kept_; }
  void SetKept(bool kept) { kept_ = kept; }

  // The bundle that the asset came from, empty for others.
  const std::string& bundle() const { return bundle_; }
  void SetBundle(std::string bundle) { bundle_ = std::move(bundle); }

  // Makes an asset of that class, named `name`.
  template <class T>
  static T* Make(std::string name);

  // Destroys the asset now, held or not; its handles and references turn null.
  static void Unload(Asset* asset);
  // Unloads every asset that no reference holds and that is not kept. Answers how many went.
  static int UnloadUnused();
  static size_t LiveCount();

  // Called when the asset is unloaded: an asset that holds references to others (a material its textures)
  // drops them here, so that they can go in the same sweep.
  virtual void DropReferences() {}

  static void Describe(auto& type) {
    type.Named("Asset");
    type.Base(of<Object>);
    type.Property("name", &Asset::name, &Asset::set_name,
                  Says("the asset's name, the path it was loaded by"));
  }

 protected:
  Asset();

 private:
  int references_ = 0;
  int slot_ = -1;
  bool kept_ = false;
  std::string bundle_;
};

// A counted reference to an asset. Copying counts; an empty or unloaded reference reads as null.
template <class T>
class AssetRef {
 public:
  AssetRef() = default;
  AssetRef(std::nullptr_t) {}
  AssetRef(T* asset) : handle_(asset) {
    if (T* a = handle_.get()) a->Retain();
  }
  AssetRef(const AssetRef& other) : AssetRef(other.get()) {}
  AssetRef(AssetRef&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  template <class U>
  requires std::is_convertible_v<U*, T*> AssetRef(const AssetRef<U>& other)
      : AssetRef(static_cast<T*>(other.get())) {}
  AssetRef& operator=(AssetRef other) noexcept {
    std::swap(handle_, other.handle_);
    return *this;
  }
  ~AssetRef() {
    if (T* a = handle_.get()) a->Release();
  }

  T* get() const { return handle_.get(); }
  T* operator->() const { return handle_.operator->(); }
  T& operator*() const { return *handle_; }
  explicit operator bool() const { return get() != nullptr; }
  friend bool operator==(const AssetRef& a, const AssetRef& b) { return a.get() == b.get(); }

 private:
  Handle<T> handle_;
};

}  // namespace ormo::engine

#include "engine/describe/describe.h"

namespace ormo::engine {

template <class T>
T* Asset::Make(std::string name) {
  auto* asset = static_cast<T*>(ClassOf<T>().Create());
  asset->set_name(std::move(name));
  return asset;
}

// An asset field in content names the asset: "Textures/Stone.png", or "bundle.ab:Textures/Stone.png" for one
// of another bundle.
template <class T>
requires std::is_base_of_v<Asset, T>
struct SavedValue<AssetRef<T>> {
  static void Load(const Json& value, AssetRef<T>& out, LoadContext& context) {
    if (value.is_null() || (value.is_string() && value.get<std::string>().empty())) {
      out = nullptr;
      return;
    }
    if (!value.is_string()) detail::ThrowExpected("the name of an asset", value);
    out = static_cast<T*>(context.ResolveAsset(value.get<std::string>(), ClassOf<T>()));
  }
  static void Copy(const AssetRef<T>& from, AssetRef<T>& to, CopyContext&) { to = from; }
};

}  // namespace ormo::engine
