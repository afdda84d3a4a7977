/*
 * Reads the text file into a sorted map once, in the constructor, and answers every get from
 * memory. Changes go to the map and raise two flags, and flush writes the whole map out again only
 * while both are set. The writing side (serialize, escape_into) and the reading side (parse_line,
 * unescape) mirror each other, so a change of format has to be made in both. A file that cannot be
 * read, or a damaged one that cannot be moved aside, turns the store read-only: values still
 * change in memory but flush leaves the file alone.
 */
#include "engine/runtime/Preferences.h"

#include <fmt/format.h>

#include <optional>

#include "base/DurableFile.h"
#include "base/Format.h"
#include "base/Numeric.h"
#include "base/Text.h"

namespace engine {

namespace {

// Keys and string values are escaped so that any text survives a line of its own: backslash,
// line feed and carriage return everywhere, and '=' in keys (the separator).
void escape_into(std::string& out, std::string_view text, bool is_key) {
  for (char c : text) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      // The key a=b is written a\=b, while a string value keeps its '=' as it is, because
      // parse_line splits only at the first unescaped one.
      case '=':
        if (is_key) {
          out += "\\=";
          break;
        }
        [[fallthrough]];
      default: out += c;
    }
  }
}

// Undoes escape_into. A backslash at the very end or before an unknown character gives nullopt, so
// the caller rejects the line instead of storing altered text.
std::optional<std::string> unescape(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      out += text[i];
      continue;
    }
    if (++i == text.size()) return std::nullopt;
    switch (text[i]) {
      case '\\': out += '\\'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case '=': out += '='; break;
      default: return std::nullopt;
    }
  }
  return out;
}

// Far above any real preference file; a larger one is not read.
constexpr size_t kMaxFileBytes = size_t{16} << 20;

std::string stamp(const Clock& clock) {
  base::CivilTime t = clock.local_now();
  return fmt::format("{:04}{:02}{:02}-{:02}{:02}{:02}", t.year, t.month, t.day, t.hour, t.minute, t.second);
}

}  // namespace

Preferences::Preferences(std::filesystem::path file, Log& log, const Clock& clock, Mode mode)
    : m_file(std::move(file)), m_read_only(mode == Mode::ReadOnly) {
  base::ReadFailure why = base::ReadFailure::None;
  base::Result<std::string> text = base::read_file(m_file.string(), &why, kMaxFileBytes);
  if (!text) {
    // No file yet is an ordinary start: the store is empty and stays writable, and the first
    // change creates the file.
    if (why == base::ReadFailure::NotFound) return;
    // Unreadable is not damaged: the file stays as it is, and it is not written over in this
    // run, so whatever it holds is there again once it can be read.
    m_read_only = true;
    m_repair_note = text.error();
    log.error(base::format("preferences {0}: {1}; starting with the defaults, and the file is not written",
                           m_file.string(), text.error()));
    return;
  }
  std::vector<std::string> bad;
  m_values = parse_good_lines(text.value(), bad);
  if (bad.empty()) return;
  std::string dropped = bad.front();
  // Three bad lines give the first one's description followed by " and 2 more".
  if (bad.size() > 1) dropped += base::format(" and {0} more", bad.size() - 1);
  // A store opened read-only leaves the damaged file under its own name and only reports it; the
  // good lines are already in m_values.
  if (m_read_only) {
    m_repair_note = base::format("bad lines ignored ({0})", dropped);
    log.error(base::format("preferences {0}: {1}", m_file.string(), m_repair_note));
    return;
  }
  base::Result<std::string> moved = base::move_aside(m_file.string(), stamp(clock));
  m_repair_note = base::format("bad lines dropped ({0}); the original is {1}", dropped,
                               moved ? moved.value() : "still in place: " + moved.error());
  log.error(base::format("preferences {0}: {1}", m_file.string(), m_repair_note));
  // The good lines go back into a file of their own at the first flush.
  m_unsaved = m_attempt = moved.ok();
  // The damaged file is still at m_file, and a flush would overwrite the only copy of its bad
  // lines.
  if (!moved) m_read_only = true;
}

