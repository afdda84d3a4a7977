// The game's read-only assets by extensionless path under one root directory (`--assets`).
// The file with the path's stem decides the kind: a template (.ui), an image (.svg preferred,
// then .png), a text asset (.xml, .txt, .csv, .json, .ini) or a sound (.wav, .ogg). Loaded
// assets are cached by path and shared. Paths are checked: a path that is absolute, climbs with
// "..", or reaches a file outside the root through a link is refused with base::DataError.
//
// Loads at once return the asset or null when there is none; asynchronous requests complete in
// a later frame's completion phase (see AssetRequest). Main thread only.
//
//   engine::AssetStore assets(root, registry);
//   engine::ObjectRef title = assets.instantiate(world, "UI/首页/首页", layer);  // "首页"
//   assets.request("UI/主页/主页", *this, [this](const engine::AssetPtr& a) { ... });
#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/AssetPreparer.h"
#include "engine/assets/AssetRequest.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/World.h"

namespace engine {

struct AssetFile {
  std::filesystem::path file;
  AssetKind kind;
};

class AssetStore {
 public:
  // The longest an asynchronous request waits for its template's preparation.
  static constexpr std::chrono::milliseconds kMostHeld{500};

  AssetStore(std::filesystem::path root, const ComponentRegistry& kinds);

  // Who gets templates ready to draw (null: nobody; requests then complete the next frame).
  // A template is handed to it when asked for and when first loaded, and a request for one
  // completes once it is ready (or after kMostHeld), in the order asked: a
  // request held back holds the later ones too.
  void set_preparer(AssetPreparer* preparer);
  AssetPreparer* preparer() const { return m_preparer; }

  // Keeps the template or picture at `path` ready to draw while the returned handle lives, for
  // what must show in the frame it is asked for (AssetPreparer::keep_ready and
  // keep_picture_ready; a preparer set later is asked too). Empty when there is neither there;
  // throws base::DataError for a refused path.
  std::shared_ptr<void> keep_ready(std::string_view path);

  const std::filesystem::path& root() const { return m_root; }
  const ComponentRegistry& kinds() const { return m_kinds; }

  // The file behind a path, or none. Throws base::DataError for a path that is refused.
  std::optional<AssetFile> locate(std::string_view path) const;

  // Loads at once: the asset, or null when there is none at the path. Throws base::DataError
  // for a refused path or an asset that does not parse (naming the path and the line).
  AssetPtr load(std::string_view path);
  template <class T>
  std::shared_ptr<const T> load_as(std::string_view path) {
    return asset_pointer_cast<T>(load(path));
  }

  // Builds an instance of a template (engine/assets/Instantiate.h). The path form returns an
  // empty handle when there is no template at the path.
  ObjectRef instantiate(World& world, const TemplateAsset& templ, ObjectRef parent = {}) const;
  ObjectRef instantiate(World& world, std::string_view path, ObjectRef parent = {});

  // Asks for a load on behalf of `owner`; it completes in the completion phase of a later frame
  // (the callback, if any, runs then, and the request's signal fires), or is dropped once the
  // owner is gone. Throws base::DataError at once for a refused path.
  AssetRequest request(std::string_view path, const Component& owner, AssetCallback callback = {});
  // The completion phase of the frame loop: completes, in the order asked, every request made
  // in an earlier frame. An asset that does not parse is reported to the world's error handler
  // and completes as null; so does an error escaping a callback.
  void complete_requests(World& world);
  size_t pending_requests() const { return m_pending.size(); }

  void clear_cache() { m_cache.clear(); }

 private:
  AssetPtr read(std::string_view path, const AssetFile& file) const;
  void complete(World& world, AssetRequest::State& state);
  // Hands a template to the preparer; true when it is ready (or is not a template).
  bool prepared(const AssetPtr& asset);
  // Whether a due request still waits for its template's preparation.
  bool held(World& world, AssetRequest::State& state);

  struct Kept {
    AssetPtr asset;              // a template or a picture
    std::shared_ptr<void> held;  // the preparer's handle
  };
  // The preparer's handle for a kept asset.
  std::shared_ptr<void> held_by_preparer(const Asset& asset) const;

  std::filesystem::path m_root;
  std::filesystem::path m_canonical_root;
  const ComponentRegistry& m_kinds;
  AssetPreparer* m_preparer = nullptr;
  std::unordered_map<std::string, AssetPtr> m_cache;
  std::vector<std::shared_ptr<AssetRequest::State>> m_pending;
  std::vector<std::shared_ptr<AssetRequest::State>> m_completing;
  std::vector<std::weak_ptr<Kept>> m_kept;
};

}  // namespace engine
