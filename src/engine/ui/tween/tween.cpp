/*
 * Steps the running tweens in the world's animation phase and plays sequences by seeking their
 * parts. Both a frame step and a jump to the end go through Goto, which turns an absolute time
 * into a loop and a position, applies the eased value and then runs the callbacks. A sequence is
 * itself a tween: its Apply turns the eased share into a time and calls Goto on each part that is
 * due. Callbacks may kill or start tweens at nearly any point, so lists are copied before they are
 * walked and active_ is checked again after each call.
 */
#include "engine/ui/tween/tween.h"

#include <algorithm>
#include <cmath>

#include "engine/base/error.h"
#include "engine/base/global.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"

namespace ormo::engine {
namespace {

struct Tweens {
  // Shared ownership keeps a tween alive while it runs, even if the caller dropped its own
  // pointer.
  std::vector<std::shared_ptr<Tween>> running;
  bool installed = false;
};

Global<Tweens> tweens;

// Runs a callback of a tween under the guard: a failing callback is logged and the tween goes on.
void Call(const Callback<void()>& call) {
  if (call)
    Guard("tween", [&] {
      // The copy keeps the callable alive if the callback replaces or clears the field it was
      // called from.
      const Callback<void()> copy = call;
      copy();
    });
}

}  // namespace

// The phase handler is added with the first tween and stays, so later tweens only join the list.
void Tween::Run(std::shared_ptr<Tween> tween) {
  Tweens& state = *tweens;
  if (!state.installed) {
    state.installed = true;
    World::AddPhaseHandler(Phase::kAnimation, [] { Tween::StepAll(); });
  }
  state.running.push_back(std::move(tween));
}

void Tween::StepAll() {
  // A copy, because callbacks may add to the running list during the walk. A tween started in this
  // pass is first stepped in the next one.
  const std::vector<std::shared_ptr<Tween>> now = tweens->running;
  for (const std::shared_ptr<Tween>& tween : now) {
    // A tween killed by an earlier one in this pass is still in the copy.
    if (!tween->active_) continue;
    // A target was set but no longer exists, so the tween is killed before its getter or setter
    // could reach for it.
    if (tween->targeted() && !tween->target_) {
      tween->Kill();
      continue;
    }
    if (tween->playing_) tween->Step(tween->unscaled_ ? Time::unscaledDeltaTime() : Time::deltaTime());
  }
  // Works on the live list, after the walk. Nested tweens leave it because their sequence drives
  // them from then on; staying would step them twice.
  std::erase_if(tweens->running,
                [](const std::shared_ptr<Tween>& tween) { return !tween->active_ || tween->nested_; });
}

int Tween::PlayingCount() {
  int count = 0;
  for (const auto& tween : tweens->running) count += tween->IsPlaying();
  return count;
}

// A tween matches if its target is the given object or a component on it, so passing a scene
// object also ends tweens of its transform and graphics. A null target matches nothing and gives
// 0.
int Tween::KillTarget(Object* target, bool complete) {
  int killed = 0;
  const auto matches = [target](Object* of) {
    if (!target || !of) return false;
    if (of == target) return true;
    auto* component = dynamic_cast<Component*>(of);
    return component && &component->sceneObject() == target;
  };
  for (const auto& tween : std::vector<std::shared_ptr<Tween>>(tweens->running))
    if (tween->active_ && matches(tween->target_.get())) {
      tween->Kill(complete);
      ++killed;
    }
  return killed;
}

int Tween::KillAll(bool complete) {
  int killed = 0;
  for (const auto& tween : std::vector<std::shared_ptr<Tween>>(tweens->running))
    if (tween->active_) {
      tween->Kill(complete);
      ++killed;
    }
  tweens->running.clear();
  return killed;
}

// Settings.

std::shared_ptr<Tween> Tween::SetEase(Ease ease) {
  ease_ = ease;
  return shared_from_this();
}
std::shared_ptr<Tween> Tween::SetDelay(float seconds) {
  delay_ = std::max(seconds, 0.f);
  return shared_from_this();
}
std::shared_ptr<Tween> Tween::SetLoops(int loops, LoopType type) {
  // Any negative count becomes -1, which means endless, and 0 becomes 1. Goto relies on this when
  // it takes loops_ > 0 to mean a finite tween.
  loops_ = loops < 0 ? -1 : std::max(loops, 1);
  loop_type_ = type;
  return shared_from_this();
}
std::shared_ptr<Tween> Tween::SetUnscaled(bool ignore_time_scale) {
  unscaled_ = ignore_time_scale;
  return shared_from_this();
}
std::shared_ptr<Tween> Tween::SetRemoveWhenDone(bool kill) {
  auto_kill_ = kill;
  return shared_from_this();
}
std::shared_ptr<Tween> Tween::SetTarget(Object* target) {
  target_ = target;
  return shared_from_this();
}
std::shared_ptr<Tween> Tween::OnStart(Callback<void()> call) {
  on_start_ = std::move(call);
  return shared_from_this();
}
std::shared_ptr<Tween> Tween::OnUpdate(Callback<void()> call) {
  on_update_ = std::move(call);
  return shared_from_this();
}
std::shared_ptr<Tween> Tween::OnLoopDone(Callback<void()> call) {
  on_step_ = std::move(call);
  return shared_from_this();
}
std::shared_ptr<Tween> Tween::OnComplete(Callback<void()> call) {
  on_complete_ = std::move(call);
  return shared_from_this();
}
std::shared_ptr<Tween> Tween::OnRemoved(Callback<void()> call) {
  on_removed_ = std::move(call);
  return shared_from_this();
}

// The delay counts once and not per loop: a delay of 0.5, a duration of 2 and 3 loops give 6.5. An
// endless tween counts as one loop.
float Tween::fullDuration() const { return delay_ + duration_ * float(loops_ < 0 ? 1 : loops_); }

// Playing.

bool Tween::Step(float delta) {
  if (!active_) return false;
  return Goto(elapsed_ + std::max(delta, 0.f));
}

// Seeks to an absolute time, delay included, and returns whether the tween is still active. The
// order is fixed: start callback, value, loop callbacks, update callback, completion. Each
// callback may kill the tween, so active_ is checked before going on.
bool Tween::Goto(float time) {
  if (!active_) return false;
  const std::shared_ptr<Tween> keep = shared_from_this();  // a callback may drop the last reference
  elapsed_ = std::max(time, 0.f);
  // Nothing is applied during the first wait. Once started, going back into the delay applies the
  // value at played time 0.
  if (elapsed_ < delay_ && !started_) return true;
  if (!started_) {
    started_ = true;
    Begin();
    Call(on_start_);
    if (!active_) return false;
  }
  const float played = std::max(elapsed_ - delay_, 0.f);
  const bool finite = loops_ > 0;
  const float total = duration_ * float(finite ? loops_ : 1);
  int loop = 0;
  // Stays 1 when the duration is 0, which would otherwise divide by zero; a finite tween of no
  // length is done as soon as its delay is over.
  float t = 1;
  bool done = false;
  // With a duration of 2 and 3 loops, a played time of 5 gives loop 2 and t = 0.5. At 6 the
  // division would give loop 3, one too many, so the end is held at loop 2 with t = 1.
  if (finite && played >= total) {
    loop = loops_ - 1;
    done = true;
  } else if (duration_ > 0) {
    loop = int(std::floor(played / duration_));
    t = (played - float(loop) * duration_) / duration_;
  }
  // Odd loops run backwards, so a tween of two loops ends at its starting value.
  if (loop_type_ == LoopType::BackAndForth && loop % 2 == 1) t = 1 - t;
  const int passed = done ? loops_ : loop;
  Apply(Evaluate(ease_, t), loop_type_ == LoopType::Incremental ? loop : 0);
  if (!active_) return false;
  // One long step may cross several loops: the value is applied once, but the loop callback runs
  // for each loop passed.
  while (completed_loops_ < passed) {
    ++completed_loops_;
    Call(on_step_);
    if (!active_) return false;
  }
  Call(on_update_);
  if (!active_) return false;
  if (done && !complete_) Finish();
  return active_;
}

void Tween::Finish() {
  complete_ = true;
  playing_ = false;
  // Taken out before it is called, so that a completion which starts a new tween keeps it.
  Callback<void()> done = std::move(on_complete_);
  on_complete_ = nullptr;
  Call(done);
  // A nested tween stays active after finishing, since its sequence may play it again.
  if (auto_kill_ && !nested_) Kill();
}

void Tween::Kill(bool complete) {
  if (!active_) return;
  if (complete && !complete_) Complete();
  // Complete may already have killed the tween through auto_kill_ or a callback; without this
  // second check the removal would run twice.
  if (!active_) return;
  // Cleared before the callback runs, so a Kill from inside it returns at once.
  active_ = false;
  playing_ = false;
  Callback<void()> killed = std::move(on_removed_);
  on_removed_ = nullptr;
  Call(killed);
}

void Tween::Complete() {
  if (!active_ || complete_) return;
  const bool kill = auto_kill_;
  // Held off during the jump so that Finish does not kill the tween midway; the setting is put
  // back below and applied once.
  auto_kill_ = false;
  // The small extra time keeps rounding from leaving the played time just short of the total.
  Goto(loops_ < 0 ? fullDuration() : fullDuration() + 1e-3f);
  // Goto never counts an endless tween as done, so it is finished here.
  if (!complete_ && active_) Finish();
  auto_kill_ = kill;
  if (auto_kill_ && !nested_) Kill();
}

// Plays again from the start, delay included, with Begin and the start callback run anew. A killed
// tween cannot be restarted.
void Tween::Restart() {
  if (!active_) return;
  started_ = complete_ = false;
  completed_loops_ = 0;
  elapsed_ = 0;
  playing_ = true;
}

// Sequences.

std::shared_ptr<Sequence> Sequence::Add(std::shared_ptr<Tween> tween, float start) {
  auto self = std::static_pointer_cast<Sequence>(shared_from_this());
  // A null tween is ignored, and so is the sequence itself, which would own itself and recurse in
  // Apply.
  if (!tween || tween.get() == this) return self;
  tween->nested_ = true;  // the running list lets it go at its next step
  tween->playing_ = false;
  if (tween->loops_ < 0) tween->loops_ = 1;  // a sequence has an end
  items_.push_back({std::move(tween), start});
  // Grows only when the part ends later than the others: a part of 3 seconds at 1 turns a duration
  // of 2 into 4.
  duration_ = std::max(duration_, start + items_.back().tween->fullDuration());
  return self;
}

std::shared_ptr<Sequence> Sequence::Append(std::shared_ptr<Tween> tween) {
  // Remembered for Join. Appending A (1 second) and B (2 seconds) and then joining C (3 seconds)
  // starts both B and C at 1 and ends the sequence at 4.
  last_start_ = duration_;
  return Add(std::move(tween), duration_);
}

std::shared_ptr<Sequence> Sequence::Join(std::shared_ptr<Tween> tween) {
  return Add(std::move(tween), last_start_);
}

std::shared_ptr<Sequence> Sequence::Insert(float time, std::shared_ptr<Tween> tween) {
  return Add(std::move(tween), std::max(time, 0.f));
}

std::shared_ptr<Sequence> Sequence::Prepend(std::shared_ptr<Tween> tween) {
  const float shift = tween ? tween->fullDuration() : 0;
  // Makes room at the front: with a new part of 1 second, parts at 0 and 2 move to 1 and 3. The
  // duration grows by the same amount, so Add has nothing to extend.
  for (Item& item : items_) item.start += shift;
  duration_ += shift;
  last_start_ = 0;
  return Add(std::move(tween), 0);
}

namespace {

// A moment of a sequence: its callback runs when the sequence passes it.
class CallbackTween final : public Tween {
 public:
  // With no length, it is done at the first Goto that reaches it. Sequence::Apply then skips it as
  // complete until a new loop or a step back resets it, so the callback runs once per pass.
  explicit CallbackTween(Callback<void()> call) : Tween(0), call_(std::move(call)) {}

