#include "engine/assets/AssetStore.h"

#include <array>
#include <chrono>
#include <fstream>
#include <system_error>

#include "base/DurableFile.h"
#include "base/Error.h"
#include "base/Format.h"
#include "engine/assets/AssetPath.h"
#include "engine/assets/ImageSize.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/TemplateParser.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

struct Extension {
  std::string_view suffix;
  AssetKind kind;
};

// In order of preference when several files share a stem: an SVG wins over a PNG.
constexpr std::array<Extension, 10> kExtensions{{
    {".ui", AssetKind::Template},
    {".svg", AssetKind::Image},
    {".png", AssetKind::Image},
    {".xml", AssetKind::Text},
    {".txt", AssetKind::Text},
    {".csv", AssetKind::Text},
    {".json", AssetKind::Text},
    {".ini", AssetKind::Text},
    {".wav", AssetKind::Sound},
    {".ogg", AssetKind::Sound},
}};

bool inside(const fs::path& file, const fs::path& root) {
  auto f = file.begin();
  for (auto r = root.begin(); r != root.end(); ++r, ++f) {
    if (r->empty()) continue;  // a trailing separator
    if (f == file.end() || *f != *r) return false;
  }
  return true;
}

std::string read_text(const fs::path& file, std::string_view path) {
  base::Result<std::string> bytes = base::read_file(file.string());
  if (!bytes) throw base::DataError(base::format("asset \"{0}\": {1}", path, bytes.error()));
  std::string text = std::move(bytes.value());
  if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
  return text;
}

std::string read_head(const fs::path& file, size_t size) {
  std::ifstream in(file, std::ios::binary);
  std::string head(size, '\0');
  in.read(head.data(), static_cast<std::streamsize>(size));
  head.resize(static_cast<size_t>(in.gcount()));
  return head;
}

}  // namespace

AssetStore::AssetStore(fs::path root, const ComponentRegistry& kinds) : m_root(std::move(root)), m_kinds(kinds) {
  std::error_code error;
  m_canonical_root = fs::weakly_canonical(fs::absolute(m_root, error), error);
  if (error) m_canonical_root = m_root;
}

std::optional<AssetFile> AssetStore::locate(std::string_view path) const {
  if (base::Result<void> ok = check_asset_path(path); !ok) throw base::DataError(ok.error());
  fs::path stem = m_root / fs::path(std::string(path));
  for (const Extension& ext : kExtensions) {
    fs::path file = stem;
    file += ext.suffix;
    std::error_code error;
    if (!fs::is_regular_file(file, error)) continue;
    fs::path real = fs::canonical(file, error);
    if (error || !inside(real, m_canonical_root))
      throw base::DataError(base::format("asset \"{0}\" leads outside the asset root", path));
    return AssetFile{file, ext.kind};
  }
  return std::nullopt;
}

AssetPtr AssetStore::read(std::string_view path, const AssetFile& found) const {
  std::string name(path);
  switch (found.kind) {
    case AssetKind::Template: {
      base::Result<Template> parsed = parse_template(read_text(found.file, path), path, &m_kinds);
      if (!parsed) throw base::DataError(parsed.error());
      return std::make_shared<TemplateAsset>(name, found.file, std::move(parsed.value()));
    }
    case AssetKind::Text:
      return std::make_shared<TextAsset>(name, found.file, read_text(found.file, path));
    case AssetKind::Image: {
      bool svg = found.file.extension() == ".svg";
      ImageSize size = svg ? svg_size(read_text(found.file, path)) : png_size(read_head(found.file, 24));
      return std::make_shared<ImageAsset>(name, found.file, svg ? ImageFormat::Svg : ImageFormat::Png, size.width,
                                          size.height);
    }
    case AssetKind::Sound:
      return std::make_shared<SoundAsset>(name, found.file);
  }
  return nullptr;
}

AssetPtr AssetStore::load(std::string_view path) {
  std::string key(path);
  if (auto it = m_cache.find(key); it != m_cache.end()) return it->second;
  std::optional<AssetFile> found = locate(path);
  if (!found) return nullptr;
  AssetPtr asset = read(path, *found);
  m_cache.emplace(std::move(key), asset);
  // A template or picture loaded at once is drawn soon: its pictures start getting ready now,
  // and the first frame that draws them waits only for what is not done by then.
  (void)prepared(asset);
  return asset;
}

void AssetStore::set_preparer(AssetPreparer* preparer) {
  if (preparer == m_preparer) return;
  m_preparer = preparer;
  std::erase_if(m_kept, [](const std::weak_ptr<Kept>& k) { return k.expired(); });
  for (const std::weak_ptr<Kept>& held : m_kept) {
    std::shared_ptr<Kept> kept = held.lock();
    if (!kept) continue;
    kept->held = nullptr;  // the last preparer's goes first
    kept->held = held_by_preparer(*kept->asset);
  }
}

