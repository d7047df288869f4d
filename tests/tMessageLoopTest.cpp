/*
 * Drives tMessageLoop on a virtual clock and checks the order in which it hands messages to a
 * window handler. One fixture is both the handler and the machine the loop asks for input and
 * close delivery. It logs every handler call with the clock's time, and each case can set a
 * reaction that posts, invalidates, sets or kills timers, or destroys the loop in the middle of a
 * message. Each table case gets a fresh fixture, runs its drive function and compares the log line
 * by line. The second test checks that a handler may reset the loop while the loop is calling it.
 */
#include "platform/tMessageLoop.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/headless/tVirtualClock.h"
#include "platform/tWindow.h"

namespace {

using tLines = std::vector<std::string>;
using tStep = tMessageLoop::tStep;

// A machine whose input is a queue of keys, and a handler that writes down each message with the
// virtual time it came at ("25 timer 1") and then does what the case makes it do.
class tLoopFixture : public tWindowHandler, public tMessageLoop::tMachine {
 public:
  using tReaction = std::function<void(tLoopFixture&, const std::string&)>;

  // Time moves only when a case calls Advance, so every logged time is exact.
  tVirtualClock m_Clock;
  // Declared after m_Clock because members are built in declaration order and the loop takes the
  // clock; the fixture passes itself for both roles. It is a unique_ptr so that a reaction can
  // destroy the loop mid-call.
  std::unique_ptr<tMessageLoop> m_pLoop = std::make_unique<tMessageLoop>(*this, *this, m_Clock);
  // Keys handed out by DeliverInput, front first, one per call.
  std::deque<uint32_t> m_Keys;
  // Optional; it runs after each note with the same text, so it can react to a message as that
  // message is logged.
  tReaction m_React;
  tLines m_Log;

  tMessageLoop& Loop() { return *m_pLoop; }
  void Advance(uint64_t ms) { m_Clock.Advance(ms); }
  // What a machine's loop does with nothing else to do: the next message until none waits.
  void DeliverAll() {
    // m_Pl is not used here: m_pLoop is checked on every round because a reaction may have reset
    // it, and the loop ends once DeliverNext reports kNothing.
    while (m_pLoop && Loop().DeliverNext() != tStep::kNothing) {
    }
  }

  void OnPaint() override { Note("paint"); }
  void OnClose() override { Note("close"); }
  void OnKeyDown(uint32_t key) override { Note("key " + std::to_string(key)); }
  void OnLButtonDown(tPoint) override { Note("down"); }
  void OnLButtonUp(tPoint) override { Note("up"); }
  void OnMouseMove(tPoint) override { Note("move"); }
  void OnMouseWheel(int32_t, tPoint) override { Note("wheel"); }
  void OnTimer(uint32_t id) override { Note("timer " + std::to_string(id)); }
  void OnVideoNotify(uint32_t id) override { Note("video " + std::to_string(id)); }

  // Delivers one key per call and reports kMessage, or kNothing once the queue is empty.
  tStep DeliverInput() override {
    if (m_Keys.empty()) {
      return tStep::kNothing;
    }
    uint32_t key = m_Keys.front();
    m_Keys.pop_front();
    OnKeyDown(key);
    return tStep::kMessage;
  }
  // Logs "told close" before forwarding, so the log shows that a posted close went through the
  // machine.
  void DeliverClose(tWindowHandler& handler) override {
    Note("told close");
    handler.OnClose();
  }

