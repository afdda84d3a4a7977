// What the frame benchmarks share: a fresh data directory, removed at the end; the engine on a
// timed offscreen presentation with the game's assets and a fixed seed; the game with its
// services (the simulated adverts always fill); and the percentiles they print.
//
//   BenchDirectory dir("xiuxian-frames");
//   auto made = start_bench_engine(dir.path(), std::make_unique<TimedPresentation>(false));
//   修仙游戏 game;
//   install_and_start(game, *made.value());
#pragma once

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "ads/安装广告服务.h"
#include "base/Result.h"
#include "data/安装数据服务.h"
#include "engine/runtime/Engine.h"
#include "framework/修仙游戏.h"
#include "screens/安装界面.h"

class BenchDirectory {
 public:
  explicit BenchDirectory(const std::string& prefix)
      : m_path((std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string()) {
    if (!::mkdtemp(m_path.data())) m_path.clear();
  }
  ~BenchDirectory() {
    std::error_code ignored;
    if (!m_path.empty()) std::filesystem::remove_all(m_path, ignored);
  }
  BenchDirectory(const BenchDirectory&) = delete;
  BenchDirectory& operator=(const BenchDirectory&) = delete;
  // Empty when no directory could be made.
  const std::string& path() const { return m_path; }

 private:
  std::string m_path;
};

inline base::Result<std::unique_ptr<engine::Engine>> start_bench_engine(
    const std::string& data_directory, std::unique_ptr<engine::Presentation> presentation) {
  engine::EngineOptions options;
  options.assets = XIUXIAN_ASSETS;
  options.data_directory = data_directory;
  options.seed = 11;
  options.log_echo = engine::LogEcho::Quiet;
  options.presentation = std::move(presentation);
  return engine::Engine::create(std::move(options));
}

inline void install_and_start(修仙游戏& game, engine::Engine& engine) {
  game.安装([](engine::Engine& e) { 安装数据服务(e); });
  game.安装([](engine::Engine& e) { 安装广告服务(e, SimulatedAdMode::Fill); });
  game.安装([](engine::Engine& e) { 安装界面(e); });
  game.start(engine);
}

inline double percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5))];
}
