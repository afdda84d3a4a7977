#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/Error.h"
#include "engine/assets/AssetStore.h"
#include "tests/runtime/TempDir.h"

namespace {

using engine::AssetPtr;
using engine::AssetStore;
using engine::ObjectRef;
using engine::World;
using testing_support::TempDir;

struct Marker : engine::Component {
  std::string_view kind() const override { return "Marker"; }
};

class AssetStoreTest : public ::testing::Test {
 protected:
  AssetStoreTest() {
    kinds.add<Marker>("Marker");
    world.set_error_handler([this](std::exception_ptr e, const std::string& context) {
      try {
        std::rethrow_exception(e);
      } catch (const std::exception& ex) {
        errors.push_back(context + ": " + ex.what());
      }
    });
  }

  // One frame with the phases that matter here, in the frame loop's order.
  void frame() {
    world.begin_frame(1.0 / 60);
    world.run_starts();
    world.run_updates();
    world.run_routines();
    store.complete_requests(world);
    world.run_destruction();
  }

  engine::Component& owner(const std::string& name = "asker") {
    return *world.get(world.create(name))->add_component<Marker>();
  }

  TempDir dir;
  engine::ComponentRegistry kinds;
  World world;
  AssetStore store{dir.path(), kinds};
  std::vector<std::string> errors;
};

TEST_F(AssetStoreTest, TheFileUnderTheStemDecidesTheKind) {
  dir.write("UI/主页/牌子/普通牌子.ui", "object 牌子\n  Marker\n  object 名字\n");
  dir.write("xml/道具.xml", "\xEF\xBB\xBF<数据/>");
  dir.write("头像/0/0/1.svg", "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 200 300'/>");
  dir.write("头像/0/0/1.png", "not used: the SVG wins");
  dir.write("图/旗.svg", "<svg width='64px' height='32'/>");
  dir.write("图/点.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x01\x00\0\0\0\x02", 24));
  dir.write("声音/点击.wav", "RIFF");

  EXPECT_EQ(store.load("UI/主页/牌子/普通牌子")->kind(), engine::AssetKind::Template);
  EXPECT_EQ(engine::asset_cast<engine::TextAsset>(store.load("xml/道具"))->text(), "<数据/>");
  auto face = store.load_as<engine::ImageAsset>("头像/0/0/1");
  ASSERT_TRUE(face);
  EXPECT_EQ(face->format(), engine::ImageFormat::Svg);
  EXPECT_EQ(face->width(), 200);
  EXPECT_EQ(face->height(), 300);
  auto flag = store.load_as<engine::ImageAsset>("图/旗");
  EXPECT_EQ(flag->width(), 64);
  EXPECT_EQ(flag->height(), 32);
  auto dot = store.load_as<engine::ImageAsset>("图/点");
  EXPECT_EQ(dot->format(), engine::ImageFormat::Png);
  EXPECT_EQ(dot->width(), 256);
  EXPECT_EQ(dot->height(), 2);
  EXPECT_EQ(store.load("声音/点击")->kind(), engine::AssetKind::Sound);

  EXPECT_EQ(store.load("xml/没有"), nullptr);
  EXPECT_EQ(store.load_as<engine::TextAsset>("声音/点击"), nullptr);  // another kind
  EXPECT_EQ(store.load("xml/道具"), store.load("xml/道具"));            // cached and shared

  ObjectRef card = store.instantiate(world, "UI/主页/牌子/普通牌子");
  ASSERT_TRUE(world.get(card));
  EXPECT_EQ(world.get(card)->name(), "普通牌子");
  EXPECT_EQ(world.get(card)->child(0)->name(), "名字");
  EXPECT_FALSE(store.instantiate(world, "UI/没有"));
}

TEST_F(AssetStoreTest, PathsThatLeaveTheRootAreRefused) {
  dir.write("inside/a.txt", "a");
  TempDir outside;
  outside.write("secret.txt", "s");
  std::filesystem::create_directory_symlink(outside.path(), dir.path() / "link");
  for (const char* path : {"../x", "inside/../inside/a", "/etc/passwd", "inside//a", "inside\\a", "", "./a",
                           "link/secret"}) {
    EXPECT_THROW(store.load(path), base::DataError) << path;
  }
  EXPECT_THROW(store.request("../x", owner()), base::DataError);
  EXPECT_TRUE(store.load("inside/a"));
}

