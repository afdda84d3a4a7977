// The offscreen presentation at 1080 × 1920, drawing every frame, with each frame's time from its
// start to the end of its drawing: what the game does in a frame, without the driver's or the
// bot's work between frames and without the real-time waits of a walk's `wait` steps. With
// report_slow, each frame over 16.7 ms is printed on stderr with the CLOCK_MONOTONIC time it
// began, to find it in a profile taken with that clock (perf record -k mono). Each frame's main-
// thread processor time is kept beside its wall time.
//
//   auto timed = std::make_unique<TimedPresentation>(false);
//   options.presentation = std::move(timed);  // keep the raw pointer to take() the frames
#pragma once

#include <time.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "engine/sdl/OffscreenPresentation.h"

class TimedPresentation final : public engine::Presentation {
 public:
  using Clock = std::chrono::steady_clock;

  explicit TimedPresentation(bool report_slow) : m_report_slow(report_slow) { m_inner.set_draw_every_frame(true); }
  double next_step(engine::Engine& e) override {
    m_begin = Clock::now();
    ::clock_gettime(CLOCK_MONOTONIC, &m_begin_mono);
    m_begin_cpu = thread_cpu_ms();
    return m_inner.next_step(e);
  }
  void poll_events(engine::Engine& e) override { m_inner.poll_events(e); }
  void render(engine::Engine& e) override {
    const Clock::time_point drawing = Clock::now();
    m_inner.render(e);
    m_frames.push_back(std::chrono::duration<double, std::milli>(Clock::now() - m_begin).count());
    m_before_drawing.push_back(std::chrono::duration<double, std::milli>(drawing - m_begin).count());
    m_cpu.push_back(thread_cpu_ms() - m_begin_cpu);
    if (m_report_slow && m_frames.back() > 16.7)
      std::fprintf(stderr, "slow %.2f ms at %ld.%09ld\n", m_frames.back(), static_cast<long>(m_begin_mono.tv_sec),
                   m_begin_mono.tv_nsec);
  }
  bool fixed_step() const override { return true; }
  base::Result<void> screenshot(engine::Engine& e, const std::filesystem::path& f) override {
    return m_inner.screenshot(e, f);
  }
  // The frames finished since the last call.
  std::vector<double> take() {
    std::vector<double> out;
    out.swap(m_frames);
    m_taken_cpu.clear();
    m_taken_cpu.swap(m_cpu);
    m_taken_before_drawing.clear();
    m_taken_before_drawing.swap(m_before_drawing);
    return out;
  }
  // The main thread's own processor time in each of the frames take() gave last: unlike the
  // wall time, not stretched by other programs on a busy machine (but without the waits for
  // pictures still being made on the workers).
  const std::vector<double>& cpu_of_taken() const { return m_taken_cpu; }
  // The time each of them spent before its drawing began: input, updates, loads completing
  // (with the pictures they hand over), a screen's set-up, layout.
  const std::vector<double>& before_drawing_of_taken() const { return m_taken_before_drawing; }

 private:
  static double thread_cpu_ms() {
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
  }
  engine::OffscreenPresentation m_inner;
  std::vector<double> m_frames;
  std::vector<double> m_cpu;
  std::vector<double> m_taken_cpu;
  std::vector<double> m_before_drawing;
  std::vector<double> m_taken_before_drawing;
  double m_begin_cpu = 0;
  Clock::time_point m_begin{};
  timespec m_begin_mono{};
  bool m_report_slow;
};
