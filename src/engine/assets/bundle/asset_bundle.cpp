/*
 * Opens bundles, registers them by name and turns their records into assets, directly or by
 * request. Loading an entry reads its record, lets the kind's codec prepare it, then makes the
 * asset while a linker resolves its references, which may load further assets here or in other
 * open bundles. Both paths meet in Make, so they share the per-entry handles and hand out the same
 * live asset. A request reads and prepares in Work and touches the bundle in Finish; it shares
 * ownership of the file, so an unload in between does not take the file away.
 */
#include "engine/assets/bundle/asset_bundle.h"

#include <algorithm>
#include <map>

#include "engine/assets/bundle/asset_codecs.h"
#include "engine/assets/bundle/async_loads.h"
#include "engine/assets/bundle/bundle_file.h"
#include "engine/assets/bundle/bundle_source.h"
#include "engine/base/error.h"
#include "engine/base/global.h"
#include "engine/base/log.h"
#include "engine/describe/describe.h"
#include "engine/scene/scene.h"
#include "engine/scene/template.h"

namespace ormo::engine {
namespace {

// Put before a content path to get its record name: "UI/bg.png" becomes
// "Assets/RawResources/UI/bg.png".
constexpr std::string_view kAssetPrefix = "Assets/RawResources/";

// The open bundles by name. A reset closes those still open.
struct OpenBundles : std::map<std::string, Handle<AssetBundle>, std::less<>> {
  // The map is emptied before anything is deleted, because each bundle's destructor looks itself
  // up here and would otherwise erase entries during the walk.
  ~OpenBundles() {
    std::vector<Handle<AssetBundle>> left;
    for (const auto& [name, bundle] : *this) left.push_back(bundle);
    clear();
    for (const Handle<AssetBundle>& bundle : left) delete bundle.get();
  }
};
Global<OpenBundles> open_bundles;

// "Assets/RawResources/UI/bg.png" is called "bg", as its file is.
std::string DisplayName(std::string_view record) {
  if (const size_t slash = record.rfind('/'); slash != std::string_view::npos)
    record.remove_prefix(slash + 1);
  // Only the last extension goes, so "a.b.png" gives "a.b"; a name that starts with its only dot
  // stays whole.
  if (const size_t dot = record.rfind('.'); dot != std::string_view::npos && dot > 0)
    record = record.substr(0, dot);
  return std::string(record);
}

// Any, and a kind without a codec or class, widen to Asset, so the lookup that follows does not
// filter by class.
const ClassInfo& ClassOfKind(AssetKind kind) {
  const AssetCodec* codec = kind == AssetKind::Any ? nullptr : FindAssetCodec(kind);
  return codec && codec->type ? *codec->type : ClassOf<Asset>();
}

// An entry whose kind has no codec matches no class, not even Asset, so lookups by class pass over
// it.
bool KindIs(AssetKind kind, const ClassInfo& type) {
  const AssetCodec* codec = FindAssetCodec(kind);
  return codec && codec->type && codec->type->IsA(type);
}

// Exceptions become text in `error`, since the request calls this from a noexcept Work. A null
// source gives null with `error` left empty, and the callers then log nothing of their own.
std::shared_ptr<const BundleFile> OpenFile(std::unique_ptr<BundleSource> source, std::string& error) {
  if (!source) return nullptr;
  try {
    return std::make_shared<const BundleFile>(std::move(source));
  } catch (...) {
    error = CurrentErrorText();
    return nullptr;
  }
}

// Scenes are loaded by name from the first open bundle, in name order, that holds one. The source joins
// each new world when its first bundle opens.
Global<bool> scene_source_added;

// Contains is true for an entry of any kind, so a bundle that holds, say, only a texture of that
// name fails the typed load and the search moves on.
SceneAsset* FindScene(std::string_view name) {
  for (AssetBundle* bundle : AssetBundle::GetAllLoadedAssetBundles()) {
    if (bundle->Contains(name)) {
      if (auto* scene = bundle->LoadAsset<SceneAsset>(name)) return scene;
    }
  }
  return nullptr;
}

}  // namespace

// Lets the requests and the linking code in this file reach the bundle's private parts without
// making them public.
struct AssetBundle::Access {
  static AssetBundle* Open(std::shared_ptr<const BundleFile> file) {
    if (!*scene_source_added) {
      SceneManager::AddSource(FindScene);
      *scene_source_added = true;
    }
    auto& bundles = *open_bundles;
    // Only a live bundle blocks the name; an entry whose handle has turned null is overwritten
    // below.
    if (const auto found = bundles.find(file->name()); found != bundles.end() && found->second) {
      Log::Error("cannot open {}: a bundle named {} is open already", file->description(), file->name());
      return nullptr;
    }
    auto* bundle = new AssetBundle(std::move(file));
    // The bundle is built with a plain new, not through its ClassInfo, so its class is set by
    // hand.
    ObjectFactory::SetType(*bundle, ClassOf<AssetBundle>());
    bundles[bundle->name()] = bundle;
    return bundle;
  }