TEST_F(AssetStoreTest, ABrokenTemplateNamesItsPathAndLine) {
  dir.write("UI/坏.ui", "object 坏\n  Marker\n  Nonesuch x=1\n");
  try {
    store.load("UI/坏");
    ADD_FAILURE() << "no error";
  } catch (const base::DataError& e) {
    EXPECT_TRUE(std::string(e.what()).starts_with("UI/坏:3: unknown component kind \"Nonesuch\"")) << e.what();
  }
}

TEST_F(AssetStoreTest, AnAsynchronousLoadCompletesInALaterFrameOnly) {
  dir.write("UI/面板.ui", "object 面板\n");
  engine::Component& asker = owner();
  frame();
  std::vector<uint64_t> completed_in;
  engine::AssetRequest request = store.request("UI/面板", asker, [&](const AssetPtr& asset) {
    EXPECT_TRUE(asset);
    completed_in.push_back(world.frame());
    // A request made while completing waits for the next frame too.
    store.request("UI/面板", asker, [&](const AssetPtr&) { completed_in.push_back(world.frame()); });
  });
  uint64_t asked_in = world.frame();
  // The completion phase of the frame that asked does not complete it.
  store.complete_requests(world);
  EXPECT_FALSE(request.done());
  EXPECT_TRUE(completed_in.empty());
  frame();
  EXPECT_TRUE(request.done());
  EXPECT_EQ(completed_in, std::vector<uint64_t>{asked_in + 1});
  frame();
  EXPECT_EQ(completed_in, (std::vector<uint64_t>{asked_in + 1, asked_in + 2}));
  EXPECT_EQ(store.pending_requests(), 0u);
}

struct RoutineLoader : engine::Component {
  AssetStore* store = nullptr;
  std::vector<std::string>* log = nullptr;
  engine::Routine run(std::string path) {
    engine::AssetRequest request = store->request(path, *this);
    log->push_back("asked");
    co_await request;
    log->push_back(request.asset() ? "loaded " + request.asset()->path() : "none: " + request.error());
  }
};

TEST_F(AssetStoreTest, ARoutineAwaitsItsLoad) {
  dir.write("xml/表.xml", "<数据/>");
  std::vector<std::string> log;
  auto* loader = world.get(world.create("loader"))->add_component<RoutineLoader>();
  loader->store = &store;
  loader->log = &log;
  loader->start_routine(loader->run("xml/表"));
  loader->start_routine(loader->run("xml/没有"));
  EXPECT_EQ(log, (std::vector<std::string>{"asked", "asked"}));
  frame();
  EXPECT_EQ(log, (std::vector<std::string>{"asked", "asked", "loaded xml/表", "none: no asset at \"xml/没有\""}));
  EXPECT_TRUE(errors.empty());  // a missing asset is not an error of the loader
}

TEST_F(AssetStoreTest, ALoadIsDroppedWhenItsOwnerIsGone) {
  dir.write("UI/面板.ui", "object 面板\n");
  std::vector<std::string> log;
  engine::Component& asker = owner("panel");
  auto* loader = world.get(world.create("loader"))->add_component<RoutineLoader>();
  loader->store = &store;
  loader->log = &log;
  loader->start_routine(loader->run("UI/面板"));
  bool called = false;
  engine::AssetRequest request = store.request("UI/面板", asker, [&](const AssetPtr&) { called = true; });

  world.destroy(asker.object_ref());
  world.destroy(loader->object_ref());
  world.run_destruction();
  frame();
  frame();
  EXPECT_FALSE(called);
  EXPECT_TRUE(request.dropped());
  EXPECT_FALSE(request.done());
  EXPECT_EQ(log, std::vector<std::string>{"asked"});
  EXPECT_EQ(world.routine_count(), 0u);
  EXPECT_EQ(store.pending_requests(), 0u);
}

TEST_F(AssetStoreTest, ABrokenAssetIsReportedAndCompletesAsNone) {
  dir.write("UI/坏.ui", "object 坏\n  rect size=x\n");
  std::vector<AssetPtr> results;
  engine::Component& asker = owner();
  engine::AssetRequest request = store.request("UI/坏", asker, [&](const AssetPtr& a) { results.push_back(a); });
  store.request("UI/坏", asker, [&](const AssetPtr&) { throw base::DataError("callback failed"); });
  frame();
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0], nullptr);
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_TRUE(errors[0].starts_with("loading UI/坏: UI/坏:2: rect size")) << errors[0];
  EXPECT_EQ(errors[2], "completion of the load of UI/坏: callback failed");
  EXPECT_TRUE(request.error().starts_with("UI/坏:2:")) << request.error();
}

}  // namespace
