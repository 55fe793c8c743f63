/*
 * Each frame, reads the current chapter and beat from the manager's controller and raises the
 * events of six beat divisions, driven by one table. UpdateEffects first looks for a chapter
 * change, then works out each division's fraction and compares it with the one stored the frame
 * before. Song start and note hits arrive through separate calls and are passed on at once. The
 * per-frame work is skipped until Initialize has supplied a manager that has a controller.
 */
#include "game/rhythm/game/vp_rhythm_game_effects_controller.h"

#include <cmath>

#include "engine/base/log.h"
#include "engine/scene/prelude.h"
#include "game/rhythm/game/vp_rhythm_game_controller.h"
#include "game/rhythm/game/vp_rhythm_game_manager.h"

namespace vp {

VP_DESCRIBE(VPRhythmGameEffectsController, Component) {
  VP_FIELDS(OnLeftEffectTrigger, OnRightEffectTrigger, OnGameplayAudioStarted, OnPhraseIn,
            OnPhraseOut, OnPhraseFraction, OnOneBarIn, OnOneBarOut, OnOneBarFraction, OnHalfBarIn,
            OnHalfBarOut, OnHalfBarFraction, OnQuarterBarIn, OnQuarterBarOut, OnQuarterBarFraction,
            OnEighthBarIn, OnEighthBarOut, OnEighthBarFraction, OnSixteenthBarIn, OnSixteenthBarOut,
            OnSixteenthBarFraction);
}

using Self = VPRhythmGameEffectsController;

// Member pointers let one loop serve all the divisions. The rows run from longest to shortest,
// which is also the order of their events within a frame.
const Self::Division Self::kDivisions[6] = {
    {32.0f, &Self::PhraseFraction, &Self::OnPhraseIn, &Self::OnPhraseOut, &Self::OnPhraseFraction},
    {4.0f, &Self::OneBarFraction, &Self::OnOneBarIn, &Self::OnOneBarOut, &Self::OnOneBarFraction},
    {2.0f, &Self::HalfBarFraction, &Self::OnHalfBarIn, &Self::OnHalfBarOut,
     &Self::OnHalfBarFraction},
    {1.0f, &Self::QuarterBarFraction, &Self::OnQuarterBarIn, &Self::OnQuarterBarOut,
     &Self::OnQuarterBarFraction},
    {0.5f, &Self::EighthBarFraction, &Self::OnEighthBarIn, &Self::OnEighthBarOut,
     &Self::OnEighthBarFraction},
    {0.25f, &Self::SixteenthBarFraction, &Self::OnSixteenthBarIn, &Self::OnSixteenthBarOut,
     &Self::OnSixteenthBarFraction},
};

void VPRhythmGameEffectsController::Initialize(Ref<VPRhythmGameManager> manager) {
  _manager = manager;
  if (!_manager) Log::Error("Wrong type of manager!");
}

void VPRhythmGameEffectsController::OnGameplayStarted() { OnGameplayAudioStarted.Raise(); }

void VPRhythmGameEffectsController::OnNoteHitEffect(EffectSide effectSide) {
  if (effectSide == EffectSide::Left || effectSide == EffectSide::Both) OnLeftEffectTrigger.Raise();
  if (effectSide == EffectSide::Right || effectSide == EffectSide::Both) {
    OnRightEffectTrigger.Raise();
  }
}

// This version ignores the length and raises the same triggers; a stage that needs the length
// overrides it.
void VPRhythmGameEffectsController::OnNoteHitEffect(EffectSide effectSide, float) {
  if (effectSide == EffectSide::Left || effectSide == EffectSide::Both) OnLeftEffectTrigger.Raise();
  if (effectSide == EffectSide::Right || effectSide == EffectSide::Both) {
    OnRightEffectTrigger.Raise();
  }
}

void VPRhythmGameEffectsController::EveryFrame() { UpdateEffects(); }

void VPRhythmGameEffectsController::UpdateEffects() {
  if (!_manager || !_manager->GetVPRhythmGameController()) return;
  CheckChapterChange();
  UpdateFractions();
}

void VPRhythmGameEffectsController::CheckChapterChange() {
  const int index = _manager->GetVPRhythmGameController()->CurrentChapterIndex();
  if (index == CurrentChapter) return;
  // Stored before the events go out, so a listener that reads CurrentChapter gets the new index.
  CurrentChapter = index;
  for (const Division& division : kDivisions) (this->*division.in).Raise();
}

void VPRhythmGameEffectsController::UpdateFractions() {
  const float beat = _manager->GetVPRhythmGameController()->CurrentChapterBeatTime();
  for (const Division& division : kDivisions) {
    // At beat 5 the 4-beat division gives 1 / 4 = 0.25.
    const float fraction = std::fmod(beat, division.lengthBeats) / division.lengthBeats;
    float& stored = this->*division.fraction;
    // A fall across one half means that the division wrapped: over 4 beats, beat 3.9 gives 0.975
    // and beat 4.1 gives 0.025. The starting -1 raises "in" on the first update, wherever in the
    // division the song is.
    if ((stored > 0.5f && fraction < 0.5f) || stored == -1.0f) {
      (this->*division.in).Raise();
    } else if (fraction > 0.5f && stored < 0.5f) {
      (this->*division.out).Raise();
    }
    (this->*division.fractionEvent).Raise(fraction);
    // Written last, because the comparisons above need the previous frame's value.
    stored = fraction;
  }
}

}  // namespace vp
