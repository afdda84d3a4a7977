// A field the player types into. A tap focuses it (on the release); while focused it takes the platform's
// text input (so an input method can compose Chinese) through PointerInput, shows the
// composition at the caret, and ends editing on Return (single-line), Escape or a press
// elsewhere. Select-all (Ctrl+A) marks the whole text: what is typed or pasted next replaces
// it, Backspace or Delete removes it, and a caret key ends the selection. What it shows goes to its text component (a Text below it, `text_component`), and
// the placeholder (`placeholder`) is shown only while there is nothing to show. The character
// limit counts characters, not bytes, and applies to what is typed; text set by code is kept
// whole, so a message put into the field is never cut.
//
//   code->on_end_edit().add([this](const std::string& s) { ... });
//   code->set_text("请输入正确的礼包码");
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/ui/Listeners.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Text;

// The editing keys a focused field reacts to.
enum class EditKey : uint8_t { Backspace, Delete, Left, Right, Home, End, Return, Escape, SelectAll };

class InputField final : public Selectable {
 public:
  InputField() = default;
  std::string_view kind() const override { return "InputField"; }
  // text, text_component (path of the Text that shows it), placeholder (path of the object
  // shown while empty), character_limit, multi_line, and the selectable properties.
  bool set_property(std::string_view name, std::string_view value) override;

  const std::string& text() const { return m_text; }
  // Replaces the text (bytes that are not UTF-8 become U+FFFD) and puts the caret at its end;
  // value listeners hear it when it changed.
  void set_text(std::string_view text);
  void set_text_without_notify(std::string_view text);

  int character_limit() const { return m_character_limit; }  // 0: none
  void set_character_limit(int limit) { m_character_limit = limit < 0 ? 0 : limit; }
  bool multi_line() const { return m_multi_line; }
  void set_multi_line(bool multi) { m_multi_line = multi; }

  ObjectRef text_component_object() const { return m_text_object; }
  void set_text_component_object(ObjectRef object);
  ObjectRef placeholder_object() const { return m_placeholder; }
  void set_placeholder_object(ObjectRef object);

  // Editing state, for the renderer's caret and the platform's text input.
  bool focused() const { return m_focused; }
  size_t caret_byte() const { return m_caret; }  // in text(), on a character boundary
  // The selection runs between the anchor and the caret; empty when they meet.
  size_t selection_start() const { return m_anchor < m_caret ? m_anchor : m_caret; }
  size_t selection_end() const { return m_anchor < m_caret ? m_caret : m_anchor; }
  bool has_selection() const { return m_anchor != m_caret; }
  const std::string& composition() const { return m_composition; }
  // What the text component shows: the text with the composition at the caret.
  const std::string& display_text() const { return m_display; }
  // The caret's place in display_text(), in bytes (after the composition).
  size_t display_caret_byte() const { return m_caret + m_composition.size(); }

  Listeners<const std::string&>& on_value_changed() { return m_on_value_changed; }
  Listeners<const std::string&>& on_end_edit() { return m_on_end_edit; }

  // PointerInput's side while the field has focus.
  void begin_edit();
  void end_edit();
  void insert(std::string_view typed);
  void set_composition(std::string_view composing);
  // Returns false when the key ends editing (Return in a single-line field, Escape); the
  // caller then takes the focus away.
  bool edit(EditKey key);

  void activate(PointerInput& input, std::optional<Vec2> at) override;

 protected:
  void awake() override;
  void on_destroy() override;

 private:
  void changed();
  // Removes the selected text, if any, and leaves the caret where it was; true when it did.
  bool erase_selection();
  void collapse(size_t at) { m_caret = m_anchor = at; }
  void refresh_display();
  size_t character_count() const;

  std::string m_text;
  std::string m_composition;
  std::string m_display;
  size_t m_caret = 0;
  size_t m_anchor = 0;  // the other end of the selection; equal to m_caret when none
  int m_character_limit = 0;
  bool m_multi_line = false;
  bool m_focused = false;
  ObjectRef m_text_object;
  ObjectRef m_placeholder;
  std::string m_text_path;
  std::string m_placeholder_path;
  Listeners<const std::string&> m_on_value_changed;
  Listeners<const std::string&> m_on_end_edit;
};

}  // namespace engine
