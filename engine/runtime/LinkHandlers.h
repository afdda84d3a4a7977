// Whether this desktop has a program for a kind of link, asked before a link is handed over.
// On Linux the window gives links to xdg-open, which starts in the background and answers
// success whatever it then finds, so a link that nothing handles would look opened. The
// freedesktop answer is the desktop entry that `xdg-mime query default x-scheme-handler/<scheme>`
// names; for web links xdg-open also falls back to $BROWSER and to Debian's x-www-browser and
// www-browser, so those count too. xdg-mime is run directly with fixed words, never through a
// shell, and only for a scheme that is letters, digits, '+', '-' and '.'.
//
//   XdgLinkHandlers handlers(XdgLinkHandlers::current_environment());
//   if (!handlers.has_handler("mqqopensdkapi")) open_the_web_page_instead();
#pragma once

#include <string>
#include <string_view>

namespace engine {

class LinkHandlers {
 public:
  virtual ~LinkHandlers() = default;
  // `scheme` in lower case, as url_scheme gives it; an empty or malformed one has no handler.
  virtual bool has_handler(std::string_view scheme) = 0;
};

class XdgLinkHandlers final : public LinkHandlers {
 public:
  struct Environment {
    std::string path;     // where programs are looked for, as $PATH: directories joined by ':'
    std::string browser;  // as $BROWSER: commands joined by ':', empty when unset
  };
  static Environment current_environment();

  explicit XdgLinkHandlers(Environment environment) : m_environment(std::move(environment)) {}
  bool has_handler(std::string_view scheme) override;

 private:
  Environment m_environment;
};

}  // namespace engine
