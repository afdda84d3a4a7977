/*
 * Keeps the text of an input field, edits it at the caret and pushes the result to a Text and a
 * placeholder. m_caret and m_anchor are byte offsets into m_text and have to stay on character
 * boundaries. Typing and erasing change m_text and then go through changed(), which rebuilds the
 * display before the value listeners run. Text still being composed stays in m_composition,
 * outside m_text. begin_edit() has to come first, since insert(), edit() and set_composition() do
 * nothing without focus.
 */
#include "engine/ui/InputField.h"

#include "engine/assets/PropertyValues.h"
#include "engine/text/Utf8.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ObjectPath.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

// The text with every malformed byte replaced, so that the caret arithmetic below can trust
// character boundaries.
void assign_clean(std::string& out, std::string_view text) {
  out.clear();
  for (size_t at = 0; at < text.size();) {
    const Utf8Char c = decode_utf8(text, at);
    append_utf8(out, c.code_point);
    at += c.length;
  }
}

// UTF-8 continuation bytes have the form 10xxxxxx; any other byte starts a character.
bool continuation(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

// Steps back over continuation bytes to the byte that starts the character: in "aé" (3 bytes), 3
// gives 1 and 1 gives 0.
size_t previous_boundary(const std::string& s, size_t at) {
  if (at == 0) return 0;
  --at;
  while (at > 0 && continuation(s[at])) --at;
  return at;
}

size_t next_boundary(const std::string& s, size_t at) {
  if (at >= s.size()) return s.size();
  ++at;
  while (at < s.size() && continuation(s[at])) ++at;
  return at;
}

}  // namespace

void InputField::set_text(std::string_view text) {
  // The comparison is with the cleaned text, so setting the same content again stays silent.
  const std::string before = m_text;
  set_text_without_notify(text);
  if (m_text != before) m_on_value_changed.invoke(m_text);
}

void InputField::set_text_without_notify(std::string_view text) {
  assign_clean(m_text, text);
  // The old offsets may lie past the end of the new text or inside one of its characters, so both
  // move to the new end.
  collapse(m_text.size());
  m_composition.clear();
  refresh_display();
}

void InputField::set_text_component_object(ObjectRef object) {
  m_text_object = object;
  if (SceneObject* o = world().get(m_text_object))
    if (Text* t = find_widget<Text>(*o)) t->set_rich_text(false);  // typed '<' is a character
  refresh_display();
}

void InputField::set_placeholder_object(ObjectRef object) {
  m_placeholder = object;
  refresh_display();
}

size_t InputField::character_count() const {
  size_t n = 0;
  // Counts the bytes that start a character: "礼包" is 6 bytes but 2 characters.
  for (char byte : m_text) n += continuation(byte) ? 0 : 1;
  return n;
}

void InputField::changed() {
  refresh_display();
  m_on_value_changed.invoke(m_text);
}

void InputField::refresh_display() {
  // The composition is spliced in at the caret: "ab" with the caret at 1 and "x" composing shows
  // "axb". m_text itself is untouched.
  m_display.assign(m_text, 0, m_caret);
  m_display += m_composition;
  m_display.append(m_text, m_caret, std::string::npos);
  if (SceneObject* o = world().get(m_text_object))
    if (Text* t = find_widget<Text>(*o)) t->set_text(m_display);
  // Tests the display, not m_text, so the placeholder already hides when composing starts in an
  // empty field.
  if (SceneObject* p = world().get(m_placeholder))
    for (Widget* w : WidgetRange(*p))
      if (auto* g = widget_cast<Graphic>(w)) g->set_shown(m_display.empty());
}

void InputField::begin_edit() {
  m_focused = true;
  collapse(m_text.size());
}

void InputField::end_edit() {
  if (!m_focused) return;
  // Cleared before the listeners run, so a nested end_edit() returns at once and they hear the end
  // a single time. An unfinished composition is dropped, not added to the text.
  m_focused = false;
  m_composition.clear();
  collapse(m_caret);
  refresh_display();
  m_on_end_edit.invoke(m_text);
}

