// Tweens: values moved over time from where they are to where they should be, with an easing curve, a
// delay, loops (restarting, back and forth, or adding up) and callbacks; and sequences, tweens laid out on a
// timeline of their own (appended one after another, joined to run together, inserted at a time, with
// pauses and callbacks between).
//
// A tween starts playing when it is made and is stepped by the frame (after routines, before late update),
// on game time or real time; a tween starts from its value as it is when its delay ends. A finished tween
// is killed unless told otherwise; one whose target (the object it moves) is destroyed is killed too.
// Tweens are shared: C++ and scripts hold them by shared pointer, and the running list holds each one
// that plays. Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "engine/base/callback.h"
#include "engine/describe/class_info.h"
#include "engine/math/color.h"
#include "engine/object/handle.h"
#include "engine/ui/tween/ease.h"

namespace ormo::engine {

class CanvasGroup;
class Graphic;
class RectTransform;
class Sequence;
class Transform;
class UIImage;

class Tween : public std::enable_shared_from_this<Tween> {
 public:
  enum class LoopType { Restart = 0, BackAndForth = 1, Incremental = 2 };

  virtual ~Tween() = default;
  Tween(const Tween&) = delete;
  Tween& operator=(const Tween&) = delete;

  std::shared_ptr<Tween> SetEase(Ease ease);
  std::shared_ptr<Tween> SetDelay(float seconds);
  // -1 loops for ever.
  std::shared_ptr<Tween> SetLoops(int loops, LoopType type = LoopType::Restart);
  std::shared_ptr<Tween> SetUnscaled(bool ignore_time_scale);
  std::shared_ptr<Tween> SetRemoveWhenDone(bool kill);
  std::shared_ptr<Tween> SetTarget(Object* target);
  std::shared_ptr<Tween> OnStart(Callback<void()> call);
  std::shared_ptr<Tween> OnUpdate(Callback<void()> call);
  std::shared_ptr<Tween> OnLoopDone(Callback<void()> call);
  std::shared_ptr<Tween> OnComplete(Callback<void()> call);
  std::shared_ptr<Tween> OnRemoved(Callback<void()> call);

  void Play() { playing_ = active_; }
  void Pause() { playing_ = false; }
  // Stops it for good; with `complete` it jumps to its end first (and calls its completion).
  void Kill(bool complete = false);
  void Complete();
  void Restart();

  bool IsActive() const { return active_; }
  bool IsPlaying() const { return active_ && playing_; }
  bool IsComplete() const { return complete_; }
  Object* target() const { return target_.get(); }
  bool targeted() const { return !target_.id().empty(); }
  float duration() const { return duration_; }
  // With its loops (and its delay); infinite loops count as one.
  float fullDuration() const;
  float elapsed() const { return elapsed_; }
  int completedLoops() const { return completed_loops_; }

  // Places the tween at `time` from its beginning (its delay included), applying its value and firing the
  // callbacks it passes. Answers whether it is still active.
  bool Goto(float time);
  // Moves it on by `delta` seconds.
  bool Step(float delta);

