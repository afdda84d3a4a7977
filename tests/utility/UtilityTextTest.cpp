/*
 * Checks how 方法 reads text: whole numbers, hex colours, quoted fields, CSV rows and XML documents.
 * The parsing functions are static and take the text itself, with a second argument naming the
 * source in error messages, so most cases need no files. 切割数组 is tested on pieces already cut at
 * the commas, 解析csv on whole texts. 读取xml and 读取csv go through the running engine and find their
 * text by asset name, which the last test covers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <pugixml.hpp>

#include "base/Error.h"
#include "framework/方法.h"
#include "tests/utility/EngineFixture.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;
using Fields = std::vector<std::string>;

TEST(UtilityText, NumberCheckAcceptsExactlyThe32BitDecimals) {
  struct Case {
    base::NullableString text;
    bool number;
  };
  // Outer white space and one sign are accepted, and the limits are exactly those of int32_t. A
  // null text counts as a number while an empty one does not.
  const Case cases[] = {
      {"12", true},           {" -7 ", true},         {"+3", true},          {"-2147483648", true},
      {"2147483647", true},   {"2147483648", false},  {"-2147483649", false}, {"1.5", false},
      {"", false},            {"  ", false},          {"12a", false},        {"1 2", false},
      {"0x10", false},        {nullptr, true},
  };
  for (const Case& c : cases) EXPECT_EQ(方法::判断数字(c.text), c.number) << "\"" << c.text.str() << "\"";
}

TEST(UtilityText, ColourConversionReadsTheFourHexForms) {
  struct Case {
    const char* text;
    engine::Color colour;
  };
  // In the short forms each digit is doubled, so F00 means ff0000 and the final 8 of 0f08 becomes
  // 0x88. By the same rule ff00 is a four-digit colour with red ff, green ff, blue 00 and alpha
  // 00: it keeps its yellow although it is fully transparent. Five or seven digits, a digit beyond
  // f or a leading # give all zeros.
  const Case cases[] = {
      {"ff0000", {1, 0, 0, 1}},
      {"ff000080", engine::Color::rgba8(255, 0, 0, 128)},
      {"F00", {1, 0, 0, 1}},
      {"0f08", engine::Color::rgba8(0, 255, 0, 0x88)},
      {"123456", engine::Color::rgba8(0x12, 0x34, 0x56)},
      // Anything else is transparent black.
      {"", {0, 0, 0, 0}},
      {"ff00", engine::Color::rgba8(255, 255, 0, 0)},
      {"ff00000", {0, 0, 0, 0}},
      {"gg0000", {0, 0, 0, 0}},
      {"#ff0000", {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    engine::Color got = 方法::颜色转换(c.text);
    EXPECT_EQ(got, c.colour) << c.text << " gave " << got.r << " " << got.g << " " << got.b << " " << got.a;
  }
}

TEST(UtilityText, QuotedPiecesAreJoinedBackIntoTheirFields) {
  struct Case {
    Fields pieces;
    Fields fields;
  };
  // Pieces between an opening and a closing quote are joined with the comma that had cut them. In
  // the first row "b and c" give b,c, and the empty piece between "d and e" restores the second
  // comma of d,,e. Outside quotes an empty piece is an empty field of its own.
  const Case cases[] = {
      // a,"b,c",,"d,,e"
      {{"a", "\"b", "c\"", "", "\"d", "", "e\""}, {"a", "b,c", "", "d,,e"}},
      {{"\"a\"", "b"}, {"a", "b"}},
      {{"x\"", "y"}, {"x", "y"}},
      // A lone quote both begins and ends its piece: a whole, empty field.
      {{"\"", "y"}, {"", "y"}},
      // Inside a field a piece that opens a quote keeps it open.
      {{"\"a", "\"b", "c\""}, {"a,b,c"}},
      // Every quote inside a piece goes; a doubled quote is no escape.
      {{"\"say \"\"hi", "there\"\""}, {"say hi,there"}},
      // Still open at the end of the row: the field ends there.
      {{"\"a", "b"}, {"a,b"}},
      {{""}, {""}},
      {{}, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(方法::切割数组(c.pieces), c.fields);
}

TEST(UtilityText, CsvRowsEndAtCarriageReturns) {
  // The row ends at the carriage return, and the line feed behind it is trimmed from the start of
  // the next row. What remains after the last carriage return is only white space and adds no row.
  EXPECT_EQ(方法::解析csv("名称,等级\r\n铁剑,1\r\n\"木,剑\",2\r\n", "t"),
            (Rows{{"名称", "等级"}, {"铁剑", "1"}, {"木,剑", "2"}}));
  // Line feeds alone do not end a row.
  EXPECT_EQ(方法::解析csv("a,b\nc,d", "t"), (Rows{{"a", "b\nc", "d"}}));
  // Fields beyond the first row's count are dropped; white space around a row goes.
  EXPECT_EQ(方法::解析csv("  a,b\r c,d,e  \r", "t"), (Rows{{"a", "b"}, {"c", "d"}}));
  // An empty text still yields one row with one empty field, so a caller finds a first row even
  // here.
  EXPECT_EQ(方法::解析csv("", "t"), (Rows{{""}}));
}

TEST(UtilityText, ShortCsvRowIsAnError) {
  try {
    // Too few fields are an error although too many are merely dropped. The row number in the
    // message counts from 1 and includes the heading row.
    方法::解析csv("a,b,c\r\n1,2\r\n", "csv/表");
    FAIL() << "no error";
  } catch (const base::DataError& e) {
    EXPECT_STREQ(e.what(), "csv/表 row 2: 2 fields where the first row has 3");
  }
}

class UtilityTablesTest : public EngineFixture {
 protected:
  void SetUp() override { start(); }

  // Writes each visited node as a string whose prefix tells its type, so that one comparison
  // covers order, type and content. Attributes are left out.
  std::vector<std::string> walk(const std::string& text) {
    std::vector<std::string> nodes;
    方法::遍历xml(text, "xml/表", [&](pugi::xml_node n) {
      if (n.type() == pugi::node_element) nodes.push_back(std::string("<") + n.name() + ">");
      else if (n.type() == pugi::node_comment) nodes.push_back(std::string("comment:") + n.value());
      else if (n.type() == pugi::node_pcdata) nodes.push_back(std::string("text:") + n.value());
      else if (n.type() == pugi::node_pi) nodes.push_back(std::string("pi:") + n.name());
      else nodes.push_back("other");
    });
    return nodes;
  }

  // Returns the message of the DataError, or "no error" when the walk succeeds. The call count
  // shows that a bad document is refused before the first callback, so a caller has not yet acted
  // on its earlier rows.
  std::string error_of(const std::string& text) {
    int calls = 0;
    try {
      方法::遍历xml(text, "xml/表", [&](pugi::xml_node) { ++calls; });
    } catch (const base::DataError& e) {
      EXPECT_EQ(calls, 0) << "a callback ran before the error";
      return e.what();
    }
    return "no error";
  }
};

TEST_F(UtilityTablesTest, CommentsAndTextAreNodesButWhiteSpaceIsNot) {
  // White space between elements yields no node, but text holding any other character keeps its
  // trailing line break and blanks, as in "字\n  ".
  EXPECT_EQ(walk("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<数据>\n  <行 a=\"1\"/>\n  <!-- 旧行 -->\n"
                 "  <行/>字\n  <?提示 x?>\n</数据>\n"),
            (std::vector<std::string>{"<行>", "comment: 旧行 ", "<行>", "text:字\n  ", "pi:提示"}));
  // The walk starts at the children of the root, so neither the root nor a comment before it is
  // visited.
  EXPECT_EQ(walk("<!-- 头 --><数据/>"), (std::vector<std::string>{}));
}

TEST_F(UtilityTablesTest, BadDocumentsFailBeforeAnyRow) {
  EXPECT_EQ(error_of("<表><行/></表>"), "xml/表: the root element is \"表\", not \"数据\"");
  EXPECT_EQ(error_of(""), "xml/表: the text holds no XML element");
  EXPECT_EQ(error_of("这不是XML"), "xml/表: the text holds no XML element");
  // The position counts bytes, not characters. Each Chinese character here takes three in UTF-8,
  // so <数据> fills 8 bytes, <行> 5 and </ 2, which puts the mismatched name at byte 16.
  EXPECT_EQ(error_of("<数据><行></数据>"),
            "xml/表 is not well-formed XML: Start-end tags mismatch at line 1, byte 16 of the line");
  // pugixml itself accepts a repeated attribute and a second root element, so these refusals
  // depend on checks made beyond its own parse result.
  EXPECT_EQ(error_of("<数据>\n<行 a=\"1\" a=\"2\"/>\n</数据>"),
            "xml/表 is not well-formed XML: <行> has the attribute \"a\" twice");
  EXPECT_EQ(error_of("<数据/><数据/>"), "xml/表 is not well-formed XML: more than one root element");
  EXPECT_EQ(error_of("<数据/>尾巴"), "xml/表 is not well-formed XML: text outside the root element");
  // The byte 0xff occurs in no valid UTF-8 text.
  EXPECT_EQ(error_of("<数据 a=\"\xff\"/>"), "xml/表: the text is not UTF-8");
}

TEST_F(UtilityTablesTest, ReadsTheTextAssetsUnderXmlAndCsv) {
  // Both readers are given the bare name 表 and find it under their own folder. The CSV text has no
  // closing carriage return, and its last row still counts.
  assets.write("xml/表.xml", "<数据><行/><行/></数据>");
  assets.write("csv/表.csv", "a,b\r\n1,2");
  int rows = 0;
  方法::单例().读取xml("表", [&](pugi::xml_node) { ++rows; });
  EXPECT_EQ(rows, 2);
  EXPECT_EQ(方法::单例().读取csv("表"), (Rows{{"a", "b"}, {"1", "2"}}));
  EXPECT_THROW(方法::单例().读取xml("无", [](pugi::xml_node) {}), base::DataError);
  EXPECT_THROW(方法::单例().读取csv("无"), base::DataError);
}

}  // namespace
