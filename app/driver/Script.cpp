/*
 * Turns script text into checked steps, or into one error that names the script and the line.
 * parse_script takes the first word of a line, finds its row in kCommands, cuts the rest into as
 * many arguments as the row asks for, unescapes the last one and then checks the values that the
 * kind restricts. The first bad line ends the parse with no script at all, so the driver can index
 * arguments and use numbers without testing them again.
 */
#include "app/driver/Script.h"

#include <cmath>
#include <optional>

#include "base/Format.h"
#include "base/Text.h"
#include "engine/sdl/KeyPress.h"
#include "engine/text/Utf8.h"

namespace app {

namespace {

struct Command {
  std::string_view word;
  StepKind kind;
  size_t arguments;
};

// A new step needs a row here, a case in Driver::step and its word in the \"unknown step\"
// message, which is written out by hand.
constexpr Command kCommands[] = {
    {"frames", StepKind::Frames, 1},      {"seconds", StepKind::Seconds, 1}, {"press", StepKind::Press, 1},
    {"expect-text", StepKind::ExpectText, 2}, {"tree", StepKind::Tree, 1},   {"shot", StepKind::Shot, 1},
    {"quit", StepKind::Quit, 0},          {"type", StepKind::Type, 2},
    {"key", StepKind::Key, 1},            {"scroll", StepKind::Scroll, 2},   {"wait", StepKind::Wait, 1},
    {"platform", StepKind::Platform, 1},  {"signal", StepKind::Signal, 1},
};

base::Result<std::string> unescape(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      out += text[i];
      continue;
    }
    if (i + 1 >= text.size()) return base::fail("a backslash at the end of the line (write \\\\ for one)");
    char c = text[++i];
    if (c == 'n') out += '\n';
    else if (c == 't') out += '\t';
    else if (c == '\\') out += '\\';
    else if (c == 'u') {
      const base::Result<char32_t> code_point = engine::decode_unicode_escape(text.substr(i + 1));
      if (!code_point) return base::fail(code_point.error());
      i += 4;
      engine::append_utf8(out, code_point.value());
    } else {
      return base::fail(base::format("unknown escape \\{0} (known: \\n \\t \\uXXXX \\\\)", c));
    }
  }
  return out;
}

}  // namespace

base::Result<Script> parse_script(std::string_view text, std::string_view name) {
  Script script{std::string(name), {}};
  std::vector<ScriptStep>& steps = script.steps;
  base::Lines lines(text);
  for (std::string_view line; lines.next(line);) {
    const int line_number = lines.number();
    auto bad = [&](std::string_view why) {
      return base::fail(base::format("{0}:{1}: {2}", name, line_number, why));
    };
    // Blank lines have to go first, because trimmed.front() below needs a character to read.
    if (base::trim(line).empty()) continue;
    // Leading spaces go; trailing ones belong to the last argument.
    std::string_view trimmed = line.substr(line.find_first_not_of(" \t"));
    if (trimmed.front() == '#') continue;
    // Comments have been skipped by now, so only lines that hold a step must be valid UTF-8.
    if (!base::is_valid_utf8(line)) return bad("the line is not valid UTF-8");

    // Only a space ends the word; a tab would stay part of it and make the step unknown.
    size_t space = trimmed.find(' ');
    std::string_view word = trimmed.substr(0, space);
    std::string_view rest = space == std::string_view::npos ? std::string_view{} : trimmed.substr(space + 1);
    const Command* command = nullptr;
    for (const Command& c : kCommands)
      if (c.word == word) command = &c;
    if (!command)
      return bad(base::format("unknown step \"{0}\" (known: frames, seconds, wait, press, key, scroll, expect-text, "
                              "type, tree, shot, platform, signal, quit)",
                              word));

    ScriptStep step{command->kind, line_number, std::string(trimmed), {}, 0};
    if (command->arguments == 0) {
      if (!base::trim(rest).empty()) return bad(base::format("\"{0}\" takes no argument", word));
    } else {
      // All but the last argument end at the next single space; the last takes the rest.
      for (size_t k = 0; k + 1 < command->arguments; ++k) {
        // In `type box a b` the loop runs once and takes `box`, leaving `a b` whole as the text. A
        // second space after `box` would become part of that text.
        size_t gap = rest.find(' ');
        if (rest.empty() || gap == std::string_view::npos) break;
        step.arguments.emplace_back(rest.substr(0, gap));
        rest = rest.substr(gap + 1);
      }
      // `type box` has no gap to cut at, so it arrives with no arguments and gets the message
      // below. `type box` followed by one space yields an empty second argument, which passes; a
      // step's sole argument may not be empty.
      if (step.arguments.size() + 1 == command->arguments) {
        base::Result<std::string> last = unescape(rest);
        if (!last) return bad(last.error());
        step.arguments.push_back(std::move(last.value()));
      }
      if (step.arguments.size() != command->arguments || (command->arguments == 1 && step.arguments[0].empty()))
        return bad(base::format("\"{0}\" needs {1}", word,
                                command->arguments == 1              ? "an argument"
                                : command->kind == StepKind::Scroll ? "two arguments: TARGET STEPS"
                                                                    : "two arguments: TARGET TEXT"));
    }
    if (command->kind == StepKind::Frames) {
      std::optional<int64_t> n = base::parse_int64(step.arguments[0]);
      if (!n || *n < 0) return bad(base::format("frames needs a whole number, found \"{0}\"", step.arguments[0]));
      step.number = static_cast<double>(*n);
    } else if (command->kind == StepKind::Seconds || command->kind == StepKind::Wait) {
      std::optional<float> s = base::parse_float(step.arguments[0]);
      // Written as a negated `>=` so that NaN, which fails every ordered comparison, is refused
      // too. Infinity is refused because such a wait would never end.
      if (!s || !(*s >= 0) || std::isinf(*s))
        return bad(base::format("{0} needs a number of seconds, found \"{1}\"", word, step.arguments[0]));
      step.number = *s;
    } else if (command->kind == StepKind::Key) {
      // run_key presses the key without checking its name, so a misspelt one has to be caught
      // here.
      if (!engine::known_key_name(step.arguments[0]))
        return bad(base::format("no key is named \"{0}\" (SDL's names: space, return, escape, up, tab, a …)",
                                step.arguments[0]));
    } else if (command->kind == StepKind::Scroll) {
      std::optional<float> s = base::parse_float(step.arguments[1]);
      // Negative steps are allowed, as the sign gives the direction.
      if (!s || !std::isfinite(*s))
        return bad(base::format("scroll needs a number of wheel steps, found \"{0}\"", step.arguments[1]));
      step.number = *s;
    } else if (command->kind == StepKind::Platform) {
      // Driver::run_platform takes whatever is neither close nor background as terminating, so a
      // further word must be handled there as well as admitted here.
      const std::string& a = step.arguments[0];
      if (a != "close" && a != "background" && a != "terminating")
        return bad(base::format("platform needs close, background or terminating, found \"{0}\"", a));
    } else if (command->kind == StepKind::Signal) {
      const std::string& a = step.arguments[0];
      if (a != "TERM" && a != "INT") return bad(base::format("signal needs TERM or INT, found \"{0}\"", a));
    }
    steps.push_back(std::move(step));
  }
  return script;
}

}  // namespace app