bool Preferences::has_key(std::string_view key) const { return m_values.find(key) != m_values.end(); }

int32_t Preferences::get_int(std::string_view key, int32_t fallback) const {
  auto it = m_values.find(key);
  if (it == m_values.end()) return fallback;
  // Types are not converted: a key stored as int:5 gives the fallback when read with get_float.
  const int32_t* v = std::get_if<int32_t>(&it->second);
  return v ? *v : fallback;
}

float Preferences::get_float(std::string_view key, float fallback) const {
  auto it = m_values.find(key);
  if (it == m_values.end()) return fallback;
  const float* v = std::get_if<float>(&it->second);
  return v ? *v : fallback;
}

std::string Preferences::get_string(std::string_view key, std::string_view fallback) const {
  auto it = m_values.find(key);
  if (it == m_values.end()) return std::string(fallback);
  const std::string* v = std::get_if<std::string>(&it->second);
  return v ? *v : std::string(fallback);
}

void Preferences::set(std::string_view key, Value value) {
  auto it = m_values.find(key);
  if (it != m_values.end()) {
    // Compare bit for bit, so that NaN written again is no change and 0 and -0 are.
    if (it->second.index() == value.index()) {
      // The index check above guarantees that both variants hold the same type, so
      // std::get<T>(value) cannot throw. A different type skips this comparison and counts as a
      // change, even int 1 over float 1.
      bool same = std::visit(
          [&](const auto& old) {
            using T = std::decay_t<decltype(old)>;
            if constexpr (std::is_same_v<T, float>)
              return base::float_bits(old) == base::float_bits(std::get<float>(value));
            else
              return old == std::get<T>(value);
          },
          it->second);
      if (same) return;
    }
    it->second = std::move(value);
  } else {
    // Lookups take the string_view directly through std::less<>; a std::string key is built only
    // for a new entry.
    m_values.emplace(std::string(key), std::move(value));
  }
  m_unsaved = m_attempt = true;
  ++m_revision;
}

void Preferences::delete_key(std::string_view key) {
  auto it = m_values.find(key);
  if (it == m_values.end()) return;
  m_values.erase(it);
  m_unsaved = m_attempt = true;
  ++m_revision;
}

void Preferences::delete_all() {
  if (m_values.empty()) return;
  m_values.clear();
  m_unsaved = m_attempt = true;
  ++m_revision;
}