  static Asset* Make(AssetBundle& bundle, size_t entry, std::any prepared) {
    return bundle.Make(entry, std::move(prepared));
  }
  static Asset* Loaded(const AssetBundle& bundle, size_t entry) { return bundle.Loaded(entry); }
  static std::vector<size_t> Matching(const AssetBundle& bundle, std::string_view name,
                                      const ClassInfo& type) {
    return bundle.Matching(name, type);
  }
  static const std::shared_ptr<const BundleFile>& File(const AssetBundle& bundle) { return bundle.file_; }
};

// Opening and loading by request --------------------------------------------------------------------------

struct BundleRequest::State final : LoadJob {
  std::string path;  // empty for a bundle in memory
  Bytes bytes;
  uint64_t offset = 0;
  std::shared_ptr<const BundleFile> file;  // the work's result
  std::string error;
  Handle<AssetBundle> bundle;

  // Leaves the result in `file` or `error` and does not touch the open bundles; logging and
  // registering wait for Finish.
  void Work() noexcept override {
    std::unique_ptr<BundleSource> source = path.empty() ? BundleSource::FromMemory(std::move(bytes), offset)
                                                        : BundleSource::FromFile(path, offset);
    file = OpenFile(std::move(source), error);
  }
  // Open may still refuse the file because its name is taken, in which case `bundle` stays null
  // although the read went well.
  void Finish() override {
    if (!error.empty()) Log::Error("cannot open bundle: {}", error);
    if (file) bundle = AssetBundle::Access::Open(std::move(file));
  }
};

bool BundleRequest::done() const { return state_->finished(); }
// There are no steps in between: the value jumps from 0 to 1 when the job finishes.
float BundleRequest::progress() const { return done() ? 1.f : 0.f; }
// The state holds a handle, so this also gives null once the opened bundle has been unloaded.
AssetBundle* BundleRequest::bundle() {
  AsyncLoads::Complete(*state_);
  return state_->bundle.get();
}

struct AssetRequest::State final : LoadJob {
  Handle<AssetBundle> bundle;
  // Held beside the handle so that Work can go on reading records even when the bundle is unloaded
  // meanwhile.
  std::shared_ptr<const BundleFile> file;
  struct Item {
    size_t entry;
    std::function<std::any(const BundleEntry&, Bytes)> prepare;  // null: loaded already
    std::any prepared;
    std::string error;
  };
  std::vector<Item> items;
  std::vector<Handle<Asset>> assets;

  void Work() noexcept override {
    for (Item& item : items) {
      if (!item.prepare) continue;
      // Each item catches its own failure, so one damaged record does not cost the others their
      // load.
      try {
        const BundleEntry& entry = file->entries()[item.entry];
        item.prepared = item.prepare(entry, file->Read(entry));
      } catch (...) {
        item.error = CurrentErrorText();
      }
    }
  }
  void Finish() override {
    AssetBundle* open = bundle.get();
    for (Item& item : items) {
      if (!item.error.empty()) {
        Log::Error("cannot load an asset of bundle {}: {}", file->name(), item.error);
        continue;
      }
      if (!open) continue;  // unloaded while the work ran
      // Make looks for a live asset first, so one loaded directly while the work ran is handed out
      // and the prepared data is dropped. An item that was loaded at the start may be gone by now;
      // it then reads as null and is left out.
      Asset* asset = item.prepare ? AssetBundle::Access::Make(*open, item.entry, std::move(item.prepared))
                                  : AssetBundle::Access::Loaded(*open, item.entry);
      if (asset) assets.emplace_back(asset);
    }
  }
};

bool AssetRequest::done() const { return state_->finished(); }
float AssetRequest::progress() const { return done() ? 1.f : 0.f; }
// Passes over assets unloaded since the load, so the answer can change from the first to the
// second asset between two calls.
Asset* AssetRequest::asset() {
  AsyncLoads::Complete(*state_);
  for (const Handle<Asset>& asset : state_->assets) {
    if (Asset* alive = asset.get()) return alive;
  }
  return nullptr;
}
std::vector<Asset*> AssetRequest::allAssets() {
  AsyncLoads::Complete(*state_);
  std::vector<Asset*> alive;
  for (const Handle<Asset>& asset : state_->assets) {
    if (Asset* a = asset.get()) alive.push_back(a);
  }
  return alive;
}

// What an asset needs while it is made: the assets its references name -------------------------------------

class BundleLinker final : public AssetLinker {
 public:
  // Keeps plain references to the bundle and the entry, so a linker must not outlive the Make call
  // that creates it.
  BundleLinker(AssetBundle& bundle, const BundleEntry& entry) : bundle_(bundle), entry_(entry) {}

