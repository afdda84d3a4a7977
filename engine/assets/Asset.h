// What the asset store hands out: a read-only asset of one of four kinds, shared by everyone who
// loaded it (the store caches by path). Templates are parsed once; text assets hold the file's
// text; images and sounds hold their file and, for images, the picture's own size, so that the
// headless loop can lay out native sizes without decoding a pixel. The window's renderer and
// the audio players open the files themselves.
//
//   engine::AssetPtr a = assets.load("xml/道具");
//   if (auto* text = engine::asset_cast<engine::TextAsset>(a)) parse(text->text());
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/assets/Template.h"

namespace engine {

enum class AssetKind { Template, Text, Image, Sound };

class Asset {
 public:
  Asset(AssetKind kind, std::string path, std::filesystem::path file)
      : m_kind(kind), m_path(std::move(path)), m_file(std::move(file)) {}
  virtual ~Asset() = default;
  Asset(const Asset&) = delete;
  Asset& operator=(const Asset&) = delete;

  AssetKind kind() const { return m_kind; }
  const std::string& path() const { return m_path; }          // the asset path, "UI/主页/主页"
  const std::filesystem::path& file() const { return m_file; }  // the file under the asset root

 private:
  AssetKind m_kind;
  std::string m_path;
  std::filesystem::path m_file;
};

class TemplateAsset final : public Asset {
 public:
  static constexpr AssetKind kKind = AssetKind::Template;
  TemplateAsset(std::string path, std::filesystem::path file, Template templ)
      : Asset(kKind, std::move(path), std::move(file)), m_template(std::move(templ)) {}
  const Template& get() const { return m_template; }

 private:
  Template m_template;
};

class TextAsset final : public Asset {
 public:
  static constexpr AssetKind kKind = AssetKind::Text;
  TextAsset(std::string path, std::filesystem::path file, std::string text)
      : Asset(kKind, std::move(path), std::move(file)), m_text(std::move(text)) {}
  // The file's bytes, without a leading UTF-8 byte-order mark.
  const std::string& text() const { return m_text; }

 private:
  std::string m_text;
};

enum class ImageFormat { Svg, Png };

class ImageAsset final : public Asset {
 public:
  static constexpr AssetKind kKind = AssetKind::Image;
  ImageAsset(std::string path, std::filesystem::path file, ImageFormat format, int width, int height)
      : Asset(kKind, std::move(path), std::move(file)), m_format(format), m_width(width), m_height(height) {}
  ImageFormat format() const { return m_format; }
  // The picture's own size in pixels (an SVG's width and height, or its viewBox); 0 × 0 when the
  // file does not say, which the renderer reports when it fails to decode it.
  int width() const { return m_width; }
  int height() const { return m_height; }

 private:
  ImageFormat m_format;
  int m_width;
  int m_height;
};

class SoundAsset final : public Asset {
 public:
  static constexpr AssetKind kKind = AssetKind::Sound;
  SoundAsset(std::string path, std::filesystem::path file) : Asset(kKind, std::move(path), std::move(file)) {}
};

using AssetPtr = std::shared_ptr<const Asset>;

// The asset as a T, or null when it is absent or of another kind.
template <class T>
const T* asset_cast(const AssetPtr& asset) {
  return asset && asset->kind() == T::kKind ? static_cast<const T*>(asset.get()) : nullptr;
}
template <class T>
std::shared_ptr<const T> asset_pointer_cast(const AssetPtr& asset) {
  return asset && asset->kind() == T::kKind ? std::static_pointer_cast<const T>(asset) : nullptr;
}

}  // namespace engine