std::shared_ptr<void> AssetStore::held_by_preparer(const Asset& asset) const {
  if (!m_preparer) return nullptr;
  if (asset.kind() == AssetKind::Template) return m_preparer->keep_ready(static_cast<const TemplateAsset&>(asset));
  return m_preparer->keep_picture_ready(static_cast<const ImageAsset&>(asset));
}

std::shared_ptr<void> AssetStore::keep_ready(std::string_view path) {
  AssetPtr asset = load(path);
  if (!asset || (asset->kind() != AssetKind::Template && asset->kind() != AssetKind::Image)) return nullptr;
  auto kept = std::make_shared<Kept>();
  kept->asset = std::move(asset);
  kept->held = held_by_preparer(*kept->asset);
  std::erase_if(m_kept, [](const std::weak_ptr<Kept>& k) { return k.expired(); });
  m_kept.push_back(kept);
  return kept;
}

bool AssetStore::prepared(const AssetPtr& asset) {
  if (!m_preparer || !asset) return true;
  if (asset->kind() == AssetKind::Image) {
    m_preparer->prepare_picture(static_cast<const ImageAsset&>(*asset));
    return true;
  }
  if (asset->kind() != AssetKind::Template) return true;
  return m_preparer->prepare(static_cast<const TemplateAsset&>(*asset));
}

bool AssetStore::held(World& world, AssetRequest::State& state) {
  if (!m_preparer || !world.get(state.owner)) return false;
  // Frames drawn as fast as they go (a benchmark) or slowly (a busy phone) would make a bound
  // in frames too short or too long: the bound is in time, from when the request came due.
  const auto now = std::chrono::steady_clock::now();
  if (!state.due) state.due = now;
  if (now - *state.due > kMostHeld) return false;
  try {
    return !prepared(load(state.path));
  } catch (const std::exception&) {
    return false;  // reported when it completes
  }
}

ObjectRef AssetStore::instantiate(World& world, const TemplateAsset& templ, ObjectRef parent) const {
  return engine::instantiate(world, templ.get(), m_kinds, parent);
}

ObjectRef AssetStore::instantiate(World& world, std::string_view path, ObjectRef parent) {
  std::shared_ptr<const TemplateAsset> templ = load_as<TemplateAsset>(path);
  if (!templ) return {};
  return instantiate(world, *templ, parent);
}

AssetRequest AssetStore::request(std::string_view path, const Component& owner, AssetCallback callback) {
  if (base::Result<void> ok = check_asset_path(path); !ok) throw base::DataError(ok.error());
  auto state = std::make_shared<AssetRequest::State>();
  state->path = std::string(path);
  state->owner = owner.id();
  state->frame = owner.world().frame();
  state->callback = std::move(callback);
  m_pending.push_back(state);
  if (m_preparer) {
    // The template is read now, so that what drawing it needs starts getting ready a frame
    // sooner; what goes wrong is told when the request completes.
    try {
      (void)load(path);
    } catch (const std::exception&) {
    }
  }
  return AssetRequest(std::move(state));
}

void AssetStore::complete(World& world, AssetRequest::State& state) {
  if (!world.get(state.owner)) {
    state.dropped = true;
    state.callback = nullptr;
    return;
  }
  try {
    state.asset = load(state.path);
    if (!state.asset) state.error = base::format("no asset at \"{0}\"", state.path);
  } catch (const std::exception& e) {
    state.error = e.what();
    state.done = true;
    world.report(std::current_exception(), "loading " + state.path);
  }
  state.done = true;
  AssetCallback callback = std::move(state.callback);
  world.guard("completion of the load of " + state.path, [&] {
    // The signal first: a waiting routine and a callback see the same finished request.
    state.signal.fire();
    if (callback && world.get(state.owner)) callback(state.asset);
  });
}

void AssetStore::complete_requests(World& world) {
  // Requests made while completing (a callback that asks for the next asset) stay pending:
  // they were made in this frame.
  m_completing.clear();
  size_t kept = 0;
  bool holding = false;
  // Every request that has come due starts its time now, also behind one that is held: the
  // requests waiting together share the bound instead of waiting for it one after another.
  const auto now = std::chrono::steady_clock::now();
  for (auto& state : m_pending)
    if (state->frame < world.frame() && !state->due) state->due = now;
  for (auto& state : m_pending) {
    if (state->frame < world.frame() && !(holding = holding || held(world, *state)))
      m_completing.push_back(std::move(state));
    else
      m_pending[kept++] = std::move(state);
  }
  m_pending.resize(kept);

  size_t i = 0;
  try {
    for (; i < m_completing.size(); ++i) complete(world, *m_completing[i]);
  } catch (...) {
    // Only without an error handler does an error get here; what was not reached stays pending.
    m_pending.insert(m_pending.begin(), std::make_move_iterator(m_completing.begin() + static_cast<ptrdiff_t>(i) + 1),
                     std::make_move_iterator(m_completing.end()));
    m_completing.clear();
    throw;
  }
  m_completing.clear();
}

}  // namespace engine
