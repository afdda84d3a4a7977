/*
 * Exercises the world's object and component life cycle without an engine or a loop. The tests
 * drive frames by hand through one helper that runs the world's passes in a fixed order: clock,
 * starts, updates, routines, destruction. Small components record or count the calls they get, and
 * the tests compare those records after a known number of frames. Some tests call the destruction
 * pass alone to see its effect without a whole frame.
 */
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Error.h"

namespace {

using engine::Component;
using engine::ObjectRef;
using engine::SceneObject;
using engine::World;

constexpr double kStep = 1.0 / 60;

// The order matters to the expected results: starts come before updates, so a component gets both
// in its first active frame, and destruction comes last, so a queued object is still reachable
// during the other passes.
void step(World& world, int frames = 1) {
  for (int i = 0; i < frames; ++i) {
    world.begin_frame(kStep);
    world.run_starts();
    world.run_updates();
    world.run_routines();
    world.run_destruction();
  }
}

// Writes each life cycle call into a list it does not own. The list must outlive the world,
// because destroying the object writes to it once more.
struct Recorder : Component {
  std::vector<std::string>* log;
  explicit Recorder(std::vector<std::string>* l) : log(l) {}
  void awake() override { log->push_back("awake"); }
  void start() override { log->push_back("start"); }
  void update() override { log->push_back("update"); }
  void on_destroy() override { log->push_back("destroy"); }
};

TEST(World, AwakeAtAttachStartBeforeFirstUpdate) {
  std::vector<std::string> log, later;  // outlive the world, whose end destroys the objects
  World world;
  ObjectRef o = world.create("a");
  world.get(o)->add_component<Recorder>(&log);
  EXPECT_EQ(log, std::vector<std::string>{"awake"});
  step(world, 2);
  EXPECT_EQ(log, (std::vector<std::string>{"awake", "start", "update", "update"}));

  // An inactive object's component waits to start until it is active.
  ObjectRef b = world.create("b");
  world.get(b)->set_active(false);
  world.get(b)->add_component<Recorder>(&later);
  step(world, 3);
  // Inactivity holds back start and update but not awake, which has already run while the
  // component was being added.
  EXPECT_EQ(later, std::vector<std::string>{"awake"});
  world.get(b)->set_active(true);
  step(world);
  EXPECT_EQ(later, (std::vector<std::string>{"awake", "start", "update"}));
}

TEST(World, DestroyTakesEffectAtTheEndOfTheFrameAndHandlesReadAsGone) {
  std::vector<std::string> log;
  World world;
  ObjectRef parent = world.create("parent");
  ObjectRef child = world.create("child", parent);
  world.get(child)->add_component<Recorder>(&log);
  engine::Ref<Recorder> ref(world.get(child)->get_component<Recorder>());
  step(world);

  // Queues the whole subtree: the child becomes pending without a call of its own.
  world.destroy(parent);
  ASSERT_NE(world.get(child), nullptr);  // still there until the frame ends
  EXPECT_TRUE(world.get(child)->destroy_pending());
  world.run_destruction();
  EXPECT_EQ(world.get(parent), nullptr);
  EXPECT_EQ(world.get(child), nullptr);
  EXPECT_FALSE(ref);
  // The handle checks on each access and throws a DataError once its component is gone.
  EXPECT_THROW(static_cast<void>(ref->log), base::DataError);  // never a reach through null
  EXPECT_EQ(log.back(), "destroy");

  // A reused slot gets a new generation: the old handle stays gone.
  ObjectRef fresh = world.create("fresh");
  EXPECT_NE(world.get(fresh), nullptr);
  EXPECT_EQ(world.get(parent), nullptr);
  EXPECT_EQ(world.get(child), nullptr);
}

TEST(World, AnObjectMovedOutOfAQueuedSubtreeStaysAndCanStillBeDestroyed) {
  World world;
  ObjectRef panel = world.create("主页");
  ObjectRef slot = world.create("格0", panel);
  ObjectRef label = world.create("飞行道具", slot);
  ObjectRef mark = world.create("图标", label);
  ObjectRef layer = world.create("上层");

  // The panel closes while its label is in flight; the label moves to the layer first.
  world.destroy(panel);
  // Moving out of the queued subtree lifts the pending mark from the label and from everything
  // below it, here the icon. The slot stays behind and is still queued.
  world.get(label)->set_parent(layer);
  EXPECT_FALSE(world.get(label)->destroy_pending());
  EXPECT_FALSE(world.get(mark)->destroy_pending());
  EXPECT_TRUE(world.get(slot)->destroy_pending());
  world.run_destruction();
  EXPECT_EQ(world.get(panel), nullptr);
  ASSERT_NE(world.get(label), nullptr);

  // Later the label's own destruction takes effect at the end of its frame.
  world.destroy(label);
  EXPECT_TRUE(world.get(mark)->destroy_pending());
  world.run_destruction();
  EXPECT_EQ(world.get(label), nullptr);
  EXPECT_EQ(world.get(mark), nullptr);

  // Destroyed itself and then moved: still goes. Moved under a queued parent: goes with it.
  ObjectRef a = world.create("a", layer), b = world.create("b", layer), c = world.create("c");
  // Traced through: a is queued by its own call and keeps that when moved under c. Destroying the
  // layer queues b only by inheritance, so moving b under c frees it. Then c itself moves under
  // the queued layer, which marks c and, through it, b again, and all of them go.
  world.destroy(a);
  world.get(a)->set_parent(c);
  world.destroy(layer);
  world.get(b)->set_parent(c);
  world.get(c)->set_parent(layer);
  EXPECT_TRUE(world.get(b)->destroy_pending());
  world.run_destruction();
  EXPECT_EQ(world.get(a), nullptr);
  EXPECT_EQ(world.get(b), nullptr);
  EXPECT_EQ(world.get(c), nullptr);

  // A child destroyed inside a queued subtree, then moved out of it, still goes.
  ObjectRef p = world.create("p"), q = world.create("q", p);
  world.destroy(p);
  // This call has to register even though q is already pending through p. The move then removes
  // only what was inherited, and q's own request remains.
  world.destroy(q);
  world.get(q)->set_parent({});
  EXPECT_TRUE(world.get(q)->destroy_pending());
  world.run_destruction();
  EXPECT_EQ(world.get(q), nullptr);
}

// Counts its updates and turns them on or off through set_wants_update. The flag is read in start,
// so it must be set before the first frame.
struct Quiet : Component {
  int updates = 0;
  bool quiet_from_start = true;
  void start() override { set_wants_update(!quiet_from_start); }
  void update() override { ++updates; }
  void wake() { set_wants_update(true); }
  void hush() { set_wants_update(false); }
};

TEST(World, TheUpdatePassVisitsOnlyComponentsThatWantUpdates) {
  World world;
  SceneObject& o = *world.get(world.create("o"));
  Quiet& quiet = *o.add_component<Quiet>();
  Quiet& busy = *o.add_component<Quiet>();
  busy.quiet_from_start = false;
  step(world, 3);
  EXPECT_EQ(quiet.updates, 0);
  EXPECT_EQ(busy.updates, 3);
  // Switching on and off again within one frame, and back on: listed once, updated once a frame.
  quiet.wake();
  // The net effect of the three calls is on, so two frames give 2 updates and not 4, while the
  // hushed component stays at 3.
  quiet.hush();
  quiet.wake();
  busy.hush();
  step(world, 2);
  EXPECT_EQ(quiet.updates, 2);
  EXPECT_EQ(busy.updates, 3);
  busy.wake();
  step(world);
  EXPECT_EQ(busy.updates, 4);
  // The list lets go of destroyed components; a new updater in a reused slot is updated once.
  world.destroy(o.ref());
  // After this frame the earlier references to the object and its components are dangling and must
  // not be used.
  step(world);
  SceneObject& again = *world.get(world.create("again"));
  Quiet& fresh = *again.add_component<Quiet>();
  fresh.quiet_from_start = false;
  step(world, 2);
  EXPECT_EQ(fresh.updates, 2);
}

// Counts once as soon as it starts, then once more after every 0.05 s of game time, for as long as
// its owner lives.
struct Ticker : Component {
  int* ticks;
  explicit Ticker(int* t) : ticks(t) {}
  engine::Routine run() {
    for (;;) {
      ++*ticks;
      co_await engine::wait_seconds(0.05);
    }
  }
  void start() override { start_routine(run()); }
};

TEST(World, RoutinesWaitGameTimeAndStopWithTheirOwner) {
  World world;
  int ticks = 0;
  ObjectRef o = world.create("ticker");
  world.get(o)->add_component<Ticker>(&ticks);
  step(world);  // start runs the first stretch at once
  EXPECT_EQ(ticks, 1);
  step(world, 2);  // 2/60 s < 0.05 s
  EXPECT_EQ(ticks, 1);
  step(world);  // 3/60 s = 0.05 s
  EXPECT_EQ(ticks, 2);
  EXPECT_EQ(world.routine_count(), 1u);
  world.destroy(o);
  // Ten frames are about 0.167 s, long enough for three more ticks if the routine had survived its
  // owner.
  step(world, 10);
  EXPECT_EQ(ticks, 2);
  EXPECT_EQ(world.routine_count(), 0u);
}

// Fails in two places: in every update, and once in a routine that gets past its first wait.
struct Thrower : Component {
  engine::Routine boom() {
    co_await engine::next_frame();
    throw std::runtime_error("bad row");
  }
  void start() override { start_routine(boom()); }
  void update() override { throw std::runtime_error("bad update"); }
};

TEST(World, ErrorsEscapingHandlersAreReportedAndTheFrameGoesOn) {
  World world;
  std::vector<std::string> errors;
  world.set_error_handler([&](std::exception_ptr e, const std::string& context) {
    try {
      std::rethrow_exception(e);
    } catch (const std::exception& ex) {
      errors.push_back(context + ": " + ex.what());
    }
  });
  int ticks = 0;
  world.get(world.create("bad"))->add_component<Thrower>();
  world.get(world.create("good"))->add_component<Ticker>(&ticks);
  // Update fails in frames 1 to 4. The routine is begun by start in frame 1 and resumes in the
  // routine pass of frame 2, after that frame's update, so its error is third in the list. The
  // good ticker counts in frames 1 and 4, undisturbed.
  step(world, 4);
  EXPECT_EQ(ticks, 2);
  ASSERT_EQ(errors.size(), 5u);  // four failed updates and one failed routine
  EXPECT_EQ(errors[0], "update of bad: bad update");
  EXPECT_EQ(errors[2], "routine of bad: bad row");
}

TEST(World, SignalResumesItsWaiterAtOnce) {
  World world;
  engine::Signal signal;
  int stage = 0;
  struct Waiter : Component {
    engine::Signal* s;
    int* stage;
    Waiter(engine::Signal* s_, int* st) : s(s_), stage(st) {}
    engine::Routine run() {
      *stage = 1;
      co_await engine::wait_for(*s);
      *stage = 2;
    }
    // Started from awake, so the routine has run up to its wait by the time add_component returns,
    // before any frame.
    void awake() override { start_routine(run()); }
  };
  ObjectRef o = world.create("w");
  world.get(o)->add_component<Waiter>(&signal, &stage);
  EXPECT_EQ(stage, 1);
  step(world, 3);
  EXPECT_EQ(stage, 1);
  // The waiter resumes inside this call, with no frame needed, and runs to its end, so no routine
  // is left.
  signal.fire();
  EXPECT_EQ(stage, 2);
  EXPECT_EQ(world.routine_count(), 0u);
}

TEST(World, ReparentingAndSiblingOrder) {
  World world;
  ObjectRef a = world.create("a");
  ObjectRef b = world.create("b");
  ObjectRef c = world.create("c", a);
  world.get(c)->set_parent(b);
  EXPECT_EQ(world.get(a)->child_count(), 0u);
  EXPECT_EQ(world.get(b)->child(0)->name(), "c");
  ObjectRef d = world.create("d", b);
  // d was created after c and so stood second; index 0 moves it to the front.
  world.get(d)->set_sibling_index(0);
  EXPECT_EQ(world.get(b)->child(0)->name(), "d");
  // c is a child of b, so this move would close a loop in the tree; it is refused with an
  // exception.
  EXPECT_THROW(world.get(b)->set_parent(c), std::logic_error);
  world.keep_across_scenes(a);
  // Takes effect at once, without a destruction pass. Only the object marked to be kept survives.
  world.clear_scene();
  EXPECT_NE(world.get(a), nullptr);
  EXPECT_EQ(world.get(b), nullptr);
  EXPECT_EQ(world.get(d), nullptr);
}

}  // namespace
