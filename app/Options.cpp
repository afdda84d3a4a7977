/*
 * Turns the argument list into an Options, or into the first error met. Each round of the loop
 * splits off an inline value, refuses an unknown name, then converts the text by flag; rules that
 * span several flags wait until the loop is done. A flag given twice keeps its last value.
 */
#include "app/Options.h"

#include <charconv>

#include "base/Format.h"

namespace app {

namespace {

// Takes decimal digits only, and the whole text must be used: "12x" stops at the x, "-1" and "+1"
// are no number for an unsigned from_chars, and a value above 64 bits is out of range. Each of
// these gives nullopt, while "0" and "007" pass.
std::optional<uint64_t> parse_count(const std::string& text) {
  uint64_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// A fixed start that the local clock can show: "2024-02-30 …" or a moment skipped by a
// daylight-saving change is refused rather than silently moved.
std::optional<base::CivilTime> parse_now(const std::string& text) {
  std::optional<base::CivilTime> t = base::parse_civil_time(text);
  // 19 is the length of "YYYY-MM-DD HH:MM:SS", so a shorter or longer text is refused whatever the
  // parser makes of it.
  if (!t || text.size() != 19) return std::nullopt;
  if (base::local_time(base::to_time_t(*t)) != *t) return std::nullopt;
  return t;
}

}  // namespace

std::string usage() {
  // The defaults named in this text are set elsewhere, "fill" in Options::ads for one, so change
  // both together.
  return "usage: xiuxian [options]\n"
         "  --headless              run without a window: the same frame loop, fixed 1/60 s steps\n"
         "  --data-dir DIR          save file, preferences and log (default: the per-user data directory)\n"
         "  --assets DIR            the asset root (default: ../share/xiuxian or assets/ beside the binary)\n"
         "  --seed N                seed the random generator (default: from the system)\n"
         "  --now \"YYYY-MM-DD HH:MM:SS\"  start the local clock there; it runs with game time\n"
         "  --frames N              quit after N frames\n"
         "  --script FILE           run a script of steps, then quit\n"
         "  --screenshot FILE       without a window, run --frames N frames (default 60), write a\n"
         "                          1080 x 1920 PNG of the screen to FILE and quit\n"
         "  --autoplay TAPS         let the bot play TAPS taps through the buttons, then print one\n"
         "                          JSON line of what it did and quit (status 2: it got stuck)\n"
         "  --autoplay-strategy S   how the bot picks its maps: climb (default, harder as the power\n"
         "                          allows) or jump (the hardest map at once)\n"
         "  --strict                end with status 3 on the first data error\n"
         "  --demo                  start the engine's demo instead of the game\n"
         "  --renderer KIND         the window's renderer: software or accelerated (default: accelerated,\n"
         "                          unless that is OpenGL drawn by the processor)\n"
         "  --ads MODE              how the simulated adverts answer: fill (default), nofill, loadfail, playfail\n"
         "  --help                  print this and quit\n"
         "  --version               print the version and quit\n"
         "exit status: 0 done, 1 start-up failed, 2 a script step failed, 3 data error under --strict,\n"
         "64 bad command line\n";
}

base::Result<Options> parse_options(const std::vector<std::string>& arguments) {
  Options options;
  for (size_t i = 0; i < arguments.size(); ++i) {
    std::string flag = arguments[i];
    std::optional<std::string> inline_value;
    // Only the first '=' splits: "--script=a=b.txt" keeps "a=b.txt" as its value. An argument
    // without the leading "--" stays whole and is refused below as unknown.
    if (size_t equals = flag.find('='); flag.starts_with("--") && equals != std::string::npos) {
      inline_value = flag.substr(equals + 1);
      flag = flag.substr(0, equals);
    }
    // Moves i past the argument it takes, so call it once per flag. The next argument is taken
    // even if it looks like a flag: in "--seed --headless" the seed's text is "--headless", which
    // parse_count then refuses. "--seed=" counts as an empty value, not a missing one.
    auto value = [&]() -> base::Result<std::string> {
      if (inline_value) return *inline_value;
      if (i + 1 >= arguments.size()) return base::fail(base::format("{0} needs a value", flag));
      return arguments[++i];
    };
    auto no_value = [&]() -> base::Result<void> {
      if (inline_value) return base::fail(base::format("{0} takes no value", flag));
      return {};
    };

    if (flag == "--headless" || flag == "--strict" || flag == "--demo" || flag == "--help" || flag == "--version") {
      // "--headless=1" is an error rather than another way to say yes.
      if (auto ok = no_value(); !ok) return base::fail(ok.error());
      if (flag == "--headless") options.headless = true;
      if (flag == "--strict") options.strict = true;
      if (flag == "--demo") options.demo = true;
      if (flag == "--help") options.help = true;
      if (flag == "--version") options.version = true;
      continue;
    }
    // Names are checked before a value is read, so a misspelt last flag is called unknown instead
    // of lacking a value. The final else below relies on this list: whatever reaches it is --now.
    // A new flag with a value needs an entry here and a branch of its own.
    if (flag != "--data-dir" && flag != "--assets" && flag != "--seed" && flag != "--now" && flag != "--frames" &&
        flag != "--script" && flag != "--ads" && flag != "--renderer" && flag != "--screenshot" && flag != "--autoplay" &&
        flag != "--autoplay-strategy")
      return base::fail(base::format("unknown option \"{0}\"", arguments[i]));
    base::Result<std::string> v = value();
    if (!v) return base::fail(v.error());
    const std::string& text = v.value();
    if (flag == "--data-dir" || flag == "--assets" || flag == "--script" || flag == "--screenshot") {
      if (text.empty()) return base::fail(base::format("{0} needs a non-empty value", flag));
      if (flag == "--data-dir") options.data_directory = text;
      if (flag == "--assets") options.assets = text;
      if (flag == "--script") options.script = text;
      if (flag == "--screenshot") options.screenshot = text;
    } else if (flag == "--renderer") {
      // "auto" is the default in Options but is not accepted here; leaving the flag out is the way
      // to get it.
      if (text != "software" && text != "accelerated")
        return base::fail(base::format("--renderer needs software or accelerated, found \"{0}\"", text));
      options.renderer = text;
    } else if (flag == "--autoplay-strategy") {
      if (text != "climb" && text != "jump")
        return base::fail(base::format("--autoplay-strategy needs climb or jump, found \"{0}\"", text));
      options.autoplay_jump = text == "jump";
    } else if (flag == "--ads") {
      if (text != "fill" && text != "nofill" && text != "loadfail" && text != "playfail")
        return base::fail(base::format("--ads needs fill, nofill, loadfail or playfail, found \"{0}\"", text));
      options.ads = text;
    } else if (flag == "--seed" || flag == "--frames" || flag == "--autoplay") {
      // All three fields have the same type, so the conditional below yields the chosen field
      // itself and the assignment lands in it.
      std::optional<uint64_t> n = parse_count(text);
      if (!n) return base::fail(base::format("{0} needs a whole number, found \"{1}\"", flag, text));
      (flag == "--seed" ? options.seed : flag == "--frames" ? options.frames : options.autoplay) = *n;
    } else {
      options.now = parse_now(text);
      if (!options.now)
        return base::fail(base::format("--now needs a local time \"YYYY-MM-DD HH:MM:SS\", found \"{0}\"", text));
    }
  }
  // Checked after the loop, so the order of the flags does not matter. The tests ask whether a
  // flag was given, not what it holds: "--autoplay 0" still conflicts with --script.
  if (options.screenshot && options.script)
    return base::fail("--screenshot is a script of its own: put a shot step into the --script instead");
  if (options.autoplay && (options.script || options.screenshot))
    return base::fail("--autoplay plays by itself: it takes no --script or --screenshot");
  return options;
}

}  // namespace app