  static void Describe(auto& type) {
    type.Named("Tween");
    type.Method("SetEase", &Tween::SetEase);
    type.Method("SetDelay", &Tween::SetDelay);
    type.Method("SetLoops", &Tween::SetLoops, Defaults(LoopType::Restart));
    type.Method("SetUnscaled", &Tween::SetUnscaled);
    type.Method("SetRemoveWhenDone", &Tween::SetRemoveWhenDone);
    type.Method("SetTarget", &Tween::SetTarget);
    type.Method("OnStart", &Tween::OnStart);
    type.Method("OnUpdate", &Tween::OnUpdate);
    type.Method("OnLoopDone", &Tween::OnLoopDone);
    type.Method("OnComplete", &Tween::OnComplete);
    type.Method("OnRemoved", &Tween::OnRemoved);
    type.Method("Play", &Tween::Play);
    type.Method("Pause", &Tween::Pause);
    type.Method("Kill", &Tween::Kill, Defaults(false));
    type.Method("Complete", &Tween::Complete);
    type.Method("Restart", &Tween::Restart);
    type.Method("IsActive", &Tween::IsActive);
    type.Method("IsPlaying", &Tween::IsPlaying);
    type.Method("IsComplete", &Tween::IsComplete);
    type.Method("Duration", &Tween::fullDuration);
    type.Method("Elapsed", &Tween::elapsed);
    type.Method("CompletedLoops", &Tween::completedLoops);
    type.Static("To", &Tween::ToFloat);
    type.Static("Sequence", &Tween::MakeSequence);
    type.Static("Move", &Tween::Move);
    type.Static("MoveLocal", &Tween::MoveLocal);
    type.Static("Scale", &Tween::Scale);
    type.Static("Scale", &Tween::ScaleUniform);
    type.Static("Rotate", &Tween::Rotate);
    type.Static("RotateLocal", &Tween::RotateLocal);
    type.Static("Tint", &Tween::Tint);
    type.Static("Fade", &Tween::Fade);
    type.Static("Fade", &Tween::FadeGroup);
    type.Static("MoveAnchored", &Tween::MoveAnchored);
    type.Static("Resize", &Tween::Resize);
    type.Static("Fill", &Tween::Fill);
    type.Static("Kill", &Tween::KillTarget, Defaults(false));
    type.Static("KillAll", &Tween::KillAll, Defaults(false));
    type.StaticProperty("playingCount", &Tween::PlayingCount);
    type.Enum("LoopType", {{"Restart", LoopType::Restart},
                           {"BackAndForth", LoopType::BackAndForth},
                           {"Incremental", LoopType::Incremental}});
    type.Enum("Ease", {{"Unset", Ease::Unset},
                       {"Linear", Ease::Linear},
                       {"InSine", Ease::InSine},
                       {"OutSine", Ease::OutSine},
                       {"InOutSine", Ease::InOutSine},
                       {"InQuad", Ease::InQuad},
                       {"OutQuad", Ease::OutQuad},
                       {"InOutQuad", Ease::InOutQuad},
                       {"InCubic", Ease::InCubic},
                       {"OutCubic", Ease::OutCubic},
                       {"InOutCubic", Ease::InOutCubic},
                       {"InQuart", Ease::InQuart},
                       {"OutQuart", Ease::OutQuart},
                       {"InOutQuart", Ease::InOutQuart},
                       {"InExpo", Ease::InExpo},
                       {"OutExpo", Ease::OutExpo},
                       {"InOutExpo", Ease::InOutExpo},
                       {"InBack", Ease::InBack},
                       {"OutBack", Ease::OutBack},
                       {"InOutBack", Ease::InOutBack},
                       {"InElastic", Ease::InElastic},
                       {"OutElastic", Ease::OutElastic},
                       {"InOutElastic", Ease::InOutElastic},
                       {"InBounce", Ease::InBounce},
                       {"OutBounce", Ease::OutBounce},
                       {"InOutBounce", Ease::InOutBounce}});
  }

  // Makers. Each starts playing at once.
  template <class T>
  static std::shared_ptr<Tween> To(Callback<T()> getter, Callback<void(T)> setter, T end, float duration);
  static std::shared_ptr<Tween> ToFloat(Callback<float()> getter, Callback<void(float)> setter, float end,
                                        float duration);
  static std::shared_ptr<Sequence> MakeSequence();
  static std::shared_ptr<Tween> Move(Transform* transform, Vector3 end, float duration);
  static std::shared_ptr<Tween> MoveLocal(Transform* transform, Vector3 end, float duration);
  static std::shared_ptr<Tween> Scale(Transform* transform, Vector3 end, float duration);
  static std::shared_ptr<Tween> ScaleUniform(Transform* transform, float end, float duration);
  static std::shared_ptr<Tween> Rotate(Transform* transform, Vector3 euler, float duration);
  static std::shared_ptr<Tween> RotateLocal(Transform* transform, Vector3 euler, float duration);
  static std::shared_ptr<Tween> Tint(Graphic* graphic, Color end, float duration);
  static std::shared_ptr<Tween> Fade(Graphic* graphic, float alpha, float duration);
  static std::shared_ptr<Tween> FadeGroup(CanvasGroup* group, float alpha, float duration);
  static std::shared_ptr<Tween> MoveAnchored(RectTransform* rect, Vector2 end, float duration);
  static std::shared_ptr<Tween> Resize(RectTransform* rect, Vector2 end, float duration);
  static std::shared_ptr<Tween> Fill(UIImage* image, float end, float duration);
  // Kills the tweens of that target (or of the components of that scene object). Answers how many.
  static int KillTarget(Object* target, bool complete = false);
  static int KillAll(bool complete = false);
  static int PlayingCount();
  // The frame's step of every playing tween.
  static void StepAll();