  // Codecs refer to other assets by position in the entry's reference list; a position past its
  // end gives null rather than an error.
  Asset* Resolve(size_t index) override {
    if (index >= entry_.references.size()) return nullptr;
    const AssetReference& reference = entry_.references[index];
    return Load(reference.bundle, {reference.name}, ClassOfKind(reference.kind));
  }

  // Tries several record names in turn. "bundle.ab:Textures/Stone.png" picks bundle.ab and tries
  // "Assets/RawResources/Textures/Stone.png", "Textures/Stone.png" and "Textures/Stone". A colon
  // counts as a separator only after ".ab"; otherwise it stays part of the path.
  Asset* ResolveNamed(std::string_view reference, const ClassInfo& type) override {
    std::string_view bundle_name;
    std::string_view path = reference;
    if (const size_t colon = reference.find(':');
        colon != std::string_view::npos && reference.substr(0, colon).ends_with(".ab")) {
      bundle_name = reference.substr(0, colon);
      path = reference.substr(colon + 1);
    }
    // Content names an asset by its path; bundles hold it under the path's record name.
    std::vector<std::string> names{std::string(kAssetPrefix) + std::string(path), std::string(path)};
    // The dot must come after the last slash, so "v1.2/Stone" is not cut down to "v1".
    if (const size_t dot = path.rfind('.');
        dot != std::string_view::npos && path.find('/', dot) == path.npos) {
      names.emplace_back(path.substr(0, dot));
    }
    // Without a bundle in the text, the entry's recorded references tell which one holds the
    // asset. When none matches, the name stays empty and Load searches the bundle being loaded
    // from.
    if (bundle_name.empty()) {
      for (const AssetReference& known : entry_.references) {
        if (std::find(names.begin(), names.end(), known.name) != names.end()) {
          // This is a view into the entry's own reference list, which outlives the call.
          bundle_name = known.bundle;
          break;
        }
      }
    }
    return Load(bundle_name, names, type);
  }

 private:
  // The first name that yields an asset of the class wins. The load runs at once and can come back
  // into Make for another entry, or for the one being made.
  Asset* Load(std::string_view bundle_name, const std::vector<std::string>& names, const ClassInfo& type) {
    AssetBundle* bundle = bundle_name.empty() ? &bundle_ : AssetBundle::Find(bundle_name);
    if (!bundle) {
      Log::Warning("bundle {}: \"{}\" refers to \"{}\" of bundle {}, which is not loaded", bundle_.name(),
                   entry_.name, names.front(), bundle_name);
      return nullptr;
    }
    for (const std::string& name : names) {
      if (Asset* asset = bundle->LoadAsset(name, type)) return asset;
    }
    Log::Warning("bundle {}: \"{}\" refers to \"{}\", which bundle {} does not hold as a {}", bundle_.name(),
                 entry_.name, names.front(), bundle->name(), type.name());
    return nullptr;
  }

