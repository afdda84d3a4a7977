// The text helpers of the utility service: number and colour parsing, and the CSV reader with
// its re-joining of quoted fields. The parsing itself is static and needs no engine; only
// 读取csv reaches the asset store.
#include <string>
#include <vector>

#include "base/Error.h"
#include "base/Format.h"
#include "base/Text.h"
#include "engine/runtime/Engine.h"
#include "framework/方法.h"

namespace {

int 十六进制位(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool 以引号开头(const std::string& s) { return !s.empty() && s.front() == '"'; }
bool 以引号结尾(const std::string& s) { return !s.empty() && s.back() == '"'; }

// Every double quote goes, wherever it stands: a doubled quote is not an escape here.
std::string 去掉引号(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  for (char c : s)
    if (c != '"') out.push_back(c);
  return out;
}

}  // namespace

bool 方法::判断数字(const base::NullableString& f) {
  if (f.is_null()) return true;  // an absent text reads as the number 0
  return base::parse_int32(f.view()).has_value();
}

engine::Color 方法::颜色转换(std::string_view str) {
  int 位[8];
  const size_t n = str.size();
  if (n != 3 && n != 4 && n != 6 && n != 8) return {0, 0, 0, 0};
  for (size_t i = 0; i < n; ++i)
    if ((位[i] = 十六进制位(str[i])) < 0) return {0, 0, 0, 0};
  uint8_t 分量[4] = {0, 0, 0, 255};
  if (n <= 4) {
    for (size_t i = 0; i < n; ++i) 分量[i] = static_cast<uint8_t>(位[i] * 17);  // "f" is "ff"
  } else {
    for (size_t i = 0; i < n / 2; ++i) 分量[i] = static_cast<uint8_t>(位[2 * i] * 16 + 位[2 * i + 1]);
  }
  return engine::Color::rgba8(分量[0], 分量[1], 分量[2], 分量[3]);
}

std::vector<std::string> 方法::切割数组(const std::vector<std::string>& vs) {
  std::vector<std::string> 字段;
  bool 引号内 = false;
  for (const std::string& 片 : vs) {
    if (!引号内) {
      if (片.empty()) {
        字段.emplace_back();
      } else if (以引号开头(片) && !以引号结尾(片)) {
        字段.push_back(去掉引号(片));
        引号内 = true;
      } else if (以引号结尾(片)) {
        字段.push_back(去掉引号(片));
      } else {
        字段.push_back(片);
      }
    } else {
      std::string& 开着 = 字段.back();
      开着 += ',';
      if (以引号结尾(片)) {
        开着 += 去掉引号(片);
        引号内 = false;
      } else if (以引号开头(片)) {
        开着 += 去掉引号(片);
      } else {
        开着 += 片;
      }
    }
  }
  return 字段;
}

std::vector<std::vector<std::string>> 方法::解析csv(std::string_view 文本, std::string_view 来源) {
  std::vector<std::string> 行 = base::split(base::trim(文本), '\r');
  const size_t 列数 = base::split(行.front(), ',').size();
  std::vector<std::vector<std::string>> 表(行.size());
  for (size_t i = 0; i < 行.size(); ++i) {
    std::vector<std::string> 字段 = 切割数组(base::split(base::trim(行[i]), ','));
    if (字段.size() < 列数)
      throw base::DataError(base::format("{0} row {1}: {2} fields where the first row has {3}", 来源, i + 1,
                                         字段.size(), 列数));
    字段.resize(列数);
    表[i] = std::move(字段);
  }
  return 表;
}

std::vector<std::vector<std::string>> 方法::读取csv(std::string_view path) {
  const std::string 路径 = "csv/" + std::string(path);
  auto 文本 = engine::Engine::current().assets().load_as<engine::TextAsset>(路径);
  if (!文本) throw base::DataError(base::format("{0}: there is no such text asset", 路径));
  return 解析csv(文本->text(), 路径);
}