 protected:
  explicit Tween(float duration) : duration_(std::max(duration, 0.f)) {}
  // Called when the delay is over, before the first value is applied: take the start value here.
  virtual void Begin() {}
  // Shows the tween at `eased` of one loop's way (0 to 1, more or less when the curve overshoots).
  virtual void Apply(float eased, int loop) = 0;
  // Joins the running list.
  static void Run(std::shared_ptr<Tween> tween);

  Ease ease_ = Ease::Unset;
  float duration_;

 private:
  friend class Sequence;
  void Finish();

  float delay_ = 0;
  int loops_ = 1;
  LoopType loop_type_ = LoopType::Restart;
  bool unscaled_ = false, auto_kill_ = true;
  bool active_ = true, playing_ = true, started_ = false, complete_ = false;
  bool nested_ = false;  // part of a sequence, which steps it
  float elapsed_ = 0;
  int completed_loops_ = 0;
  Handle<Object> target_;
  Callback<void()> on_start_, on_update_, on_step_, on_complete_, on_removed_;
};

// Tweens on a timeline. Adding a tween to a sequence takes it off the running list: the sequence plays it.
class Sequence : public Tween {
 public:
  Sequence() : Tween(0) { ease_ = Ease::Linear; }

  std::shared_ptr<Sequence> Append(std::shared_ptr<Tween> tween);
  std::shared_ptr<Sequence> Join(std::shared_ptr<Tween> tween);
  std::shared_ptr<Sequence> Insert(float time, std::shared_ptr<Tween> tween);
  std::shared_ptr<Sequence> Prepend(std::shared_ptr<Tween> tween);
  std::shared_ptr<Sequence> AppendWait(float seconds);
  std::shared_ptr<Sequence> AppendCallback(Callback<void()> call);
  std::shared_ptr<Sequence> InsertCallback(float time, Callback<void()> call);

  static void Describe(auto& type) {
    type.Named("Sequence");
    type.Base(of<Tween>);
    type.Method("Append", &Sequence::Append);
    type.Method("Join", &Sequence::Join);
    type.Method("Insert", &Sequence::Insert);
    type.Method("Prepend", &Sequence::Prepend);
    type.Method("AppendWait", &Sequence::AppendWait);
    type.Method("AppendCallback", &Sequence::AppendCallback);
    type.Method("InsertCallback", &Sequence::InsertCallback);
  }

 protected:
  void Apply(float eased, int loop) override;

 private:
  struct Item {
    std::shared_ptr<Tween> tween;
    float start = 0;
  };
  std::shared_ptr<Sequence> Add(std::shared_ptr<Tween> tween, float start);
  std::vector<Item> items_;
  float last_start_ = 0;  // where the last appended tween began, for Join
  int applied_loop_ = -1;
  float applied_time_ = -1;
};

// A tween of any value that LerpUnclamped blends, through a getter and a setter.
template <class T>
class ValueTween final : public Tween {
 public:
  ValueTween(Callback<T()> getter, Callback<void(T)> setter, T end, float duration)
      : Tween(duration), getter_(std::move(getter)), setter_(std::move(setter)), end_(end) {}

 protected:
  void Begin() override { start_ = getter_(); }
  void Apply(float eased, int loop) override {
    const T change = end_ - start_;
    setter_(start_ + change * eased + change * float(loop));
  }

 private:
  Callback<T()> getter_;
  Callback<void(T)> setter_;
  T start_{}, end_;
};

template <class T>
std::shared_ptr<Tween> Tween::To(Callback<T()> getter, Callback<void(T)> setter, T end, float duration) {
  auto tween = std::make_shared<ValueTween<T>>(std::move(getter), std::move(setter), end, duration);
  Run(tween);
  return tween;
}

}  // namespace ormo::engine
