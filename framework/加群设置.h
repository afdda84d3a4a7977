// The join-group link's two settings, the host of the web page and the group's key, read from
// the settings asset "config/加群" rather than written into the code. Both go into a link that
// the device opens, so both are checked before use: the host is a plain host name, the key is
// exactly 32 letters, digits or hyphens.
//
//   base::Result<加群设置> 设置 = 加群设置::解析(文本, "config/加群");
//   if (设置) engine.open_url(设置.value().链接());
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/Result.h"

struct 加群设置 {
  std::string 主机;    // "主机 = …"
  std::string 群密钥;  // "群密钥 = …"

  // Lines of the form `key = value`; blank lines and lines beginning with '#' are skipped. A
  // missing, repeated or malformed setting fails with the asset path and the line.
  static base::Result<加群设置> 解析(std::string_view 文本, std::string_view 来源);

  // The deep link into the messaging client's join-group page.
  std::string 链接() const;

  // The join-group web page that a deep link carries in its "url" query value, for a device
  // without the messaging client: decoded, and always as https (the link carries http, and
  // the page holds the group's key). Nothing when the value is missing, does not decode, or is
  // not a plain http or https address on a host name.
  static std::optional<std::string> 网页地址(std::string_view 链接);
};