  AssetBundle& bundle_;
  const BundleEntry& entry_;
};

// The bundle ---------------------------------------------------------------------------------------------

AssetBundle::AssetBundle(std::shared_ptr<const BundleFile> file)
    : file_(std::move(file)), loaded_(file_->entries().size()), making_(file_->entries().size()) {
  // The name is also the key in open_bundles: the destructor and Unload find their entry by
  // name(), so it must not change while the bundle is open.
  set_name(file_->name());
}

// After Unload, a new bundle may have taken this name before this object is freed; comparing the
// pointer keeps the newcomer's entry.
AssetBundle::~AssetBundle() {
  auto& bundles = *open_bundles;
  if (const auto found = bundles.find(name()); found != bundles.end() && found->second.get() == this) {
    bundles.erase(found);
  }
}

AssetBundle* AssetBundle::LoadFromFile(const std::string& path, uint64_t offset) {
  std::string error;
  std::shared_ptr<const BundleFile> file = OpenFile(BundleSource::FromFile(path, offset), error);
  if (!file) {
    if (!error.empty()) Log::Error("cannot open bundle: {}", error);
    return nullptr;
  }
  return Access::Open(std::move(file));
}

AssetBundle* AssetBundle::LoadFromMemory(Bytes bytes, uint64_t offset) {
  std::string error;
  std::shared_ptr<const BundleFile> file =
      OpenFile(BundleSource::FromMemory(std::move(bytes), offset), error);
  if (!file) {
    if (!error.empty()) Log::Error("cannot open bundle: {}", error);
    return nullptr;
  }
  return Access::Open(std::move(file));
}

std::shared_ptr<BundleRequest> AssetBundle::LoadFromFileAsync(const std::string& path, uint64_t offset) {
  auto state = std::make_shared<BundleRequest::State>();
  state->path = path;
  state->offset = offset;
  AsyncLoads::Start(state);
  return std::make_shared<BundleRequest>(std::move(state));
}

std::shared_ptr<BundleRequest> AssetBundle::LoadFromMemoryAsync(Bytes bytes, uint64_t offset) {
  auto state = std::make_shared<BundleRequest::State>();
  state->bytes = std::move(bytes);
  state->offset = offset;
  AsyncLoads::Start(state);
  return std::make_shared<BundleRequest>(std::move(state));
}

AssetBundle* AssetBundle::Find(std::string_view name) {
  auto& bundles = *open_bundles;
  const auto found = bundles.find(name);
  return found == bundles.end() ? nullptr : found->second.get();
}

// Returns a copy, so callers may open or unload bundles while they walk it.
std::vector<AssetBundle*> AssetBundle::GetAllLoadedAssetBundles() {
  std::vector<AssetBundle*> all;
  for (const auto& [name, bundle] : *open_bundles) {
    if (AssetBundle* open = bundle.get()) all.push_back(open);
  }
  return all;
}

void AssetBundle::UnloadAllAssetBundles(bool unload_all_loaded_assets) {
  for (AssetBundle* bundle : GetAllLoadedAssetBundles()) bundle->Unload(unload_all_loaded_assets);
}

bool AssetBundle::Contains(std::string_view asset_name) const { return !file_->Named(asset_name).empty(); }

std::vector<std::string> AssetBundle::GetAllAssetNames() const {
  std::vector<std::string> names;
  for (const BundleEntry& entry : file_->entries()) {
    // Compares with the previous name only, which relies on entries of one name being neighbours:
    // a texture and a sprite both named "a" are listed once.
    if (names.empty() || names.back() != entry.name) names.push_back(entry.name);
  }
  return names;
}

std::vector<size_t> AssetBundle::Matching(std::string_view name, const ClassInfo& type) const {
  std::vector<size_t> found;
  const std::span<const BundleEntry> named = file_->Named(name);
  // Turns the span's start into an index into all entries: if the matches start at entry 5, the
  // third of them is 7. An empty span is kept out of the pointer subtraction.
  const size_t first = named.empty() ? 0 : static_cast<size_t>(named.data() - file_->entries().data());
  for (size_t i = 0; i < named.size(); ++i) {
    if (KindIs(named[i].kind, type)) found.push_back(first + i);
  }
  return found;
}

// Null when the entry was never loaded, and also once its asset has been unloaded.
Asset* AssetBundle::Loaded(size_t entry) const { return loaded_[entry].get(); }

// The last step of direct and requested loads alike. `prepared` must come from the codec of this
// same entry's kind.
Asset* AssetBundle::Make(size_t index, std::any prepared) {
  if (Asset* asset = Loaded(index)) return asset;
  const BundleEntry& entry = file_->entries()[index];
  const AssetCodec* codec = FindAssetCodec(entry.kind);
  if (!codec) {
    Log::Error("bundle {}: cannot load \"{}\": its kind ({}) is unknown to this build", name(), entry.name,
               KindName(entry.kind));
    return nullptr;
  }
  // If A refers to B and B back to A, the inner call for A finds its flag set and gives null,
  // which ends the recursion.
  if (making_[index]) {
    Log::Error("bundle {}: cannot load the {} \"{}\": it refers to itself", name(), KindName(entry.kind),
               entry.name);
    return nullptr;
  }
  making_[index] = true;
  BundleLinker linker(*this, entry);
  Asset* asset = nullptr;
  // Catching here also makes sure the flag is cleared below; left set, it would make every later
  // load of this entry fail as a loop.
  try {
    asset = codec->make(entry, prepared, linker);
  } catch (...) {
    Log::Error("bundle {}: cannot load the {} \"{}\": {}", name(), KindName(entry.kind), entry.name,
               CurrentErrorText());
  }
  making_[index] = false;
  if (!asset) return nullptr;
  // A name the codec has set is kept; the record's name only fills a gap.
  if (asset->name().empty()) asset->set_name(DisplayName(entry.name));
  asset->SetBundle(name());
  // A handle does not count as a reference, so the bundle does not keep the asset from
  // UnloadUnused; the next load then makes it anew.
  loaded_[index] = asset;
  return asset;
}

// Does at once what a request spreads over Work and Finish. The live asset is looked up first to
// spare the read.
Asset* AssetBundle::LoadEntry(size_t index) {
  if (Asset* asset = Loaded(index)) return asset;
  const BundleEntry& entry = file_->entries()[index];
  const AssetCodec* codec = FindAssetCodec(entry.kind);
  std::any prepared;
  try {
    Bytes record = file_->Read(entry);
    prepared = codec ? codec->prepare(entry, std::move(record)) : std::any();
  } catch (...) {
    Log::Error("cannot load an asset of bundle {}: {}", name(), CurrentErrorText());
    return nullptr;
  }
  return Make(index, std::move(prepared));
}

// When an entry fails to load, the next one with the same name and a fitting class gets its turn.
Asset* AssetBundle::LoadAsset(std::string_view asset_name, const ClassInfo& type) {
  for (size_t index : Matching(asset_name, type)) {
    if (Asset* asset = LoadEntry(index)) return asset;
  }
  return nullptr;
}

std::vector<Asset*> AssetBundle::LoadAllAssets(const ClassInfo& type) {
  std::vector<Asset*> assets;
  for (size_t i = 0; i < file_->entries().size(); ++i) {
    if (!KindIs(file_->entries()[i].kind, type)) continue;
    if (Asset* asset = LoadEntry(i)) assets.push_back(asset);
  }
  return assets;
}

namespace {

// Which entries need reading is settled now, on the caller's side, so that Work never has to look
// at the bundle. An empty list still gives a request, one that finishes without assets.
std::shared_ptr<AssetRequest> StartAssetLoad(AssetBundle& bundle, std::vector<size_t> entries) {
  auto state = std::make_shared<AssetRequest::State>();
  state->bundle = &bundle;
  state->file = AssetBundle::Access::File(bundle);
  for (size_t entry : entries) {
    const AssetCodec* codec = FindAssetCodec(state->file->entries()[entry].kind);
    AssetRequest::State::Item item{entry, nullptr, {}, {}};
    if (!AssetBundle::Access::Loaded(bundle, entry)) {
      item.prepare = codec ? codec->prepare : [](const BundleEntry&, Bytes) { return std::any(); };
    }
    state->items.push_back(std::move(item));
  }
  AsyncLoads::Start(state);
  return std::make_shared<AssetRequest>(std::move(state));
}

}  // namespace

std::shared_ptr<AssetRequest> AssetBundle::LoadAssetAsync(std::string_view asset_name,
                                                          const ClassInfo& type) {
  std::vector<size_t> entries = Matching(asset_name, type);
  // The request carries one entry at most, so unlike LoadAsset it does not go on to a second match
  // when the first fails.
  if (entries.size() > 1) entries.resize(1);
  return StartAssetLoad(*this, std::move(entries));
}

std::shared_ptr<AssetRequest> AssetBundle::LoadAllAssetsAsync(const ClassInfo& type) {
  // Items keep index order, and so does the list that allAssets returns.
  std::vector<size_t> entries;
  for (size_t i = 0; i < file_->entries().size(); ++i) {
    if (KindIs(file_->entries()[i].kind, type)) entries.push_back(i);
  }
  return StartAssetLoad(*this, std::move(entries));
}

void AssetBundle::Unload(bool unload_all_loaded_assets) {
  // Makes a second Unload harmless while the destroyed object still waits to be freed.
  if (destroyed()) return;
  if (unload_all_loaded_assets) {
    for (const Handle<Asset>& asset : loaded_) Asset::Unload(asset.get());
  }
  // Drops the handles but keeps one slot per entry, since Loaded and Make index this list by entry
  // number.
  loaded_.assign(loaded_.size(), {});
  auto& bundles = *open_bundles;
  // Erased now rather than in the destructor, so a bundle of the same name can open straight away.
  if (const auto found = bundles.find(name()); found != bundles.end() && found->second.get() == this) {
    bundles.erase(found);
  }
  // From here handles to the bundle read as null, which is how a request still running learns to
  // make nothing.
  MarkDestroyed();
}

}  // namespace ormo::engine
