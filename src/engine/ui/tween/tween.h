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
    type.Method(
        "SetEase", &Tween::SetEase,
        Says("ease",
             "sets the easing curve (an Ease); left unset, a tween eases out (OutQuad); answers the tween"));
    type.Method(
        "SetDelay", &Tween::SetDelay,
        Says("seconds",
             "waits that long before the tween starts, taking its start value then; answers the tween"));
    type.Method("SetLoops", &Tween::SetLoops, Defaults(LoopType::Restart),
                Says("loops, loopType",
                     "plays loops times (-1 for ever): Restart (the default) starts each loop afresh, "
                     "BackAndForth goes back and forth, Incremental adds up; answers the tween"));
    type.Method("SetUnscaled", &Tween::SetUnscaled,
                Says("unscaled", "with true, the tween runs on real time, not game time; answers the tween"));
    type.Method(
        "SetRemoveWhenDone", &Tween::SetRemoveWhenDone,
        Says("remove", "whether the tween is killed when it ends (true unless set); a tween kept alive "
                       "can Restart; answers the tween"));
    type.Method("SetTarget", &Tween::SetTarget,
                Says("target", "the object the tween belongs to: Tween.Kill(target) kills it, and it dies "
                               "with the object; answers the tween"));
    type.Method("OnStart", &Tween::OnStart,
                Says("onStart",
                     "onStart() runs once, when the delay is over and the tween starts; answers the tween"));
    type.Method("OnUpdate", &Tween::OnUpdate,
                Says("onUpdate", "onUpdate() runs every frame the tween moves its value; answers the tween"));
    type.Method("OnLoopDone", &Tween::OnLoopDone,
                Says("onLoopDone", "onLoopDone() runs at the end of each loop; answers the tween"));
    type.Method(
        "OnComplete", &Tween::OnComplete,
        Says("onComplete",
             "onComplete() runs once, when the last loop ends (or Complete is called); answers the tween"));
    type.Method("OnRemoved", &Tween::OnRemoved,
                Says("onRemoved",
                     "onRemoved() runs once, when the tween is killed, also by its end; answers the tween"));
    type.Method("Play", &Tween::Play, Says("", "plays a paused tween on"));
    type.Method("Pause", &Tween::Pause, Says("", "stops the tween where it is until Play"));
    type.Method("Kill", &Tween::Kill, Defaults(false),
                Says("complete", "stops the tween for good where it is; with true (left out: false) it first "
                                 "jumps to its end, and onComplete runs"));
    type.Method("Complete", &Tween::Complete,
                Says("", "jumps to the end of the last loop, with the callbacks it passes"));
    type.Method("Restart", &Tween::Restart,
                Says("", "starts the tween again from its beginning, its delay included"));
    type.Method("IsActive", &Tween::IsActive, Says("", "false once the tween has been killed"));
    type.Method("IsPlaying", &Tween::IsPlaying, Says("", "true while the tween is alive and not paused"));
    type.Method("IsComplete", &Tween::IsComplete, Says("", "true once the tween has reached its end"));
    type.Method(
        "Duration", &Tween::fullDuration,
        Says("", "the tween's length with its loops and delay, in seconds; endless loops count as one"));
    type.Method("Elapsed", &Tween::elapsed, Says("", "seconds the tween has run, its delay included"));
    type.Method("CompletedLoops", &Tween::completedLoops, Says("", "how many loops the tween has finished"));
    type.Static("To", &Tween::ToFloat,
                Says("getter, setter, endValue, duration",
                     "tweens any number: reads getter() once it starts, then calls setter(value) every frame "
                     "until the value reaches endValue in duration seconds; starts at once"));
    type.Static("Sequence", &Tween::MakeSequence,
                Says("", "makes an empty Sequence, to which tweens are added"));
    type.Static("Move", &Tween::Move,
                Says("transform, endValue, duration",
                     "moves the transform's world position to endValue in duration seconds"));
    type.Static("MoveLocal", &Tween::MoveLocal,
                Says("transform, endValue, duration",
                     "moves the transform's local position to endValue in duration seconds"));
    type.Static("Scale", &Tween::Scale,
                Says("transform, endValue, duration",
                     "scales the transform's local scale to the Vector3 endValue in duration seconds"));
    type.Static("Scale", &Tween::ScaleUniform,
                Says("transform, endValue, duration", "the same with one number for all three axes"));
    type.Static("Rotate", &Tween::Rotate,
                Says("transform, euler, duration",
                     "turns the transform's world rotation to those Euler angles in duration seconds"));
    type.Static("RotateLocal", &Tween::RotateLocal,
                Says("transform, euler, duration",
                     "turns the transform's local rotation to those Euler angles in duration seconds"));
    type.Static(
        "Tint", &Tween::Tint,
        Says("graphic, endValue, duration", "changes the graphic's colour to endValue in duration seconds"));
    type.Static(
        "Fade", &Tween::Fade,
        Says("graphic, alpha, duration", "changes the graphic's colour alpha to alpha in duration seconds"));
    type.Static(
        "Fade", &Tween::FadeGroup,
        Says("group, alpha, duration", "the same for a CanvasGroup's alpha, fading everything below it"));
    type.Static("MoveAnchored", &Tween::MoveAnchored,
                Says("rect, endValue, duration",
                     "moves the RectTransform's anchoredPosition to endValue in duration seconds"));
    type.Static("Resize", &Tween::Resize,
                Says("rect, endValue, duration",
                     "changes the RectTransform's sizeDelta to endValue in duration seconds"));
    type.Static(
        "Fill", &Tween::Fill,
        Says("image, endValue, duration", "changes the Image's fillAmount to endValue in duration seconds"));
    type.Static("Kill", &Tween::KillTarget, Defaults(false),
                Says("target, complete",
                     "kills the tweens of that target (or of the components of that scene object), jumping "
                     "them to their end first when complete is true (left out: false); answers how many"));
    type.Static("KillAll", &Tween::KillAll, Defaults(false),
                Says("complete", "kills every tween, jumping them to their end first when complete is true "
                                 "(left out: false); answers how many"));
    type.StaticProperty("playingCount", &Tween::PlayingCount, Says("how many tweens are running now"));
    type.Enum("LoopType",
              {{"Restart", LoopType::Restart},
               {"BackAndForth", LoopType::BackAndForth},
               {"Incremental", LoopType::Incremental}},
              Says("the ways SetLoops repeats"));
    type.Enum("Ease",
              {{"Unset", Ease::Unset},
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
               {"InOutBounce", Ease::InOutBounce}},
              Says("the easing curves SetEase takes; Unset eases out as OutQuad does"));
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
    type.Method("Append", &Sequence::Append,
                Says("tween", "adds the tween at the sequence's end; the sequence plays it from then on; "
                              "answers the sequence"));
    type.Method(
        "Join", &Sequence::Join,
        Says("tween",
             "adds the tween to run together with the one appended or joined last; answers the sequence"));
    type.Method("Insert", &Sequence::Insert,
                Says("time, tween",
                     "adds the tween to start at time seconds into the sequence; answers the sequence"));
    type.Method(
        "Prepend", &Sequence::Prepend,
        Says(
            "tween",
            "adds the tween at the start, moving everything else later by its length; answers the sequence"));
    type.Method("AppendWait", &Sequence::AppendWait,
                Says("seconds", "adds a pause at the end; answers the sequence"));
    type.Method(
        "AppendCallback", &Sequence::AppendCallback,
        Says("callback", "callback() runs when the sequence reaches its present end; answers the sequence"));
    type.Method("InsertCallback", &Sequence::InsertCallback,
                Says("time, callback",
                     "callback() runs when the sequence reaches time seconds; answers the sequence"));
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
