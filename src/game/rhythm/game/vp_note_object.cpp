/*
 * Tells the subclasses of a note when the song's beat crosses a point of the note, and gives them
 * the tempo and the controllers they work with. The two Passed methods compare the present beat
 * with the one UpdateScore stored on the frame before, so they must be asked before UpdateScore
 * stores this frame's beat.
 */
#include "game/rhythm/game/vp_note_object.h"

#include "engine/scene/prelude.h"
#include "game/rhythm/base/qm_rhythm_game_settings.h"
#include "game/rhythm/game/vp_rhythm_game_controller.h"
#include "game/rhythm/game/vp_rhythm_game_manager.h"

namespace vp {

VP_DESCRIBE(VPNoteObject, QMNoteObject) { VP_FIELDS(SpawnHeightOffset, SpawnScaleOffset); }

void VPNoteObject::Initialize(QMNoteDataPtr newNoteData, Ref<QMRhythmGameSettings> settings,
                              Ref<Transform> parent, Ref<QMRhythmGameManager> newManager) {
  // The base goes first, since GetController reads the manager member and not the argument. The
  // note data is moved away here; use noteData afterwards.
  QMNoteObject::Initialize(std::move(newNoteData), settings, parent, newManager);
  if (const Ref<VPRhythmGameController> controller = GetController()) {
    noteChapterTempo = controller->GetChapterTempo(*parent);
  }
}

float VPNoteObject::UpdateScore(float beat, float score) {
  _lastFrameBeatsSinceNoteStart = beat - noteData->BeatTime;
  return score;
}

bool VPNoteObject::PassedNotePointThisFrame(float currentBeatTime, float tFractionPoint) const {
  const float start = noteData->BeatTime;
  if (currentBeatTime < start) return false;
  const float length = noteData->EndBeatTime() - start;
  // A note without length has a single point, its start, which counts as passed until a beat at or
  // after it is stored.
  if (length == 0.0f) return _lastFrameBeatsSinceNoteStart < 0.0f;
  const float point = length * tFractionPoint;
  // With a note from beat 8 to 12 and a fraction of 0.5 the point is 2: a stored 1.9 and a present
  // beat of 10.1 answer true, and the next frame, with 2.1 stored, false.
  return currentBeatTime - start >= point && _lastFrameBeatsSinceNoteStart < point;
}

bool VPNoteObject::PassedRelativeBeatThisFrame(float currentBeatTime, float relativeBeat) const {
  const float start = noteData->BeatTime;
  // The start of the timing window, not of the note, is the limit here, so a negative relativeBeat
  // can be passed before the note begins.
  if (currentBeatTime < start - QMNoteData::TimingWindowStartBeatFraction) return false;
  const float length = noteData->EndBeatTime() - start;
  if (length == 0.0f) return _lastFrameBeatsSinceNoteStart < 0.0f;
  return currentBeatTime - start >= relativeBeat && _lastFrameBeatsSinceNoteStart < relativeBeat;
}

Ref<VPRhythmGameController> VPNoteObject::GetController() const {
  const Ref<VPRhythmGameManager> vpManager = manager.As<VPRhythmGameManager>();
  return vpManager ? vpManager->GetVPRhythmGameController() : nullptr;
}

Ref<VPRhythmGameEffectsController> VPNoteObject::GetEffectsController() const {
  const Ref<VPRhythmGameManager> vpManager = manager.As<VPRhythmGameManager>();
  return vpManager ? vpManager->EffectsController() : nullptr;
}

}  // namespace vp
