// The loader over damaged copies of the game's tables: cut short, bytes changed, markup and
// numbers dropped in at random. Whatever the text, the load either succeeds or stops with a
// data error; it never crashes, hangs or fails another way (the sanitizers watch memory).
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <vector>
#include <string>

#include "base/Error.h"
#include "data/表格加载.h"
#include "data/资源.h"
#include "framework/方法.h"

namespace {

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened yields an empty
// string, which the test's first assertion turns into a failure.
std::string read_table(const std::string& name) {
  std::ifstream in(std::string(XIUXIAN_ASSETS) + "/xml/" + name + ".xml", std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Positions are byte offsets, so an edit can land inside a multi-byte UTF-8 character. The text is
// passed by value, so the caller's original stays whole for the next round.
std::string mutate(std::string text, std::mt19937& random) {
  static const char* pieces[] = {"<", ">", "\"", "-", "=", "/>", "<!--x-->", "</数据>", "<数据>", "9999999999999",
                                 "-1", "0.5", "索引=\"1\" ", "领主=\"1\"", "\xE4\xB8", "&amp;", "&#0;", "<?a?>"};
  static const char kBytes[] = "0123456789-. x\"<>=";
  const int edits = 1 + static_cast<int>(random() % 3);
  for (int e = 0; e < edits && !text.empty(); ++e) {
    const size_t at = random() % text.size();
    const unsigned op = random() % 20;
    if (op == 0) {
      // Cutting at 0 empties the text; the loop condition then ends the loop before the next `%
      // text.size()` would divide by zero.
      text.resize(at);  // cut short
    } else if (op < 8) {
      // For op 1 to 5 the byte comes from kBytes, where `- 1` leaves out the terminating NUL; for
      // 6 and 7 it can be any byte value, NUL included.
      text[at] = op < 6 ? kBytes[random() % (sizeof kBytes - 1)] : static_cast<char>(random() % 256);
    } else if (op < 15) {
      text.insert(at, pieces[random() % std::size(pieces)]);
    } else {
      text.erase(at, 1 + random() % 8);
    }
  }
  return text;
}

// Edits that keep the document well-formed, so that the rows themselves meet odd values,
// names, duplicates, comments and children.
std::string edit_rows(const std::string& original, std::mt19937& random) {
  static const char* values[] = {"", "0", "-1", "1", "2147483647", "2147483648", "-9223372036854775809", "1e3",
                                 "0.25", "nan", " 7 ", "1-", "-5", "3-2", "5-5", "1-2-3", "甲", "0x10"};
  static const char* names[] = {"索引", "名称", "领主", "价值", "数量", "经验", "_价值", "领主字典", "丹药",
                                "战斗力范围", "怪物战斗力", "战斗力最小值", "逃跑概率", "价格", "未知", "种类"};
  pugi::xml_document doc;
  doc.load_string(original.c_str());
  std::vector<pugi::xml_node> elements;
  // Collects each child of the root, then that child's own children: e starts at n, steps to n's
  // first child and goes on along the siblings. Deeper levels are not visited.
  for (pugi::xml_node n : doc.child("数据").children())
    for (pugi::xml_node e = n; e; e = e == n ? n.first_child() : e.next_sibling()) elements.push_back(e);
  const int edits = 1 + static_cast<int>(random() % 3);
  for (int i = 0; i < edits && !elements.empty(); ++i) {
    pugi::xml_node e = elements[random() % elements.size()];
    if (!e || e.type() != pugi::node_element) continue;
    switch (random() % 7) {
      case 0: {
        pugi::xml_attribute a = e.first_attribute();
        // Moves on by up to five attributes; if the element has fewer, a ends up null and this
        // edit changes nothing.
        for (unsigned k = random() % 6; a && k > 0; --k) a = a.next_attribute();
        if (a) a.set_value(values[random() % std::size(values)]);
        break;
      }
      case 1:
        // Elements without 索引 are left alone here. append_attribute does not look for an existing
        // name, so an element can end up with the same attribute twice.
        if (!e.attribute(names[0])) break;
        e.append_attribute(names[random() % std::size(names)]) = values[random() % std::size(values)];
        break;
      case 2:
        e.parent().insert_copy_after(e, e);
        break;
      case 3:
        e.parent().remove_child(e);
        break;
      case 4:
        e.parent().insert_child_before(pugi::node_comment, e).set_value(" 旧 ");
        break;
      case 5:
        e.append_child("子").append_attribute("索引") = values[random() % std::size(values)];
        break;
      default:
        e.append_child(pugi::node_pcdata).set_value("字");
        break;
    }
  }
  std::ostringstream out;
  doc.save(out, "", pugi::format_raw);
  return out.str();
}

TEST(TablesRobustness, DamagedTablesLoadOrStopWithADataError) {
  using Handler = void (表格加载::*)(pugi::xml_node);
  const std::pair<const char*, Handler> tables[] = {
      {"地图", &表格加载::地图行}, {"怪物", &表格加载::怪物行}, {"修为", &表格加载::修为行},
      {"道具", &表格加载::道具种类}, {"坐骑", &表格加载::坐骑行},
  };
  // mt19937's sequence is fixed by the standard and the edits use plain `%`, so a failing round
  // comes back on the next run.
  std::mt19937 random(20240303);
  int loaded = 0, refused = 0;
  for (const auto& [name, row_handler] : tables) {
    // Before C++20 a lambda cannot capture a structured binding, hence the copy.
    const Handler handler = row_handler;
    const std::string original = read_table(name);
    ASSERT_FALSE(original.empty()) << name;
    for (int i = 0; i < 150; ++i) {
      // Even rounds edit parsed rows and odd rounds damage raw bytes, 75 of each per table.
      const std::string text = i % 2 ? mutate(original, random) : edit_rows(original, random);
      // A fresh store for each round, so rows from an earlier load cannot clash with this one.
      资源 store;
      表格加载 loader(store);
      try {
        方法::遍历xml(text, std::string("xml/") + name, [&](pugi::xml_node row) { (loader.*handler)(row); });
        ++loaded;
      } catch (const base::DataError& e) {
        // The message has to name the table, or nobody could tell which file to repair.
        ASSERT_NE(std::string(e.what()).find(name), std::string::npos) << e.what();
        ++refused;
      }
    }
  }
  // Both outcomes occur, so the damage reached the rows and not only the document.
  EXPECT_GT(loaded, 0) << refused;
  EXPECT_GT(refused, 0);
}

}  // namespace
