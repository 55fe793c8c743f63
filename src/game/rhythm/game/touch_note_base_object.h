#pragma once

#include <optional>

#include "game/render/particles/particle_types.h"
#include "game/rhythm/game/vp_note_object.h"
#include "game/rhythm/game/vp_rhythm_game_controller.h"
#include "game/rhythm/stages/credits_enums.h"
#include "game/shell/input/vp_input.h"

namespace vp {

class Collider;
class VPRhythmGameHandEffect;

/// A note struck with a hand: fast enough, in the direction it shows, and on the beat. Its grade
/// goes by the timing error in seconds.
class TouchNoteBaseObject : public VPNoteObject {
 public:
  /// The cut direction that a note shows.
  enum class Angle { None = 0, Up = 1, Right = 2, Down = 3, Left = 4 };

  static constexpr float SCORE_GRADE_A_THRESHOLD = 0.017f;
  static constexpr float SCORE_GRADE_B_THRESHOLD = 0.033f;
  static constexpr float SCORE_GRADE_C_THRESHOLD = 0.092f;
  static constexpr float SCORE_GRADE_D_THRESHOLD = 0.142f;
  static constexpr float SCORE_GRADE_E_THRESHOLD = 0.225f;
  static constexpr float SCORE_GRADE_A_VALUE = 1.0f;
  static constexpr float SCORE_GRADE_B_VALUE = 0.8f;
  static constexpr float SCORE_GRADE_C_VALUE = 0.6f;
  static constexpr float SCORE_GRADE_D_VALUE = 0.4f;
  static constexpr float SCORE_GRADE_E_VALUE = 0.2f;
  static constexpr float SCORE_GRADE_F_VALUE = 0.0f;

  /// Graded by the first scoring pass after a hit; a note left alone is missed (F) once it is more
  /// than 0.225 s past its beat.
  float UpdateScore(float beatTimeSinceChapterStart, float currentNoteScore) override;

  void SelectRandomMesh(const QMNoteData& noteData);
  Routine LongHaptic(VPInput::Hand hand);
  /// By the timing error in beats, at the note's own tempo.
  VPRhythmGameController::ScoreGrade GetScoreGrade(float beatTimeDelta) const;

  /// Metres a second: the least average hand speed that breaks it.
  float VelocityToBreakNoteThreshold = 2.5f;
  /// Grades A whenever it is hit.
  bool IsUntimed = false;

  float PositionX = 0.0f;
  float PositionY = 0.0f;
  Angle CutAngle = Angle::None;
  bool HasCredits = false;
  std::string CreditHeader;
  std::string CreditLine1;
  std::string CreditLine2;
  std::string CreditLine3;
  bool ShouldShowCreditIllustrationWithText = false;
  CreditsIllustration CreditIllustration = CreditsIllustration::None;
  CreditsPlacement CreditPlacement = CreditsPlacement::Auto;
  float BeatTime = 0.0f;

 protected:
  void WhenTriggerEntered(Collider& other) override;
  /// Takes the object's own collider when none is set.
  void FindCollider();
  void ClearCredits();
  void ShowCredits() const;
  void ResetHitState();
  /// A hand touches the note: too slow, it only sounds the F and the note can still be hit; fast
  /// enough, it breaks the note, in the right direction or not. True when it broke.
  bool StrikeWith(VPRhythmGameHandEffect& hand);

  Ref<Collider> _collider;
  ParticleTypes _explosionType = ParticleTypes::NoteShatter;
  ParticleTypes _explosionTypeSpecial = ParticleTypes::NoteShatter;
  Ref<SceneObject> _nonDirectionalShell;
  Ref<SceneObject> _directionalShell;
  Ref<Transform> _randomVisualsForNonDirectionNotesParent;
  bool _wasHit = false;
  bool _wasHitInCorrectDirection = false;
  bool _scoreSent = false;

 private:
  VP_DESCRIBED(TouchNoteBaseObject);

  bool IsSwingInCutDirection(Vec3 swingDirection) const;
  /// A strike that the frames stepped over: between the last scoring pass and this one, a hand
  /// swept across the note's place while the note flew through the hand's, though neither pass saw
  /// them touch, as at a few frames a second, when a note travels metres from one frame to the
  /// next. Such a strike counts as the touch that a smoother clock would have seen, timed when the
  /// note passed the hand. `delta` is this pass's beats since the note's beat.
  void StrikeBetweenPasses(float delta);

  Vec3 lastPassPosition;  // where the note was at its last scoring pass
  int lastPassFrame = -1;
  /// The beats since the note's beat at which a strike between passes met it; the grade goes by
  /// it, where the pass that grades came a frame later.
  std::optional<float> strikeDelta;
  static float ValueOf(VPRhythmGameController::ScoreGrade grade);
  static void PlaySoundOf(VPRhythmGameController& controller,
                          VPRhythmGameController::ScoreGrade grade);
};
VP_ENUM(TouchNoteBaseObject::Angle, None, Up, Right, Down, Left);

}  // namespace vp
