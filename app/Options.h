// The command line of `xiuxian`. Parsing only reads the arguments; whether a script file or a
// data directory really exists is checked when they are used. A bad flag makes main() print
// the usage and exit with status 64.
//
//   base::Result<Options> options = parse_options(argc, argv);
//   if (!options) { std::fprintf(stderr, "%s\n%s", options.error().c_str(), usage().c_str()); return 64; }
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/CivilTime.h"
#include "base/Result.h"

namespace app {

// Exit statuses of the process.
constexpr int kExitOk = 0;
constexpr int kExitStartFailed = 1;   // no data directory, no font, a start-up that failed
constexpr int kExitScriptFailed = 2;  // a script step failed
constexpr int kExitStrict = 3;        // a data error under --strict
constexpr int kExitUsage = 64;        // a bad flag or a missing script (EX_USAGE)

struct Options {
  bool headless = false;
  bool strict = false;
  bool demo = false;
  bool help = false;
  bool version = false;
  std::optional<std::string> data_directory;
  std::optional<std::string> assets;
  std::optional<uint64_t> seed;
  std::optional<base::CivilTime> now;
  std::optional<uint64_t> frames;
  std::optional<std::string> script;
  std::optional<std::string> screenshot;  // a PNG of the design canvas after --frames frames
  std::optional<uint64_t> autoplay;       // taps the bot plays (app/autoplay/Autoplay.h)
  std::string renderer = "auto";  // the window's: auto, software or accelerated
  bool autoplay_jump = false;             // the bot goes to the hardest map at once
  std::string ads = "fill";  // how the simulated adverts answer: fill, nofill, loadfail or playfail
};

// `arguments` without the program name. Flags take their value as the next argument or after
// '=' (`--seed 7`, `--seed=7`).
base::Result<Options> parse_options(const std::vector<std::string>& arguments);
std::string usage();

}  // namespace app
