// The XML reader of the utility service. The tables are walked node by node, and comments and
// processing instructions are kept as nodes on purpose: the tables loader refuses every node
// that is not a row, so a commented-out row cannot slip through as nothing. White space between
// elements is not kept.
#include <pugixml.hpp>

#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_set>

#include "base/Error.h"
#include "base/Format.h"
#include "base/Text.h"
#include "engine/runtime/Engine.h"
#include "framework/方法.h"

namespace {

std::string 位置(std::string_view 文本, ptrdiff_t 偏移) {
  size_t 到 = static_cast<size_t>(std::clamp<ptrdiff_t>(偏移, 0, static_cast<ptrdiff_t>(文本.size())));
  size_t 行 = 1, 行首 = 0;
  for (size_t i = 0; i < 到; ++i)
    if (文本[i] == '\n') {
      ++行;
      行首 = i + 1;
    }
  return base::format("line {0}, byte {1} of the line", 行, 到 - 行首 + 1);
}

// Document order without recursion: a table may nest as deep as its author likes.
constexpr size_t 最多节点 = 100'000;
constexpr size_t 最长属性值 = 1024;

pugi::xml_node 下一个(pugi::xml_node n) {
  if (n.first_child()) return n.first_child();
  while (n && !n.next_sibling()) n = n.parent();
  return n ? n.next_sibling() : n;
}

}  // namespace

void 方法::遍历xml(std::string_view 文本, std::string_view 来源, const std::function<void(pugi::xml_node)>& 事件) {
  if (!base::is_valid_utf8(文本)) throw base::DataError(base::format("{0}: the text is not UTF-8", 来源));
  pugi::xml_document 文档;
  // As a fragment, so that text beside the root is kept and can be refused below; the
  // declaration is skipped.
  const unsigned 选项 = pugi::parse_default | pugi::parse_comments | pugi::parse_pi | pugi::parse_fragment;
  pugi::xml_parse_result 结果 = 文档.load_buffer(文本.data(), 文本.size(), 选项, pugi::encoding_utf8);
  if (!结果) {
    throw base::DataError(base::format("{0} is not well-formed XML: {1} at {2}", 来源, 结果.description(),
                                       位置(文本, 结果.offset)));
  }
  int 元素 = 0;
  bool 文字 = false;
  for (pugi::xml_node n : 文档.children()) {
    if (n.type() == pugi::node_element) ++元素;
    if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) 文字 = true;
  }
  if (元素 == 0) throw base::DataError(base::format("{0}: the text holds no XML element", 来源));
  if (元素 > 1)
    throw base::DataError(base::format("{0} is not well-formed XML: more than one root element", 来源));
  if (文字)
    throw base::DataError(base::format("{0} is not well-formed XML: text outside the root element", 来源));
  // The parser does not check that an element names each attribute once; a set keeps the
  // check linear however many attributes an element has. The sizes are bounded here too: the
  // game's tables are a few hundred rows of short texts, and whatever a table holds is copied
  // into the records (a map's name into every save).
  std::unordered_set<std::string_view> 名字;
  size_t 节点数 = 0;
  for (pugi::xml_node n = 文档.first_child(); n; n = 下一个(n)) {
    if (++节点数 > 最多节点)
      throw base::DataError(base::format("{0}: more than {1} nodes; no table of the game is near that", 来源, 最多节点));
    名字.clear();
    for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute()) {
      if (!名字.insert(a.name()).second)
        throw base::DataError(base::format("{0} is not well-formed XML: <{1}> has the attribute \"{2}\" twice",
                                           来源, base::excerpt(n.name()), base::excerpt(a.name())));
      if (std::strlen(a.value()) > 最长属性值)
        throw base::DataError(base::format("{0}: <{1}> {2}=\"{3}\" is longer than {4} bytes", 来源,
                                           base::excerpt(n.name()), base::excerpt(a.name()), base::excerpt(a.value()),
                                           最长属性值));
    }
  }
  pugi::xml_node 根 = 文档.child("数据");
  if (!根) {
    throw base::DataError(base::format("{0}: the root element is \"{1}\", not \"数据\"", 来源,
                                       文档.document_element().name()));
  }
  for (pugi::xml_node 节点 : 根.children()) 事件(节点);
}

void 方法::读取xml(std::string_view p, const std::function<void(pugi::xml_node)>& 事件) {
  const std::string 路径 = "xml/" + std::string(p);
  auto 文本 = engine::Engine::current().assets().load_as<engine::TextAsset>(路径);
  if (!文本) throw base::DataError(base::format("{0}: there is no such text asset", 路径));
  遍历xml(文本->text(), 路径, 事件);
}