 private:
  // The time is read before the reaction runs, so a reaction that advances the clock leaves this
  // line's time as it was.
  void Note(const std::string& what) {
    m_Log.push_back(std::to_string(m_Clock.NowMs()) + " " + what);
    if (m_React) {
      m_React(*this, what);
    }
  }
};

struct tLoopCase {
  const char* m_Name;
  // Sets the loop up and drives it; the fixture's reaction may be set here too.
  std::function<void(tLoopFixture&)> m_Drive;
  tLines m_Expected;
};

const tLoopCase kCases[] = {
    {"posted messages in their order, then input, then the paint, then the timer",
     [](tLoopFixture& f) {
       // Everything falls due at 10: posted messages come in the order they were posted, then both
       // keys, then the paint, then the timer.
       f.m_Keys = {65, 66};
       f.Loop().SetTimer(7, 10);
       f.Loop().Invalidate();
       f.Loop().PostVideoNotify(5);
       f.Loop().PostClose();
       f.Advance(10);
       f.DeliverAll();
     },
     {"10 video 5", "10 told close", "10 close", "10 key 65", "10 key 66", "10 paint",
      "10 timer 7"}},
    {"a message posted while input is handled comes before the input that waits",
     [](tLoopFixture& f) {
       f.m_Keys = {65, 66};
       // The video posted while key 65 is handled comes before key 66, which was already waiting.
       f.m_React = [](tLoopFixture& f, const std::string& what) {
         if (what == "key 65") {
           f.Loop().PostVideoNotify(6);
         }
       };
       f.DeliverAll();
     },
     {"0 key 65", "0 video 6", "0 key 66"}},
    {"the paint waits until nothing else does, and comes once for many invalidations",
     [](tLoopFixture& f) {
       f.Loop().SetTimer(1, 20);
       f.Loop().SetTimer(2, 20);
       f.m_React = [](tLoopFixture& f, const std::string& what) {
         if (what == "timer 1") {
           f.Loop().Invalidate();
           f.Loop().PostVideoNotify(3);
           f.Loop().Invalidate();
         }
       };
       f.Advance(20);
       f.DeliverAll();
     },
     {"20 timer 1", "20 video 3", "20 paint", "20 timer 2"}},
    {"ticks missed are merged into one; the next is a whole period after it",
     [](tLoopFixture& f) {
       // The period of 25 starts at 0; after 1000 ms there is one tick, not forty, and the next is
       // due at 1025, so nothing comes at 1024.
       f.Loop().SetTimer(1, 25);
       f.Advance(1000);
       f.DeliverAll();
       f.Advance(24);
       f.DeliverAll();
       f.Advance(1);
       f.DeliverAll();
     },
     {"1000 timer 1", "1025 timer 1"}},
    {"a late tick sets the next a period after it, not on the timer's old phase",
     [](tLoopFixture& f) {
       f.Loop().SetTimer(1, 25);
       // The clock reads 25, 74, 75 and 99: a tick at 25, a late one at 74, and the next at 99, a
       // period after 74 rather than at 100.
       for (uint64_t step : {25, 49, 1, 24}) {
         f.Advance(step);
         f.DeliverAll();
       }
     },
     {"25 timer 1", "74 timer 1", "99 timer 1"}},
    {"ticks due together come in the order they fell due, then by id",
     [](tLoopFixture& f) {
       // Timer 5 is due at 40, timer 9 at 35, and timer 2, set at 5, at 35; 9 and 2 fell due
       // together, so id order puts 2 first, and 5 fell due last.
       f.Loop().SetTimer(5, 40);
       f.Loop().SetTimer(9, 35);
       f.Advance(5);
       f.Loop().SetTimer(2, 30);
       f.Advance(35);
       f.DeliverAll();
     },
     {"40 timer 2", "40 timer 9", "40 timer 5"}},
    {"a timer killed while its tick waits ticks no more; one set again starts anew",
     [](tLoopFixture& f) {
       f.Loop().SetTimer(1, 10);
       f.Loop().SetTimer(2, 10);
       f.Loop().SetTimer(3, 10);
       // once keeps the reaction from repeating on the tick at 39. Killing 2 drops its waiting
       // tick, and setting 3 again at 10 with period 30 drops its waiting tick and makes it due at
       // 40.
       f.m_React = [once = true](tLoopFixture& f, const std::string& what) mutable {
         if (what == "timer 1" && once) {
           once = false;
           f.Loop().KillTimer(2);
           f.Loop().SetTimer(3, 30);
         }
       };
       f.Advance(10);
       f.DeliverAll();
       f.Advance(29);
       f.DeliverAll();
       f.Advance(1);
       f.DeliverAll();
     },
     {"10 timer 1", "39 timer 1", "40 timer 3"}},
    {"a period shorter than the shortest is the shortest",
     [](tLoopFixture& f) {
       f.Loop().SetTimer(4, 0);
       // Nothing comes one millisecond short of kMinTimerPeriodMs; the tick comes when it is
       // reached.
       f.Advance(tMessageLoop::kMinTimerPeriodMs - 1);
       f.DeliverAll();
       f.Advance(1);
       f.DeliverAll();
     },
     {"10 timer 4"}},
    {"a stopped loop drops what waited and takes nothing more",
     [](tLoopFixture& f) {
       f.Loop().PostClose();
       f.Loop().PostVideoNotify(1);
       f.Loop().SetTimer(1, 10);
       // Close is delivered first and its reaction stops the loop, so the waiting video 1, key 65
       // and timer 1, and everything posted after, never arrive.
       f.m_React = [](tLoopFixture& f, const std::string& what) {
         if (what == "close") {
           f.Loop().Stop();
           f.Loop().PostVideoNotify(2);
           f.Loop().Invalidate();
           f.Loop().SetTimer(2, 10);
         }
       };
       f.m_Keys = {65};
       f.Advance(10);
       f.DeliverAll();
       EXPECT_FALSE(f.Loop().UpdateWindow());
       EXPECT_FALSE(f.Loop().DeliverWaiting());
       // With the loop stopped no timer counts, so the cap asked for comes back.
       EXPECT_EQ(f.Loop().MsToNextTimer(1000), 1000u);
     },
     {"10 told close", "10 close"}},
    {"an update paints at once, only what is invalid",
     [](tLoopFixture& f) {
       EXPECT_FALSE(f.Loop().UpdateWindow());
       f.Loop().Invalidate();
       // UpdateWindow paints inside the call and reports whether it did, so DeliverAll then finds
       // nothing to paint.
       EXPECT_TRUE(f.Loop().UpdateWindow());
       EXPECT_FALSE(f.Loop().UpdateWindow());
       f.DeliverAll();
     },
     {"0 paint"}},
    {"what waits is delivered without the input, which stays waiting",
     [](tLoopFixture& f) {
       f.m_Keys = {65};
       f.Loop().SetTimer(1, 10);
       f.Loop().PostVideoNotify(1);
       f.Loop().Invalidate();
       f.Advance(10);
       // Posted messages, the paint and due timers go out, but no input is asked for; a second
       // call finds nothing.
       EXPECT_TRUE(f.Loop().DeliverWaiting());
       EXPECT_FALSE(f.Loop().DeliverWaiting());
       EXPECT_EQ(f.m_Keys.size(), 1u);
     },
     {"10 video 1", "10 paint", "10 timer 1"}},
    {"a handler slower than its period gets one tick from what waits, not one for ever",
     [](tLoopFixture& f) {
       f.Loop().SetTimer(1, 10);
       f.m_React = [](tLoopFixture& f, const std::string& what) {
         if (what == "timer 1") {
           // The handler takes 50 ms; DeliverWaiting still returns after one tick, and the timer
           // is left due at once.
           f.Advance(50);
         }
       };
       f.Advance(10);
       EXPECT_TRUE(f.Loop().DeliverWaiting());
       EXPECT_EQ(f.Loop().MsToNextTimer(1000), 0u);
     },
     {"10 timer 1"}},
    {"the wait lasts until the next tick is due, and no longer than asked",
     [](tLoopFixture& f) {
       // With no timer the cap comes back; at 15, timer 2 due at 40 is nearest, so 25 is left.
       EXPECT_EQ(f.Loop().MsToNextTimer(1000), 1000u);
       f.Loop().SetTimer(1, 100);
       f.Loop().SetTimer(2, 40);
       f.Advance(15);
       EXPECT_EQ(f.Loop().MsToNextTimer(1000), 25u);
       EXPECT_EQ(f.Loop().MsToNextTimer(10), 10u);
       f.Advance(100);
       EXPECT_EQ(f.Loop().MsToNextTimer(1000), 0u);
     },
     {}},
};

TEST(MessageLoopTest, DeliversInTheOrderOfAWindowsLoop) {
  for (const tLoopCase& row : kCases) {
    SCOPED_TRACE(row.m_Name);
    tLoopFixture fixture;
    row.m_Drive(fixture);
    EXPECT_EQ(fixture.m_Log, row.m_Expected);
  }
}

// A handler may delete the window, and the loop with it, while it handles a message: the loop
// touches nothing of its own afterwards and its life tells the machine.
TEST(MessageLoopTest, AHandlerMayDeleteTheLoop) {
  struct tDeleteCase {
    const char* m_Name;
    std::function<void(tMessageLoop&)> m_Prepare;
    const char* m_On;
    std::function<void(tMessageLoop&)> m_Deliver;
  };
  const tDeleteCase kDeleteCases[] = {
      {"posted", [](tMessageLoop& loop) { loop.PostVideoNotify(1); }, "video 1",
       [](tMessageLoop& loop) { EXPECT_EQ(loop.DeliverNext(), tStep::kMessage); }},
      {"paint", [](tMessageLoop& loop) { loop.Invalidate(); }, "paint",
       [](tMessageLoop& loop) { EXPECT_TRUE(loop.UpdateWindow()); }},
      {"timer while waiting things go",
       [](tMessageLoop& loop) {
         loop.SetTimer(1, 10);
         loop.SetTimer(2, 10);
       },
       "timer 1", [](tMessageLoop& loop) { EXPECT_TRUE(loop.DeliverWaiting()); }},
  };
  for (const tDeleteCase& row : kDeleteCases) {
    SCOPED_TRACE(row.m_Name);
    tLoopFixture fixture;
    row.m_Prepare(fixture.Loop());
    fixture.Advance(10);
    // Taken before delivery because the loop is gone afterwards; it expires with the loop.
    std::weak_ptr<void> life = fixture.Loop().Life();
    const std::string on = row.m_On;
    fixture.m_React = [on](tLoopFixture& f, const std::string& what) {
      if (what == on) {
        // Destroys the loop during its own call to the handler.
        f.m_pLoop.reset();
      }
    };
    row.m_Deliver(fixture.Loop());
    EXPECT_TRUE(life.expired());
    // Only the one message is logged; in the timer case, timer 2 never ticks once the loop is
    // gone.
    EXPECT_EQ(fixture.m_Log, tLines{"10 " + on});
  }
}

}  // namespace
