/*
 * Turns settings text into a checked host and key, builds the deep link from them, and recovers a
 * web address from such a link. 解析 stops at the first bad line and succeeds only when both
 * settings are present. 链接 inserts the two values unescaped, so it relies on their having passed
 * 解析. 网页地址 needs only the link and applies the same host test to what it decodes.
 */
#include "framework/加群设置.h"

#include <optional>

#include "base/Format.h"
#include "base/Text.h"

namespace {

bool 是字母数字(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// Labels of letters, digits and inner hyphens joined by dots: nothing that could end the host
// early or add a path, a port or a query to the page.
bool 是主机名(std::string_view s) {
  if (s.empty() || s.size() > 253) return false;
  size_t 标签长 = 0;
  char 前 = '.';
  for (char c : s) {
    if (c == '.') {
      // Refuses an empty label, as in "a..b", and one ending in a hyphen, as in "a-.b".
      if (标签长 == 0 || 前 == '-') return false;
      标签长 = 0;
    } else if (是字母数字(c) || (c == '-' && 标签长 > 0)) {
      if (++标签长 > 63) return false;
    } else {
      return false;
    }
    前 = c;
  }
  // The last label has no dot after it to trigger the check above, so it is tested here; "a.b."
  // fails because its last label is empty.
  return 标签长 > 0 && 前 != '-';
}

bool 是群密钥(std::string_view s) {
  if (s.size() != 32) return false;
  for (char c : s)
    if (!是字母数字(c) && c != '-') return false;
  return true;
}

int 十六进制(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "%XX" escapes to their bytes; a broken escape gives nothing.
std::optional<std::string> 百分号解码(std::string_view s) {
  std::string 出;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '%') {
      出 += s[i];
      continue;
    }
    // Both digits must lie inside the text: "%4" fails since 0 + 2 >= 2, while "%2F" passes and
    // gives 2 * 16 + 15 = 47, a slash.
    if (i + 2 >= s.size()) return std::nullopt;
    const int 高 = 十六进制(s[i + 1]), 低 = 十六进制(s[i + 2]);
    if (高 < 0 || 低 < 0) return std::nullopt;
    出 += static_cast<char>(高 * 16 + 低);
    i += 2;
  }
  return 出;
}

bool 开头是(std::string_view s, std::string_view 前缀) {
  if (s.size() < 前缀.size()) return false;
  for (size_t i = 0; i < 前缀.size(); ++i) {
    char c = s[i];
    // Only the text is lowered, so the prefix must be given in lower case.
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != 前缀[i]) return false;
  }
  return true;
}

}  // namespace

base::Result<加群设置> 加群设置::解析(std::string_view 文本, std::string_view 来源) {
  std::optional<std::string> 主机, 群密钥;
  int 行号 = 0;
  while (!文本.empty()) {
    size_t 换行 = 文本.find('\n');
    std::string_view 行 = base::trim(文本.substr(0, 换行));
    // Without a newline this was the last line, and emptying the text ends the loop.
    文本 = 换行 == std::string_view::npos ? std::string_view{} : 文本.substr(换行 + 1);
    ++行号;
    if (行.empty() || 行.front() == '#') continue;
    size_t 等号 = 行.find('=');
    if (等号 == std::string_view::npos)
      return base::fail(base::format("{0}:{1}: expected \"key = value\", found \"{2}\"", 来源, 行号, 行));
    std::string_view 键 = base::trim(行.substr(0, 等号));
    std::string_view 值 = base::trim(行.substr(等号 + 1));
    std::optional<std::string>* 目标 = 键 == "主机" ? &主机 : 键 == "群密钥" ? &群密钥 : nullptr;
    if (!目标) return base::fail(base::format("{0}:{1}: unknown setting \"{2}\"", 来源, 行号, 键));
    if (*目标) return base::fail(base::format("{0}:{1}: \"{2}\" is set twice", 来源, 行号, 键));
    if (目标 == &主机 && !是主机名(值))
      return base::fail(base::format("{0}:{1}: \"主机\" must be a host name, found \"{2}\"", 来源, 行号, 值));
    // The key is not repeated in the message: it is the group's, not ours to spread in logs.
    if (目标 == &群密钥 && !是群密钥(值))
      return base::fail(base::format("{0}:{1}: \"群密钥\" must be 32 letters, digits or hyphens ({2} characters found)",
                                     来源, 行号, 值.size()));
    *目标 = std::string(值);
  }
  if (!主机) return base::fail(base::format("{0}: \"主机\" is not set", 来源));
  if (!群密钥) return base::fail(base::format("{0}: \"群密钥\" is not set", 来源));
  return 加群设置{*主机, *群密钥};
}

std::string 加群设置::链接() const {
  // The inner address is percent-encoded so that its own "&" and "?" stay within the url value;
  // 网页地址 splits at plain "&" and would otherwise cut it short.
  return "mqqopensdkapi://bizAgent/qm/qr?url=http%3A%2F%2F" + 主机 +
         "%2Fcgi-bin%2Fqm%2Fqr%3Ffrom%3Dapp%26p%3Dandroid%26jump_from%3Dwebapi%26k%3D" + 群密钥;
}

std::optional<std::string> 加群设置::网页地址(std::string_view 链接) {
  const size_t 问号 = 链接.find('?');
  if (问号 == std::string_view::npos) return std::nullopt;
  std::string_view 查询 = 链接.substr(问号 + 1);
  std::optional<std::string> 地址;
  while (!地址) {
    const size_t 与 = 查询.find('&');
    std::string_view 项 = 查询.substr(0, 与);
    if (项.starts_with("url=")) 地址 = 百分号解码(项.substr(4));
    // A url item that fails to decode leaves the address empty, so the search goes on to the next
    // item.
    if (地址 || 与 == std::string_view::npos) break;
    查询.remove_prefix(与 + 1);
  }
  if (!地址) return std::nullopt;
  std::string_view 余下 = *地址;
  if (开头是(余下, "https://")) 余下.remove_prefix(8);
  else if (开头是(余下, "http://")) 余下.remove_prefix(7);
  else return std::nullopt;
  // With no path, query or fragment the position is npos and the whole remainder is tested as the
  // host.
  const size_t 主机尾 = 余下.find_first_of("/?#");
  if (!是主机名(余下.substr(0, 主机尾))) return std::nullopt;  // no user, port or odd host
  // Decoding can yield spaces, control characters or non-ASCII bytes: "%0A" becomes 10 and is
  // refused.
  for (unsigned char c : 余下)
    if (c <= 0x20 || c >= 0x7F) return std::nullopt;
  return "https://" + std::string(余下);
}