base::Result<void> Preferences::flush() {
  // Doing nothing counts as success. With no file or a read-only one, m_unsaved stays set after a
  // change, so changed() goes on answering true.
  if (!m_unsaved || !m_attempt || m_file.empty() || m_read_only) return {};
  std::string text = serialize(m_values);
  base::Result<void> written = base::write_file_durably(
      m_file.string(), std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
  if (!written) {
    // Reported once; the values stay unsaved, and the next change or the quit tries again.
    m_attempt = false;
    return base::fail(base::format("cannot write the preferences: {0}", written.error()));
  }
  m_unsaved = m_attempt = false;
  return {};
}

base::Result<void> Preferences::flush_before_quit() {
  // Raises the attempt flag again if an earlier write failed; with nothing unsaved it stays down
  // and flush returns at once.
  m_attempt = m_unsaved;
  return flush();
}

std::string Preferences::serialize(const std::map<std::string, Value, std::less<>>& values) {
  std::string out;
  // The map iterates in key order, so equal contents give the same text whatever order they were
  // set in.
  for (const auto& [key, value] : values) {
    escape_into(out, key, true);
    // parse_line strips exactly one space on each side of the '=', so a key that itself ends in a
    // space keeps it.
    out += " = ";
    if (const int32_t* i = std::get_if<int32_t>(&value)) {
      out += "int:" + std::to_string(*i);
    } else if (const float* f = std::get_if<float>(&value)) {
      // The shortest text that reads back as the same float.
      out += "float:" + fmt::format("{}", *f);
    } else {
      out += "string:";
      escape_into(out, std::get<std::string>(value), false);
    }
    out += '\n';
  }
  return out;
}

namespace {

// One line that is neither blank nor a comment: its key and value, or why it does not read.
base::Result<std::pair<std::string, Preferences::Value>> parse_line(std::string_view line) {
  if (!base::is_valid_utf8(line)) return base::fail("the line is not valid UTF-8");
  // The key runs to the first '=' that is not escaped.
  size_t equals = 0;
  while (equals < line.size() && line[equals] != '=') equals += line[equals] == '\\' ? 2 : 1;
  if (equals >= line.size()) return base::fail("expected \"key = type:value\"");
  std::string_view raw_key = line.substr(0, equals);
  std::string_view rest = line.substr(equals + 1);
  if (!raw_key.empty() && raw_key.back() == ' ') raw_key.remove_suffix(1);
  if (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
  std::optional<std::string> key = unescape(raw_key);
  if (!key || key->empty()) return base::fail("the key is empty or holds an unknown escape");

  // Only the first colon separates: string:a:b is the string "a:b".
  size_t colon = rest.find(':');
  if (colon == std::string_view::npos) return base::fail("expected a type before the value: int:, float: or string:");
  std::string_view type = rest.substr(0, colon);
  std::string_view raw = rest.substr(colon + 1);
  if (type == "int") {
    std::optional<int32_t> v = base::parse_int32(raw);
    if (!v) return base::fail(base::format("\"{0}\" is not a 32-bit integer", base::excerpt(raw)));
    return std::pair<std::string, Preferences::Value>{std::move(*key), *v};
  }
  if (type == "float") {
    std::optional<float> v = base::parse_float(raw);
    if (!v) return base::fail(base::format("\"{0}\" is not a number", base::excerpt(raw)));
    return std::pair<std::string, Preferences::Value>{std::move(*key), *v};
  }
  if (type == "string") {
    std::optional<std::string> v = unescape(raw);
    if (!v) return base::fail("the string holds an unknown escape");
    return std::pair<std::string, Preferences::Value>{std::move(*key), std::move(*v)};
  }
  return base::fail(base::format("unknown type \"{0}\"", base::excerpt(type)));
}

// The blank test comes first because front() needs a non-empty line. '#' counts only as the very
// first character; with a space before it the line is parsed as an entry.
bool is_blank_or_comment(std::string_view line) { return base::trim(line).empty() || line.front() == '#'; }

}  // namespace

// The strict reader: the first bad line fails the whole text and no values are returned, where
// parse_good_lines notes it and goes on.
base::Result<std::map<std::string, Preferences::Value, std::less<>>> Preferences::parse(std::string_view text) {
  std::map<std::string, Value, std::less<>> values;
  if (!base::is_valid_utf8(text)) return base::fail("the file is not valid UTF-8");
  base::Lines lines(text);
  for (std::string_view line; lines.next(line);) {
    if (is_blank_or_comment(line)) continue;
    auto parsed = parse_line(line);
    if (!parsed) return base::fail(base::format("line {0}: {1}", lines.number(), parsed.error()));
    // A repeated key keeps its last value: a = int:1 followed by a = int:2 gives 2.
    values[std::move(parsed.value().first)] = std::move(parsed.value().second);
  }
  return values;
}

// The text is not checked for UTF-8 as a whole here; parse_line checks each line, so a stray byte
// costs one line rather than the file.
std::map<std::string, Preferences::Value, std::less<>> Preferences::parse_good_lines(std::string_view text,
                                                                                     std::vector<std::string>& bad) {
  std::map<std::string, Value, std::less<>> values;
  base::Lines lines(text);
  for (std::string_view line; lines.next(line);) {
    if (is_blank_or_comment(line)) continue;
    auto parsed = parse_line(line);
    if (!parsed) {
      bad.push_back(base::format("line {0}: {1}", lines.number(), parsed.error()));
      continue;
    }
    values[std::move(parsed.value().first)] = std::move(parsed.value().second);
  }
  return values;
}

}  // namespace engine
