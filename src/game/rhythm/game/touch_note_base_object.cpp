/*
 * Turns a hand's touch into one grade. A touch arrives either as a trigger contact or, when the
 * frames stepped over it, from a sweep made during the scoring pass; both go through StrikeWith,
 * which only marks the note as hit. UpdateScore, run once a scoring pass, then grades the hit or
 * declares a miss, and the sent flag keeps it from reporting twice. ResetHitState has to clear
 * those flags before a note is used again.
 */
#include "game/rhythm/game/touch_note_base_object.h"

#include <cmath>

#include "engine/math/random.h"
#include "engine/physics/collider.h"
#include "engine/scene/prelude.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/render/particles/vp_particle_manager.h"
#include "game/rhythm/base/qm_tempo_helper.h"
#include "game/rhythm/game/vp_rhythm_game_effects_controller.h"
#include "game/rhythm/game/vp_rhythm_game_hand_effect.h"
#include "game/rhythm/game/vp_rhythm_game_hand_effects_controller.h"
#include "game/rhythm/game/vp_rhythm_game_manager.h"
#include "game/rhythm/game/vp_song_data.h"
#include "game/rhythm/stages/zozivo_rhythm_game_effects_controller.h"
#include "game/shell/input/haptics.h"

namespace vp {

VP_DESCRIBE(TouchNoteBaseObject, VPNoteObject) {
  VP_FIELDS(_collider, _explosionType, _explosionTypeSpecial, _nonDirectionalShell,
            _directionalShell, _randomVisualsForNonDirectionNotesParent,
            VelocityToBreakNoteThreshold, IsUntimed);
  VP_READOUT("wasHit", self._wasHit);
  VP_READOUT("scoreSent", self._scoreSent);
}

using ScoreGrade = VPRhythmGameController::ScoreGrade;

namespace {

constexpr float kHapticSeconds = 0.2f;
constexpr float kHapticStrength = 1.0f;
// The share of a swing that must go the note's way, and the most it may go across.
constexpr float kAlongCut = 0.3f;
constexpr float kAcrossCut = 0.8f;

}  // namespace

// Only a record that is exactly a TouchNoteData with a cut angle gives the directional look; any
// other record counts as having no direction. All the random visuals are switched off before one
// is picked, so that a reused note does not show two at once.
void TouchNoteBaseObject::SelectRandomMesh(const QMNoteData& note) {
  const auto* touch =
      typeid(note) == typeid(TouchNoteData) ? static_cast<const TouchNoteData*>(&note) : nullptr;
  const bool isDirectional = touch && touch->CutAngle != Angle::None;
  if (!isDirectional && _randomVisualsForNonDirectionNotesParent) {
    const std::vector<Ref<Transform>> visuals =
        _randomVisualsForNonDirectionNotesParent->GetChildren();
    for (const Ref<Transform> visual : visuals) visual->GetSceneObject()->SetActive(false);
    if (!visuals.empty()) visuals[Random::Index(visuals.size())]->GetSceneObject()->SetActive(true);
  }
  if (_directionalShell) _directionalShell->SetActive(isDirectional);
  if (_nonDirectionalShell) _nonDirectionalShell->SetActive(!isDirectional);
}

void TouchNoteBaseObject::FindCollider() {
  if (!_collider) _collider = GetSceneObject()->FindComponent<Collider>();
  if (!_collider) Log::Error("No collider assigned or found");
}

// Forgetting the last pass keeps the first sweep of a new use from starting where the note was in
// its old one. With no strike time stored, the grade falls back on the beat of the pass that gives
// it.
void TouchNoteBaseObject::ResetHitState() {
  _wasHit = false;
  _wasHitInCorrectDirection = false;
  _scoreSent = false;
  lastPassFrame = -1;
  strikeDelta.reset();
}

void TouchNoteBaseObject::ClearCredits() {
  HasCredits = false;
  CreditIllustration = CreditsIllustration::None;
  CreditPlacement = CreditsPlacement::Auto;
  CreditHeader.clear();
  CreditLine1.clear();
  CreditLine2.clear();
  CreditLine3.clear();
}

// Looks only at x and y of a normalized swing, with both limits exclusive. A swing of (0.5, 0.6)
// passes for Up, as 0.6 > 0.3 and 0.5 < 0.8, and for Right as well, so diagonals are accepted both
// ways. A swing of (0.9, 0.4) fails for Up, because it goes too far across.
bool TouchNoteBaseObject::IsSwingInCutDirection(Vec3 swingDirection) const {
  const float x = swingDirection.x;
  const float y = swingDirection.y;
  const auto within = [](float value) { return -kAcrossCut < value && value < kAcrossCut; };
  switch (CutAngle) {
    case Angle::None:
      return true;
    case Angle::Up:
      return y > kAlongCut && within(x);
    case Angle::Down:
      return y < -kAlongCut && within(x);
    case Angle::Right:
      return x > kAlongCut && within(y);
    case Angle::Left:
      return x < -kAlongCut && within(y);
  }
  return false;
}

void TouchNoteBaseObject::WhenTriggerEntered(Collider& other) {
  if (other.IsTrigger()) return;
  // The collider may sit on a child of the hand, so the search goes up through its parents.
  const Ref<VPRhythmGameHandEffect> hand =
      other.GetSceneObject()->FindInParents<VPRhythmGameHandEffect>(Search::IncludeInactive);
  if (!hand) return;
  StrikeWith(*hand);
}

bool TouchNoteBaseObject::StrikeWith(VPRhythmGameHandEffect& hand) {
  const Vec3 swing = hand.NormalizedSwingDirection();
  const bool isRightWay = IsSwingInCutDirection(swing);
  // A speed equal to the threshold is still too slow, and the negated test makes a NaN speed count
  // as too slow too.
  if (!(hand.AverageRecentVelocity() > VelocityToBreakNoteThreshold)) {
    if (const Ref<VPRhythmGameController> controller = GetController()) {
      controller->PlayTouchNoteScoreFSound();
    }
    return false;
  }
  _wasHit = true;
  // A wrong direction still breaks the note; UpdateScore turns it into an F later.
  _wasHitInCorrectDirection = isRightWay;
  VPParticleManager::PlayParticle(this, _explosionType, GetTransform()->GetPosition(),
                                  Quat::LookRotation(swing));
  const VPInput::Hand side = hand.IsLeftHand() ? VPInput::Hand::left : VPInput::Hand::right;
  GlobalCoroutineContainer::AddThread(LongHaptic(side), this);
  return true;
}

namespace {

/// The share of the way from `a` to `b` at which that segment comes nearest the origin.
float NearestShare(Vec3 a, Vec3 b) {
  // Projects the origin onto the segment and clamps to its ends. From (-1, 1, 0) to (3, 1, 0) the
  // step is (4, 0, 0), so the share is 4 / 16 = 0.25 and the nearest point (0, 1, 0). A segment of
  // no length gives 0, its start, and avoids a division by zero.
  const Vec3 along = b - a;
  const float lengthSquared = along.LengthSquared();
  return lengthSquared > 0.0f ? Math::Clamp(-Dot(a, along) / lengthSquared, 0.0f, 1.0f) : 0.0f;
}

float ClosestApproach(Vec3 a, Vec3 b) { return Lerp(a, b, NearestShare(a, b)).Length(); }

}  // namespace

// Needs two passes in consecutive frames, as the note's path is the line between them. The
// position and the frame are stored before any early return, so the next pass has a starting point
// even when this one cannot judge.
void TouchNoteBaseObject::StrikeBetweenPasses(float delta) {
  const bool sawLastFrame = lastPassFrame == Time::FrameCount() - 1;
  const Vec3 from = lastPassPosition;
  const Vec3 to = GetTransform()->GetPosition();
  lastPassPosition = to;
  lastPassFrame = Time::FrameCount();
  if (!sawLastFrame || !_collider || !_collider->IsEnabled()) return;
  const Vec3 travel = to - from;
  const float travelled = travel.Length();
  // A note that stood still has no lane direction, and dividing by its travel would fail.
  if (travelled <= 0.0f) return;
  const auto vpManager = manager.As<VPRhythmGameManager>();
  const Ref<VPRhythmGameHandEffectsController> hands =
      vpManager ? vpManager->HandEffects() : nullptr;
  if (!hands) return;
  const Vec3 lane = travel / travelled;
  const Vec3 half = _collider->GetBounds().extents;
  // The smallest half-size treats the note as a ball that fits inside its bounds, so the sweep
  // does not reach further than the collider's thinnest side.
  const float noteReach = Math::Min(half.x, Math::Min(half.y, half.z));
  const auto across = [&lane](Vec3 v) { return v - lane * Dot(v, lane); };
  for (const Ref<VPRhythmGameHandEffect>& hand : hands->Trackers()) {
    if (!hand || !hand->IsActiveAndEnabled()) continue;
    hand->TrackThisFrame();
    const float reach = noteReach + hand->GetReach();
    const Vec3 start = hand->PathStart();
    const Vec3 end = hand->PathEnd();
    // Touching at either pass is the contacts' to judge.
    if (Distance(from, start) < reach || Distance(to, end) < reach) continue;
    float passed = 0.0f;
    // With a note reach of 0.2 and a hand reach of 0.1, a note that travelled 0.5 is judged here,
    // and one that travelled 0.6 or more below.
    if (travelled < 2.0f * reach) {
      // The passes see the note within the hand's reach on its way through: the hand met it if,
      // moving as both did between them, it came within reach.
      const Vec3 was = start - from;
      // Taking the note's position from the hand's leaves one point moving past the origin, so its
      // nearest distance to the origin is the nearest the two came.
      const Vec3 is = end - to;
      if (ClosestApproach(was, is) >= reach) continue;
      passed = NearestShare(was, is);
    } else {
      // The note flew through the whole of the hand's reach between the passes, which cannot tell
      // when in that time the hand went where: it met the note if, along the lane, the note came
      // from before the hand to past it, and across it the hand's path, as the note saw it, went
      // through the note's place.
      const float before = Dot(from - start, lane);
      // Signed distances of the note past the hand along the lane: negative is still to come,
      // positive is gone by. If both lie beyond reach on the same side, the two never met.
      const float after = Dot(to - end, lane);
      if (Math::Min(before, after) > reach || Math::Max(before, after) < -reach) continue;
      if (ClosestApproach(across(start - from), across(end - to)) >= reach) continue;
      // From -2 before to 3 after, the note draws level at -2 / -5 = 0.4 of the way. Equal
      // distances would divide by zero, so they count as the start.
      passed = before != after ? Math::Clamp(before / (before - after), 0.0f, 1.0f) : 0.0f;
    }
    // A hand too slow to break the note does not end the search; the other one may still do it.
    if (!StrikeWith(*hand)) continue;
    // Places the strike between the two passes' beats: from -0.1 to 0.1 with a share of 0.4 gives
    // -0.02. This relies on UpdateScore storing the last beat only after the sweep.
    strikeDelta = _lastFrameBeatsSinceNoteStart + passed * (delta - _lastFrameBeatsSinceNoteStart);
    return;
  }
}

Routine TouchNoteBaseObject::LongHaptic(VPInput::Hand hand) {
  // Triggers again each frame until the time is up, and at least once however long the frame.
  for (float elapsed = 0.0f; elapsed < kHapticSeconds; elapsed += Time::Delta()) {
    VPInput::TriggerHaptic(kHapticStrength, hand, HapticsPriority::ToolAdd);
    co_yield Wait::NextFrame();
  }
}

// Early and late errors weigh the same, and each limit belongs to the next grade down. An error of
// -0.05 s is past B's 0.033 but under C's 0.092, so it grades C.
ScoreGrade TouchNoteBaseObject::GetScoreGrade(float beatTimeDelta) const {
  const float seconds =
      std::fabs(QMTempoHelper::ElapsedSeconds(beatTimeDelta, GetNoteChapterTempo()));
  if (seconds < SCORE_GRADE_A_THRESHOLD || IsUntimed) return ScoreGrade::A;
  if (seconds < SCORE_GRADE_B_THRESHOLD) return ScoreGrade::B;
  if (seconds < SCORE_GRADE_C_THRESHOLD) return ScoreGrade::C;
  if (seconds < SCORE_GRADE_D_THRESHOLD) return ScoreGrade::D;
  if (seconds < SCORE_GRADE_E_THRESHOLD) return ScoreGrade::E;
  return ScoreGrade::F;
}

float TouchNoteBaseObject::ValueOf(ScoreGrade grade) {
  switch (grade) {
    case ScoreGrade::A:
      return SCORE_GRADE_A_VALUE;
    case ScoreGrade::B:
      return SCORE_GRADE_B_VALUE;
    case ScoreGrade::C:
      return SCORE_GRADE_C_VALUE;
    case ScoreGrade::D:
      return SCORE_GRADE_D_VALUE;
    case ScoreGrade::E:
      return SCORE_GRADE_E_VALUE;
    case ScoreGrade::F:
      return SCORE_GRADE_F_VALUE;
  }
  return SCORE_GRADE_F_VALUE;
}

void TouchNoteBaseObject::PlaySoundOf(VPRhythmGameController& controller, ScoreGrade grade) {
  switch (grade) {
    case ScoreGrade::A:
      return controller.PlayTouchNoteScoreASound();
    case ScoreGrade::B:
      return controller.PlayTouchNoteScoreBSound();
    case ScoreGrade::C:
      return controller.PlayTouchNoteScoreCSound();
    case ScoreGrade::D:
      return controller.PlayTouchNoteScoreDSound();
    case ScoreGrade::E:
      return controller.PlayTouchNoteScoreESound();
    case ScoreGrade::F:
      return controller.PlayTouchNoteScoreFSound();
  }
}

// Does nothing unless the stage's effects controller is the kind that can display credits.
void TouchNoteBaseObject::ShowCredits() const {
  if (!HasCredits) return;
  const Ref<ZozivoRhythmGameEffectsController> credits =
      GetEffectsController().As<ZozivoRhythmGameEffectsController>();
  if (!credits) return;
  credits->UpdateCreditsDisplay(CreditHeader, CreditLine1, CreditLine2, CreditLine3,
                                CreditIllustration, CreditPlacement,
                                ShouldShowCreditIllustrationWithText);
}

float TouchNoteBaseObject::UpdateScore(float beat, float score) {
  // Negative before the note's beat, positive after it.
  const float delta = beat - BeatTime;
  const Ref<VPRhythmGameController> controller = GetController();
  if (!_wasHit) {
    StrikeBetweenPasses(delta);
  } else {
    // A hit note is no longer swept, so its last pass is dropped.
    lastPassFrame = -1;
  }
  // Tested again because the sweep above may just have hit the note, which is then graded in this
  // same pass.
  if (!_wasHit) {
    const float seconds = QMTempoHelper::ElapsedSeconds(delta, GetNoteChapterTempo());
    // The sign matters: a note far ahead of its beat is also more than 0.225 s off, but is not
    // missed yet. A miss reports its F once and leaves the score as it was.
    if (std::fabs(seconds) > SCORE_GRADE_E_THRESHOLD && delta > 0.0f && !_scoreSent) {
      _scoreSent = true;
      controller->ReceiveScoreGrade(ScoreGrade::F);
      ShowCredits();
    }
    _lastFrameBeatsSinceNoteStart = delta;
    return score;
  }
  // Covers a note already graded and one struck after it was declared missed; neither reports
  // again.
  if (_scoreSent) {
    _lastFrameBeatsSinceNoteStart = delta;
    return score;
  }
  // A strike found by the sweep is graded at the time it met the hand; a contact is graded at this
  // pass's beat.
  const ScoreGrade graded = GetScoreGrade(strikeDelta.value_or(delta));
  const ParticleTypes effect =
      CreditIllustration != CreditsIllustration::None ? _explosionTypeSpecial : _explosionType;
  VPParticleManager::PlayParticle(this, effect, GetTransform()->GetPosition(), Quat::Identity());
  using Side = VPRhythmGameEffectsController::EffectSide;
  const Side side = PositionX == 0.0f ? Side::Both : PositionX > 0.0f ? Side::Right : Side::Left;
  if (const Ref<VPRhythmGameEffectsController> effects = GetEffectsController()) {
    effects->OnNoteHitEffect(side);
  }
  _scoreSent = true;
  // The wrong direction overrides good timing, though the note has shattered either way.
  const ScoreGrade final = _wasHitInCorrectDirection ? graded : ScoreGrade::F;
  controller->ReceiveScoreGrade(final);
  const float newScore = ValueOf(final);
  PlaySoundOf(*controller, final);
  ShowCredits();
  _lastFrameBeatsSinceNoteStart = delta;
  return newScore;
}

}  // namespace vp
