// The game finds its assets beside its own executable, wherever it was put: an installed layout
// (bin/xiuxian with share/xiuxian) runs with nothing else around it, and a missing or partial
// asset tree ends the start with a message that names what is missing and where it looked.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/e2e/RunBinary.h"
#include "tests/runtime/TempDir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::run_binary;
using testing_support::TempDir;

// A prefix with bin/xiuxian: a hard link to this build's binary (a copy where links fail), so
// that the executable's own directory is the prefix's, not the build tree's.
fs::path make_prefix(const fs::path& prefix) {
  fs::create_directories(prefix / "bin");
  const fs::path binary = prefix / "bin" / "xiuxian";
  std::error_code error;
  fs::create_hard_link(fs::path(XIUXIAN_BINARY_DIR) / "xiuxian", binary, error);
  if (error) fs::copy_file(fs::path(XIUXIAN_BINARY_DIR) / "xiuxian", binary);
  return binary;
}

void install_assets(const fs::path& prefix) {
  fs::create_directories(prefix / "share");
  fs::copy(fs::path(XIUXIAN_ASSETS), prefix / "share" / "xiuxian", fs::copy_options::recursive);
}

TEST(AssetRoot, AnInstalledLayoutRunsOnItsOwnAssets) {
  TempDir dir;
  const fs::path binary = make_prefix(dir.path() / "prefix");
  install_assets(dir.path() / "prefix");
  auto run = run_binary(binary.string(), {"--headless", "--frames", "30", "--data-dir", "data", "--strict"}, dir.path());
  EXPECT_EQ(run.status, 0) << run.err;
}

TEST(AssetRoot, MissingOrPartialAssetsAreNamed) {
  TempDir dir;
  const fs::path prefix = dir.path() / "prefix";
  const fs::path binary = make_prefix(prefix);

  auto none = run_binary(binary.string(), {"--headless", "--frames", "1", "--data-dir", "data"}, dir.path());
  EXPECT_EQ(none.status, 1);
  EXPECT_NE(none.err.find("assets were not found"), std::string::npos) << none.err;
  EXPECT_NE(none.err.find((prefix / "share" / "xiuxian").lexically_normal().string()), std::string::npos) << none.err;
  EXPECT_NE(none.err.find("--assets"), std::string::npos) << none.err;

  install_assets(prefix);
  fs::remove(prefix / "share" / "xiuxian" / "xml" / "道具.xml");
  fs::remove(prefix / "share" / "xiuxian" / "画布.ui");
  auto partial = run_binary(binary.string(), {"--headless", "--frames", "1", "--data-dir", "data"}, dir.path());
  EXPECT_EQ(partial.status, 1);
  EXPECT_NE(partial.err.find("lacks 画布.ui, xml/道具.xml"), std::string::npos) << partial.err;

  fs::create_directories(dir.path() / "empty");
  auto given = run_binary(binary.string(), {"--headless", "--frames", "1", "--data-dir", "data", "--assets", "empty"},
                          dir.path());
  EXPECT_EQ(given.status, 1);
  EXPECT_NE(given.err.find("(given with --assets)"), std::string::npos) << given.err;
}

}  // namespace
