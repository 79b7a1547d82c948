// Where the main thread's time goes: into scripts, into drawing, or into the framework's own work (the
// rest). The script host marks each entry into a script machine and the world marks its render phase; a
// mark inside another charges its time to itself alone, so the three never overlap. Time that scripts
// spend in the engine calls they make counts as script time.
//
// Off unless a measurement turns it on; off, a mark costs one test of a flag. Main thread only.
#pragma once

#include <array>
#include <chrono>
#include <cstddef>

namespace ormo::engine {

class FrameSplit {
 public:
  enum class Part : std::size_t { kFramework, kScripts, kDrawing };
  static constexpr std::size_t kParts = 3;

  // Charges the time from its making to its end to `part`.
  class Mark {
   public:
    explicit Mark(Part part) {
      if (on_) Enter(part);
    }
    ~Mark() {
      if (entered_) Leave(outer_);
    }
    Mark(const Mark&) = delete;
    Mark& operator=(const Mark&) = delete;

   private:
    void Enter(Part part);
    bool entered_ = false;
    Part outer_ = Part::kFramework;
  };

  // Starts measuring from now, with every total at zero.
  static void Start();
  static void Stop();
  // Seconds charged to `part` since Start, up to now.
  static double Seconds(Part part);

 private:
  using Clock = std::chrono::steady_clock;
  static void Leave(Part outer);
  static void Charge();

  static inline bool on_ = false;
  static inline Part current_ = Part::kFramework;
  static inline Clock::time_point since_{};
  static inline std::array<Clock::duration, kParts> totals_{};
};

}  // namespace ormo::engine
