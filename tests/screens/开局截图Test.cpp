// Runs the committed screenshot script of character creation in process and checks that it
// drew both pictures. With XIUXIAN_SHOT_DIR set, the pictures are kept there to look at:
//   XIUXIAN_SHOT_DIR=/tmp/shots build/h-x/tests/kaiju_tests --gtest_filter='开局截图*'
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "开局夹具.h"

namespace {

std::string slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class 开局截图 : public 开局夹具 {};

TEST_F(开局截图, TheScriptDrawsTheCreationScreen) {
  const char* kept = std::getenv("XIUXIAN_SHOT_DIR");
  std::filesystem::path out = kept ? std::filesystem::path(kept) : data.path() / "shots";
  std::filesystem::create_directories(out);
  std::string script = slurp(std::filesystem::path(XIUXIAN_KAIJU_SCRIPTS) / "开局截图.script");
  ASSERT_FALSE(script.empty());
  // The script begins at the consent scene, as a run of the binary does.
  start_game({.draws = true, .at_consent = true});
  std::filesystem::path here = std::filesystem::current_path();
  std::filesystem::current_path(out);
  run(script);
  std::filesystem::current_path(here);
  for (const char* name : {"开局.png", "开局_女.png", "主页底部属性.png"}) {
    ASSERT_TRUE(std::filesystem::exists(out / name)) << name;
    EXPECT_GT(std::filesystem::file_size(out / name), 20000u) << name;
  }
}

}  // namespace