 protected:
  void Apply(float, int) override { Call(call_); }

 private:
  Callback<void()> call_;
};

// Changes no value; its length alone pushes back what is appended after it.
class IntervalTween final : public Tween {
 public:
  explicit IntervalTween(float seconds) : Tween(seconds) {}

 protected:
  void Apply(float, int) override {}
};

}  // namespace

std::shared_ptr<Sequence> Sequence::AppendWait(float seconds) {
  return Append(std::shared_ptr<Tween>(new IntervalTween(seconds)));
}

std::shared_ptr<Sequence> Sequence::AppendCallback(Callback<void()> call) {
  // Calls Add and not Append, so last_start_ stays and a later Join still lines up with the tween
  // before the callback.
  return Add(std::shared_ptr<Tween>(new CallbackTween(std::move(call))), duration_);
}

std::shared_ptr<Sequence> Sequence::InsertCallback(float time, Callback<void()> call) {
  // A time beyond the present end lengthens the sequence up to that moment.
  return Add(std::shared_ptr<Tween>(new CallbackTween(std::move(call))), std::max(time, 0.f));
}

// Parts are sought by absolute time, so an ease on the sequence bends the timing of all its parts.
// They are visited in the order they were added, not by start time.
void Sequence::Apply(float eased, int loop) {
  const float time = eased * duration_;
  // Goto passes a loop number only for incremental loops and 0 otherwise, so other repeats are
  // noticed by the time falling back.
  if (loop != applied_loop_ || time < applied_time_) {
    // A new loop, or going back: the parts play again from where they are now.
    for (Item& item : items_)
      if (time < item.start + item.tween->fullDuration() || loop != applied_loop_) {
        item.tween->started_ = item.tween->complete_ = false;
        item.tween->completed_loops_ = 0;
        // Parts that finished or were killed in the earlier pass are made active again, as Goto
        // refuses inactive ones.
        item.tween->active_ = true;
      }
  }
  applied_loop_ = loop;
  applied_time_ = time;
  for (Item& item : items_) {
    Tween& part = *item.tween;
    // A part that one long step jumped over is not complete yet, so it is still taken to its end.
    if (time < item.start || (part.complete_ && time >= item.start + part.fullDuration())) continue;
    // Held just past the part's end, enough to count as done despite rounding: for a part of 2
    // seconds at 1, a sequence time of 5 seeks to 2.0001 and not to 4.
    part.Goto(std::min(time - item.start, part.fullDuration() + 1e-4f));
  }
}

// Makers.

std::shared_ptr<Tween> Tween::ToFloat(Callback<float()> getter, Callback<void(float)> setter, float end,
                                      float duration) {
  return To<float>(std::move(getter), std::move(setter), end, duration);
}

std::shared_ptr<Sequence> Tween::MakeSequence() {
  auto sequence = std::make_shared<Sequence>();
  // Put on the running list while still empty, so the parts should be added before the next
  // animation phase.
  Run(sequence);
  return sequence;
}

namespace {

// Shared by the makers below. The callbacks hold a handle to the object, not a raw pointer, and a
// null target throws before a tween is made.
template <class T, class O, class Get, class Set>
std::shared_ptr<Tween> Targeted(O* target, Get get, Set set, T end, float duration) {
  if (!target) throw Error("the tween's target is null");
  Handle<O> handle(target);
  auto tween = Tween::To<T>(Callback<T()>::Owned(target, [handle, get] { return get(*handle); }),
                            Callback<void(T)>::Owned(target, [handle, set](T value) { set(*handle, value); }),
                            end, duration);
  // Lets StepAll end the tween when the object goes, and lets KillTarget find it.
  tween->SetTarget(target);
  return tween;
}

}  // namespace

std::shared_ptr<Tween> Tween::Move(Transform* transform, Vector3 end, float duration) {
  return Targeted<Vector3>(
      transform, [](Transform& t) { return t.position(); }, [](Transform& t, Vector3 v) { t.SetPosition(v); },
      end, duration);
}

std::shared_ptr<Tween> Tween::MoveLocal(Transform* transform, Vector3 end, float duration) {
  return Targeted<Vector3>(
      transform, [](Transform& t) { return t.localPosition(); },
      [](Transform& t, Vector3 v) { t.SetLocalPosition(v); }, end, duration);
}

std::shared_ptr<Tween> Tween::Scale(Transform* transform, Vector3 end, float duration) {
  return Targeted<Vector3>(
      transform, [](Transform& t) { return t.localScale(); },
      [](Transform& t, Vector3 v) { t.SetLocalScale(v); }, end, duration);
}

std::shared_ptr<Tween> Tween::ScaleUniform(Transform* transform, float end, float duration) {
  return Scale(transform, Vector3(end), duration);
}

std::shared_ptr<Tween> Tween::Rotate(Transform* transform, Vector3 euler, float duration) {
  // Blends the angles the short way round from where they are.
  return Targeted<Vector3>(
      transform, [](Transform& t) { return t.eulerAngles(); },
      [](Transform& t, Vector3 v) { t.SetEulerAngles(v); }, euler, duration);
}

std::shared_ptr<Tween> Tween::RotateLocal(Transform* transform, Vector3 euler, float duration) {
  return Targeted<Vector3>(
      transform, [](Transform& t) { return t.localEulerAngles(); },
      [](Transform& t, Vector3 v) { t.SetLocalEulerAngles(v); }, euler, duration);
}

std::shared_ptr<Tween> Tween::Tint(Graphic* graphic, Color end, float duration) {
  return Targeted<Color>(
      graphic, [](Graphic& g) { return g.color(); }, [](Graphic& g, Color c) { g.SetColor(c); }, end,
      duration);
}

// Reads the colour afresh at each step and replaces only its alpha, so red, green and blue may
// change meanwhile. Tint writes the whole colour, alpha included, so the two compete on one
// graphic.
std::shared_ptr<Tween> Tween::Fade(Graphic* graphic, float alpha, float duration) {
  return Targeted<float>(
      graphic, [](Graphic& g) { return g.color().a; },
      [](Graphic& g, float a) { g.SetColor(g.color().WithAlpha(a)); }, alpha, duration);
}

std::shared_ptr<Tween> Tween::FadeGroup(CanvasGroup* group, float alpha, float duration) {
  return Targeted<float>(
      group, [](CanvasGroup& g) { return g.alpha(); }, [](CanvasGroup& g, float a) { g.SetAlpha(a); }, alpha,
      duration);
}

std::shared_ptr<Tween> Tween::MoveAnchored(RectTransform* rect, Vector2 end, float duration) {
  return Targeted<Vector2>(
      rect, [](RectTransform& r) { return r.anchoredPosition(); },
      [](RectTransform& r, Vector2 v) { r.SetAnchoredPosition(v); }, end, duration);
}

std::shared_ptr<Tween> Tween::Resize(RectTransform* rect, Vector2 end, float duration) {
  return Targeted<Vector2>(
      rect, [](RectTransform& r) { return r.sizeDelta(); },
      [](RectTransform& r, Vector2 v) { r.SetSizeDelta(v); }, end, duration);
}

std::shared_ptr<Tween> Tween::Fill(UIImage* image, float end, float duration) {
  return Targeted<float>(
      image, [](UIImage& i) { return i.fillAmount(); }, [](UIImage& i, float v) { i.SetFillAmount(v); }, end,
      duration);
}

}  // namespace ormo::engine
