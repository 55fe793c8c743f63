#pragma once

#include <limits>

#include "game/rhythm/base/qm_note_object.h"

namespace vp {

class VPRhythmGameController;
class VPRhythmGameEffectsController;

/// The base of the game's four kinds of note objects.
class VPNoteObject : public QMNoteObject {
 public:
  /// Also takes the tempo of the chapter under whose root it is placed.
  void Initialize(QMNoteDataPtr noteData, Ref<QMRhythmGameSettings> rhythmGameSettings,
                  Ref<Transform> parent, Ref<QMRhythmGameManager> manager) override;
  /// Remembers the beats since the note's start for the next frame; the score stays.
  float UpdateScore(float beatTimeSinceChapterStart, float currentNoteScore) override;

  /// True on the one scoring frame in which the beat crosses the point `tFractionPoint` of the way
  /// through the note.
  bool PassedNotePointThisFrame(float currentBeatTime, float tFractionPoint) const;
  /// The same for a point `relativeBeat` beats after the note's start.
  bool PassedRelativeBeatThisFrame(float currentBeatTime, float relativeBeat) const;

  /// The note's beats are converted to seconds at its own chapter's tempo, also when that chapter
  /// is not yet the current one.
  float GetNoteChapterTempo() const { return noteChapterTempo; }
  void SetNoteChapterTempo(float tempo) { noteChapterTempo = tempo; }

  float SpawnHeightOffset = 0.0f;
  /// Scales a note's place across the lane.
  float SpawnScaleOffset = 0.75f;

 protected:
  Ref<VPRhythmGameController> GetController() const;
  Ref<VPRhythmGameEffectsController> GetEffectsController() const;

  float _lastFrameBeatsSinceNoteStart = std::numeric_limits<float>::lowest();

 private:
  VP_DESCRIBED(VPNoteObject);

  float noteChapterTempo = 120.0f;
};

}  // namespace vp
