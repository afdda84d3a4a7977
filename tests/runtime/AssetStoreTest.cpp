/*
 * Runs the asset store over files written to a temporary directory, with a world whose frames the
 * tests step by hand. A direct load answers at once: null for a missing file, an exception for a
 * refused path or a broken template. A request is queued for an owning component, and
 * complete_requests hands its result to a callback or a waiting routine in a later frame, in the
 * order asked. A preparer can hold requests back, but only for a bounded time. Failures met during
 * completion go to the world's error handler, which the fixture gathers in errors.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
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
    // The store member is built over this registry before the constructor body runs, so Marker is
    // added here, ahead of the first template that names it.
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
    // Completion comes after the routines and before destruction. A routine waiting on a request
    // still goes on in the same frame that completes it, without waiting for the next
    // run_routines.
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
  // The three leading bytes are a UTF-8 byte order mark, which the text read back must not
  // contain.
  dir.write("xml/道具.xml", "\xEF\xBB\xBF<数据/>");
  dir.write("头像/0/0/1.svg", "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 200 300'/>");
  dir.write("头像/0/0/1.png", "not used: the SVG wins");
  // The size comes from width and height, with or without the px unit; the face above has neither
  // and takes 200 by 300 from its viewBox.
  dir.write("图/旗.svg", "<svg width='64px' height='32'/>");
  // The length is passed because the literal contains zero bytes. These 24 bytes stop right after
  // the width and height fields, so 256 by 2 has to be read from the header alone, with no pixel
  // data.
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
  // The instance is named after the last part of its path, not after the 牌子 written in the
  // template; the child keeps its written name.
  EXPECT_EQ(world.get(card)->name(), "普通牌子");
  EXPECT_EQ(world.get(card)->child(0)->name(), "名字");
  EXPECT_FALSE(store.instantiate(world, "UI/没有"));
}

TEST_F(AssetStoreTest, PathsThatLeaveTheRootAreRefused) {
  dir.write("inside/a.txt", "a");
  TempDir outside;
  outside.write("secret.txt", "s");
  std::filesystem::create_directory_symlink(outside.path(), dir.path() / "link");
  // The form of a path is enough to refuse it: inside/../inside/a would end within the root and
  // still throws. link/secret is plain in form, and is refused because the link leads outside.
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
  // A request made during completion is not taken up in the same pass, so a callback that keeps
  // asking again cannot hold one frame forever.
  EXPECT_EQ(completed_in, (std::vector<uint64_t>{asked_in + 1, asked_in + 2}));
  EXPECT_EQ(store.pending_requests(), 0u);
}

struct RoutineLoader : engine::Component {
  AssetStore* store = nullptr;
  std::vector<std::string>* log = nullptr;
  // The path is taken by value because the routine outlives the call: a temporary made from a
  // literal would be gone by the time it resumes.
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
  // frame() destroys only after completing, so destruction is run by hand here to have both owners
  // gone before the next completion phase.
  world.run_destruction();
  frame();
  frame();
  EXPECT_FALSE(called);
  EXPECT_TRUE(request.dropped());
  // Being dropped is an outcome of its own: the request does not count as done, and the waiting
  // routine ends at its co_await without logging a result.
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
  // Each of the two requests reports the failed load, and the second adds the exception from its
  // callback, which does not escape complete_requests. The callbacks still run, with null as the
  // asset.
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_TRUE(errors[0].starts_with("loading UI/坏: UI/坏:2: rect size")) << errors[0];
  EXPECT_EQ(errors[2], "completion of the load of UI/坏: callback failed");
  EXPECT_TRUE(request.error().starts_with("UI/坏:2:")) << request.error();
}

// Gets a template ready after a number of calls, and keeps what it was handed.
struct CountingPreparer : engine::AssetPreparer {
  int calls_until_ready = 3;
  std::vector<std::string> templates;
  std::vector<std::string> pictures;
  bool prepare(const engine::TemplateAsset& templ) override {
    templates.push_back(templ.path());
    // The count drops before it is compared, so 3 gives false at 2 and 1 and true at 0. The
    // request itself makes the first call and each frame one more, so the panel is done in the
    // second frame.
    return --calls_until_ready <= 0;
  }
  void prepare_picture(const engine::ImageAsset& image) override { pictures.push_back(image.path()); }
  // The handles it gave out for templates kept ready, watched.
  std::vector<std::pair<std::string, std::weak_ptr<void>>> kept;
  std::shared_ptr<void> keep_ready(const engine::TemplateAsset& templ) override {
    auto handle = std::make_shared<int>(0);
    // Only a weak pointer stays here, so expired() turns true as soon as the store lets its handle
    // go.
    kept.emplace_back(templ.path(), handle);
    return handle;
  }
  std::shared_ptr<void> keep_picture_ready(const engine::ImageAsset& image) override {
    auto handle = std::make_shared<int>(0);
    kept.emplace_back(image.path(), handle);
    return handle;
  }
};

TEST_F(AssetStoreTest, ARequestWaitsForItsTemplatesPreparationAndTheLaterOnesWaitBehindIt) {
  dir.write("UI/面板.ui", "object 面板\n");
  dir.write("xml/表.xml", "<数据/>");
  dir.write("art/点.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="2"/>)");
  CountingPreparer pictures;
  store.set_preparer(&pictures);
  engine::Component& asker = owner();
  frame();
  std::vector<std::string> order;
  engine::AssetRequest panel = store.request("UI/面板", asker, [&](const AssetPtr&) { order.push_back("面板"); });
  store.request("xml/表", asker, [&](const AssetPtr&) { order.push_back("表"); });
  ASSERT_EQ(pictures.templates.size(), 1u) << "handed over when asked for, a frame ahead";
  frame();
  EXPECT_FALSE(panel.done());
  EXPECT_TRUE(order.empty()) << "the text asked for after it waits too";
  frame();
  EXPECT_TRUE(panel.done());
  EXPECT_EQ(order, (std::vector<std::string>{"面板", "表"}));

  // A picture loaded on its own is handed over as one.
  store.load("art/点");
  EXPECT_EQ(pictures.pictures, std::vector<std::string>{"art/点"});
  EXPECT_TRUE(errors.empty());
}

TEST_F(AssetStoreTest, ARequestWaitsForAPreparationThatNeverEndsOnlySoLong) {
  dir.write("UI/面板.ui", "object 面板\n");
  CountingPreparer never;
  never.calls_until_ready = 1 << 30;
  store.set_preparer(&never);
  engine::Component& asker = owner();
  frame();
  engine::AssetRequest panel = store.request("UI/面板", asker);
  const auto asked = std::chrono::steady_clock::now();
  // The bound is measured in real time, not in frames, hence the sleep; the five seconds keep the
  // test from hanging if the request is never let go.
  while (!panel.done() && std::chrono::steady_clock::now() - asked < std::chrono::seconds(5)) {
    frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_TRUE(panel.done());
  EXPECT_GE(std::chrono::steady_clock::now() - asked, AssetStore::kMostHeld);
  EXPECT_TRUE(panel.asset());
}

// Requests waiting together share the bound: the second does not begin its wait only once the
// first is let go, or a screen made of several templates would wait for each in turn.
TEST_F(AssetStoreTest, RequestsHeldTogetherAreLetGoTogether) {
  dir.write("UI/面板.ui", "object 面板\n");
  dir.write("UI/行.ui", "object 行\n");
  CountingPreparer never;
  never.calls_until_ready = 1 << 30;
  store.set_preparer(&never);
  engine::Component& asker = owner();
  frame();
  engine::AssetRequest rows = store.request("UI/行", asker);
  engine::AssetRequest panel = store.request("UI/面板", asker);
  const auto asked = std::chrono::steady_clock::now();
  // Only the first request is watched. If the waits ran one after the other, the panel would still
  // be held when the rows are done.
  while (!rows.done() && std::chrono::steady_clock::now() - asked < std::chrono::seconds(5)) {
    frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_TRUE(rows.done());
  EXPECT_TRUE(panel.done()) << "let go in the same frame as the one before it";
}

// A template or picture kept ready is handed to whichever preparer draws: one set later is asked
// too, and the one before lets its hold go, as every preparer does once the caller lets go of
// its handle.
TEST_F(AssetStoreTest, WhatIsKeptReadyIsHeldByEachPreparerUntilItsHandleGoes) {
  dir.write("UI/广告.ui", "object 广告\n");
  dir.write("art/牌.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="30" height="22"/>)");
  dir.write("xml/表.xml", "<数据/>");
  CountingPreparer first;
  store.set_preparer(&first);
  std::shared_ptr<void> advert = store.keep_ready("UI/广告");
  ASSERT_TRUE(advert);
  ASSERT_EQ(first.kept.size(), 1u);
  EXPECT_EQ(first.kept[0].first, "UI/广告");
  EXPECT_FALSE(store.keep_ready("UI/没有")) << "nothing there";
  EXPECT_FALSE(store.keep_ready("xml/表")) << "a text is not drawn";
  EXPECT_THROW(store.keep_ready("../外面"), base::DataError);

  CountingPreparer second;
  std::shared_ptr<void> card = store.keep_ready("art/牌");
  ASSERT_TRUE(card);
  store.set_preparer(&second);
  // The caller still holds both handles here, so they are not the preparer's own: the store
  // changes the hold behind them, asking the new preparer in the order things were kept.
  EXPECT_TRUE(first.kept[0].second.expired()) << "the first preparer's hold is let go";
  ASSERT_EQ(second.kept.size(), 2u);
  EXPECT_EQ(second.kept[1].first, "art/牌");
  EXPECT_FALSE(second.kept[0].second.expired());
  advert.reset();
  EXPECT_TRUE(second.kept[0].second.expired());
  EXPECT_FALSE(second.kept[1].second.expired());
  card.reset();
  store.set_preparer(&first);
  // The two entries are the advert and the card from the first time round; with both handles gone,
  // setting this preparer again asks for nothing.
  EXPECT_EQ(first.kept.size(), 2u) << "nothing is kept any more";
  store.set_preparer(nullptr);
}

}  // namespace

