#pragma once

#include "engine/scene/component.h"

namespace vp {

class VPRhythmGameManager;

/// Turns the song's beat into events at six divisions, within each chapter: an "in" event where a
/// division begins, an "out" event half-way through, and its running fraction every frame. It also
/// raises an event when the song is scheduled, and relays note hits to the sides of the lane. Each
/// stage derives its own.
class VPRhythmGameEffectsController : public Component {
 public:
  enum class EffectSide { Both = 0, Left = 1, Right = 2 };

  virtual void Initialize(Ref<VPRhythmGameManager> manager);
  virtual void OnGameplayStarted();
  virtual void OnNoteHitEffect(EffectSide effectSide);
  /// `lengthSections` is for the stages that use it, in seconds.
  virtual void OnNoteHitEffect(EffectSide effectSide, float lengthSections);

  Event<> OnLeftEffectTrigger;
  Event<> OnRightEffectTrigger;
  Event<> OnGameplayAudioStarted;

  /// The fractions are -1 until the first update.
  float PhraseFraction = -1.0f;
  Event<> OnPhraseIn;
  Event<> OnPhraseOut;
  Event<float> OnPhraseFraction;
  float OneBarFraction = -1.0f;
  Event<> OnOneBarIn;
  Event<> OnOneBarOut;
  Event<float> OnOneBarFraction;
  float HalfBarFraction = -1.0f;
  Event<> OnHalfBarIn;
  Event<> OnHalfBarOut;
  Event<float> OnHalfBarFraction;
  float QuarterBarFraction = -1.0f;
  Event<> OnQuarterBarIn;
  Event<> OnQuarterBarOut;
  Event<float> OnQuarterBarFraction;
  float EighthBarFraction = -1.0f;
  Event<> OnEighthBarIn;
  Event<> OnEighthBarOut;
  Event<float> OnEighthBarFraction;
  float SixteenthBarFraction = -1.0f;
  Event<> OnSixteenthBarIn;
  Event<> OnSixteenthBarOut;
  Event<float> OnSixteenthBarFraction;

  int CurrentChapter = -1;

 protected:
  /// The chapter-change check, then the fractions. Stages call it first in their own update.
  virtual void UpdateEffects();

  Ref<VPRhythmGameManager> _manager;

 private:
  VP_DESCRIBED(VPRhythmGameEffectsController);

  struct Division {
    float lengthBeats;
    float VPRhythmGameEffectsController::* fraction;
    Event<> VPRhythmGameEffectsController::* in;
    Event<> VPRhythmGameEffectsController::* out;
    Event<float> VPRhythmGameEffectsController::* fractionEvent;
  };
  static const Division kDivisions[6];

  void EveryFrame() final;
  void CheckChapterChange();
  void UpdateFractions();
};
VP_ENUM(VPRhythmGameEffectsController::EffectSide, Both, Left, Right);

}  // namespace vp
