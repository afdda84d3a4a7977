/*
 * Covers a template's way from text to live objects. Parsing yields a tree of objects, rectangles
 * and components with their source lines, or an error that names path and line; instantiating
 * turns the tree into scene objects, hands each property to its component and only then wakes it.
 * Probe records what it was given and what it saw on waking, so the tests can check that order.
 * Unknown component kinds fail in the parser, while unknown properties and bad values surface only
 * on instantiation, as a thrown DataError.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "base/Error.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/PropertyValues.h"
#include "engine/assets/TemplateParser.h"

namespace {

using engine::ComponentRegistry;
using engine::ObjectRef;
using engine::SceneObject;
using engine::World;

// Accepts "text" and "label" as they are, "size" as an integer; nothing else.
struct Probe : engine::Component {
  // Accepted pairs in the order they were set, with the values still as text.
  std::vector<std::pair<std::string, std::string>> properties;
  size_t properties_at_awake = 0;
  size_t children_at_awake = 0;
  std::string_view kind() const override { return "Probe"; }
  // Returning false reports an unknown name. A bad size leaves by the exception from property_int,
  // before the pair is recorded.
  bool set_property(std::string_view name, std::string_view value) override {
    if (name == "size") engine::property_int(value);
    else if (name != "text" && name != "label") return false;
    properties.emplace_back(name, value);
    return true;
  }
  void awake() override {
    properties_at_awake = properties.size();
    children_at_awake = object().child_count();
  }
};

// Gives the registry a second kind, so that an error listing the known kinds has more than one to
// name.
struct Other : engine::Component {
  std::string_view kind() const override { return "Other"; }
};

// Probe is added first, yet the unknown-kind error below expects "Other, Probe", so that list is
// not in the order of registration.
ComponentRegistry registry() {
  ComponentRegistry r;
  r.add<Probe>("Probe");
  r.add<Other>("Other");
  return r;
}

// Gives every template the same path, whose last part, 面板, becomes the name of an instance's root.
// Passing `kinds` lets the parser refuse a component kind that is not registered.
engine::Template parse(const std::string& text, const ComponentRegistry& kinds) {
  base::Result<engine::Template> t = engine::parse_template(text, "UI/测试/面板", &kinds);
  EXPECT_TRUE(t.ok()) << t.error();
  return t.value();
}

// The text mixes a byte order mark, comments, a blank line, a CRLF ending and quoted names and
// values; none of them may disturb the tree or the line numbers.
TEST(Template, ParsesTheTreeRectsComponentsAndEscapes) {
  ComponentRegistry kinds = registry();
  engine::Template t = parse(
      "\xEF\xBB\xBF# comment\n"
      "object 根\n"
      "  rect stretch\n"
      "  Probe text=\"开始 修仙\" size=48\n"
      "\n"
      "  object 开始\r\n"
      "    rect anchor=0.5,1 pivot=0,1 pos=10,-20 size=300,80 scale=2,3 rotation=90\n"
      "    # an indented comment\n"
      "    Probe label=a\\nb\\u3000c\\\\d text=\"say \\\"hi\\\"\"\n"
      "    Other\n"
      "  object \"带 空格\" active=false\n"
      "    rect anchor_min=0,0 anchor_max=1,0 offset_min=5,6 offset_max=-7,8\n"
      "  object 隐藏\n"
      "    active=false\n",
      kinds);
  const engine::TemplateObject& root = t.root;
  EXPECT_EQ(root.name, "根");
  EXPECT_EQ(root.rect.anchor_max, (engine::Vec2{1, 1}));
  EXPECT_EQ(root.rect.size_delta, (engine::Vec2{0, 0}));
  ASSERT_EQ(root.components.size(), 1u);
  EXPECT_EQ(root.components[0].properties[0].value, "开始 修仙");
  EXPECT_EQ(root.components[0].line, 4);
  ASSERT_EQ(root.children.size(), 3u);

  const engine::TemplateObject& start = root.children[0];
  EXPECT_EQ(start.name, "开始");
  EXPECT_EQ(start.line, 6);
  EXPECT_EQ(start.rect.anchor_min, (engine::Vec2{0.5f, 1}));
  EXPECT_EQ(start.rect.pivot, (engine::Vec2{0, 1}));
  EXPECT_EQ(start.rect.anchored_position, (engine::Vec2{10, -20}));
  EXPECT_EQ(start.rect.size_delta, (engine::Vec2{300, 80}));
  // A scale given as two numbers leaves z at 1.
  EXPECT_EQ(start.rect.scale, (engine::Vec3{2, 3, 1}));
  EXPECT_EQ(start.rect.rotation, 90);
  ASSERT_EQ(start.components.size(), 2u);
  EXPECT_EQ(start.components[0].properties[0].value, "a\nb\u3000c\\d");
  EXPECT_EQ(start.components[0].properties[1].value, "say \"hi\"");
  EXPECT_EQ(start.components[1].kind, "Other");

  const engine::TemplateObject& spaced = root.children[1];
  EXPECT_EQ(spaced.name, "带 空格");
  EXPECT_FALSE(spaced.active);
  EXPECT_EQ(spaced.rect.offset_min(), (engine::Vec2{5, 6}));
  EXPECT_EQ(spaced.rect.offset_max(), (engine::Vec2{-7, 8}));
  // Here active=false stands on a line of its own below the object and must mean the same as on
  // the object line.
  EXPECT_FALSE(root.children[2].active);
}

TEST(Template, ParseErrorsNameThePathAndTheLine) {
  ComponentRegistry kinds = registry();
  struct Case {
    std::string text;
    std::string message;
  };
  // Lines count from 1 and blank ones are included, so the second top-level object after two empty
  // lines is reported at 4. The template with no object at all has no line to name, and its
  // message carries the path alone.
  const std::vector<Case> cases = {
      {"object a\n  Buton\n", "UI/测试/面板:2: unknown component kind \"Buton\" (known: Other, Probe)"},
      {"object a\n\tProbe\n", "UI/测试/面板:2: a tab in the indentation"},
      {"object a\n  Probe text=\"open\n", "UI/测试/面板:2: a quoted value is not closed"},
      {"object a\n  Probe text=a\\qb\n", "UI/测试/面板:2: unknown escape \\q"},
      {"object a\n  Probe text=\\u30\n", "UI/测试/面板:2: \\u needs four hexadecimal digits"},
      {"object a\n  rect size=1\n", "UI/测试/面板:2: rect size: expected two numbers"},
      {"object a\n  rect colour=1,1\n", "UI/测试/面板:2: unknown rect property \"colour\""},
      {"object a\n\n\nobject b\n", "UI/测试/面板:4: a second top-level object"},
      {"  Probe\n", "UI/测试/面板:1: the template must begin with \"object NAME\""},
      {"object\n", "UI/测试/面板:1: \"object\" needs a name"},
      {"object a\n  Probe text\n", "UI/测试/面板:2: \"text\" needs a value"},
      {"object a\n  text=1\n", "UI/测试/面板:2: expected a component kind"},
      {"object a\n  active=maybe\n", "UI/测试/面板:2: active must be true or false"},
      {"object a\n  Probe text=a\"b\"\n", "UI/测试/面板:2: a quote inside a value"},
      {"object a\n  Probe text=\"\xff\"\n", "UI/测试/面板:2: the line is not valid UTF-8"},
      {"# nothing\n", "UI/测试/面板: the template holds no object"},
  };
  for (const Case& c : cases) {
    base::Result<engine::Template> t = engine::parse_template(c.text, "UI/测试/面板", &kinds);
    ASSERT_FALSE(t.ok()) << c.text;
    // Only the beginning is compared, so a message may go on with more detail after the expected
    // text.
    EXPECT_EQ(t.error().substr(0, c.message.size()), c.message) << t.error();
  }
}

TEST(Template, RefusesNestingBeyondTheLimit) {
  std::string text;
  // The loop includes the limit itself, so the chain holds one object more than kMaxTemplateDepth,
  // each indented one space deeper than its parent.
  for (int depth = 0; depth <= engine::kMaxTemplateDepth; ++depth)
    text += std::string(static_cast<size_t>(depth), ' ') + "object o\n";
  base::Result<engine::Template> t = engine::parse_template(text, "深", nullptr);
  ASSERT_FALSE(t.ok());
  EXPECT_NE(t.error().find("nest deeper than 64"), std::string::npos) << t.error();
}

TEST(Template, InstanceIsNamedAfterThePathAndWakesUpComplete) {
  ComponentRegistry kinds = registry();
  engine::Template t = parse(
      "object 随便\n"
      "  Probe text=1 label=2\n"
      "  object 子\n"
      "    Probe size=3\n"
      "  object 子二\n",
      kinds);
  World world;
  ObjectRef parent = world.create("层");
  ObjectRef root = engine::instantiate(world, t, kinds, parent);
  SceneObject* o = world.get(root);
  ASSERT_NE(o, nullptr);
  // The name comes from the last part of the path; the name 随便 written in the template is dropped.
  EXPECT_EQ(o->name(), "面板");
  EXPECT_EQ(o->parent(), parent);
  Probe* probe = o->get_component<Probe>();
  ASSERT_NE(probe, nullptr);
  // awake() ran after every property was set and with the children in place.
  EXPECT_EQ(probe->properties_at_awake, 2u);
  EXPECT_EQ(probe->children_at_awake, 2u);
  EXPECT_EQ(o->child(0)->name(), "子");
  EXPECT_EQ(o->child(0)->get_component<Probe>()->properties_at_awake, 1u);

  // Two instances of one template are independent.
  ObjectRef second = engine::instantiate(world, t, kinds);
  EXPECT_NE(second, root);
  // The parent 层 plus two instances of three objects each makes 7.
  EXPECT_EQ(world.object_count(), 1u + 2 * 3);
}

// Both texts parse without error, since the parser does not check property names or values; the
// failure comes when the component is given the property. By then earlier objects of the tree have
// been passed, so the checks on the world show that a half-built instance is taken away again.
TEST(Template, InstantiationErrorsNameTheLineAndLeaveNothingBehind) {
  ComponentRegistry kinds = registry();
  struct Case {
    std::string text;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"object a\n  object b\n    Probe text=x colour=red\n", "UI/测试/面板:3: Probe has no property \"colour\""},
      {"object a\n  Probe\n  object b\n    Other\n    Probe size=big\n",
       "UI/测试/面板:5: Probe size=\"big\": expected a 32-bit integer, found \"big\""},
  };
  for (const Case& c : cases) {
    engine::Template t = parse(c.text, kinds);
    World world;
    ObjectRef parent = world.create("层");
    // Caught by hand and not with EXPECT_THROW, because the message has to be compared too.
    try {
      engine::instantiate(world, t, kinds, parent);
      ADD_FAILURE() << "no error for " << c.text;
    } catch (const base::DataError& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
    // Only 层, created before the attempt, may remain, and without children.
    EXPECT_EQ(world.object_count(), 1u);
    EXPECT_EQ(world.get(parent)->child_count(), 0u);
  }
}

TEST(Template, PropertyValues) {
  EXPECT_EQ(engine::property_color("#ff000080"), engine::Color::rgba8(255, 0, 0, 128));
  // In the short form each digit is doubled, so 0f0 means 00ff00, and a missing alpha is 255.
  EXPECT_EQ(engine::property_color("#0f0"), engine::Color::rgba8(0, 255, 0, 255));
  EXPECT_EQ(engine::property_vec2(" 1.5 , -2 "), (engine::Vec2{1.5f, -2}));
  // The third number may be left out and is then 1, which suits a scale.
  EXPECT_EQ(engine::property_vec3("1,2"), (engine::Vec3{1, 2, 1}));
  EXPECT_TRUE(engine::property_bool("TRUE"));
  // In turn: five digits, no leading #, digits that are not hexadecimal, and nothing at all.
  for (const char* bad : {"#ff000", "ff0000", "#gg0000", ""})
    EXPECT_THROW(engine::property_color(bad), base::DataError) << bad;
  // Too few numbers, too many, no numbers, and two that are not finite: the last pair would be
  // readable as floats but is refused.
  for (const char* bad : {"1", "1,2,3", "a,b", "nan,1", "inf,0"})
    EXPECT_THROW(engine::property_vec2(bad), base::DataError) << bad;
  // One more than the largest 32-bit integer; the float below it is far beyond the largest float,
  // about 3.4e38. Both must fail and not be clamped.
  EXPECT_THROW(engine::property_int("2147483648"), base::DataError);
  EXPECT_THROW(engine::property_float("1e99"), base::DataError);
}

}  // namespace