void InputField::insert(std::string_view typed) {
  if (!m_focused || !interactable_now()) return;
  // Typing over a selection replaces it, even when nothing of what is typed can be kept.
  bool any = erase_selection();
  // Counted after the selection is gone, so its room is free again: with a limit of 5, five
  // characters and two of them selected, two new ones fit.
  size_t count = character_count();
  for (size_t at = 0; at < typed.size();) {
    const Utf8Char c = decode_utf8(typed, at);
    at += c.length;
    const bool newline = c.code_point == '\n' && m_multi_line;
    // Control characters such as tab are skipped and the rest of the input goes on; a newline
    // passes in a multi-line field.
    if ((c.code_point < 0x20 && !newline) || c.code_point == 0x7F) continue;
    if (m_character_limit > 0 && count >= static_cast<size_t>(m_character_limit)) break;
    std::string encoded;
    append_utf8(encoded, c.code_point);
    m_text.insert(m_caret, encoded);
    collapse(m_caret + encoded.size());
    ++count;
    any = true;
  }
  // What arrives here takes the place of the composition, so the display needs rebuilding even
  // when no character was kept.
  m_composition.clear();
  if (any)
    changed();
  else
    refresh_display();
}

void InputField::set_composition(std::string_view composing) {
  if (!m_focused) return;
  // An input method that starts composing over a selection replaces it, as typing does.
  if (!composing.empty() && erase_selection()) changed();
  // The composition is cleaned like the text but not held to the character limit; the limit
  // applies when it arrives through insert().
  assign_clean(m_composition, composing);
  refresh_display();
}

bool InputField::erase_selection() {
  if (!has_selection()) return false;
  // Taken before erasing, because the caret may be at either end of the selection and has to land
  // on its start.
  const size_t from = selection_start();
  m_text.erase(from, selection_end() - from);
  collapse(from);
  return true;
}

bool InputField::edit(EditKey key) {
  if (!m_focused) return false;
  switch (key) {
    case EditKey::Backspace:
      if (erase_selection()) {
        changed();
      } else if (m_caret > 0) {
        const size_t from = previous_boundary(m_text, m_caret);
        m_text.erase(from, m_caret - from);
        collapse(from);
        changed();
      }
      return true;
    case EditKey::Delete:
      if (erase_selection()) {
        changed();
      } else if (m_caret < m_text.size()) {
        // The caret stays put: the following character moves up to it, and the anchor already
        // equals the caret here.
        m_text.erase(m_caret, next_boundary(m_text, m_caret) - m_caret);
        changed();
      }
      return true;
    // With a selection, Left and Right land on its near end, as text editors do.
    case EditKey::Left: collapse(has_selection() ? selection_start() : previous_boundary(m_text, m_caret)); break;
    case EditKey::Right: collapse(has_selection() ? selection_end() : next_boundary(m_text, m_caret)); break;
    case EditKey::Home: collapse(0); break;
    case EditKey::End: collapse(m_text.size()); break;
    case EditKey::SelectAll:
      // In an empty field both ends are 0, which counts as no selection.
      m_anchor = 0;
      m_caret = m_text.size();
      break;
    case EditKey::Return:
      if (!m_multi_line) return false;
      insert("\n");
      return true;
    case EditKey::Escape: return false;
  }
  // Moving the caret also moves the place where a composition is shown.
  refresh_display();
  return true;
}

void InputField::activate(PointerInput& input, std::optional<Vec2>) {
  input.set_focus(this);
}

void InputField::awake() {
  Selectable::awake();
  // set_property() just stores the paths; they are resolved here, and an empty path leaves an
  // object set by code in place.
  if (!m_text_path.empty()) set_text_component_object(require_path(object(), m_text_path, kind(), "text_component").ref());
  if (!m_placeholder_path.empty()) set_placeholder_object(require_path(object(), m_placeholder_path, kind(), "placeholder").ref());
  refresh_display();
}

void InputField::on_destroy() { m_focused = false; }

bool InputField::set_property(std::string_view name, std::string_view value) {
  if (set_selectable_property(name, value)) return true;
  if (name == "text") {
    set_text_without_notify(value);
  } else if (name == "text_component") {
    m_text_path.assign(value.data(), value.size());
  } else if (name == "placeholder") {
    m_placeholder_path.assign(value.data(), value.size());
  } else if (name == "character_limit") {
    set_character_limit(property_int(value));
  } else if (name == "multi_line") {
    m_multi_line = property_bool(value);
  } else {
    return false;
  }
  return true;
}

}  // namespace engine
