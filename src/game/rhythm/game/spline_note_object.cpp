/*
 * Runs a held note drawn as a curve with beads along it, and scores the player bead by bead.
 * Initialize starts a routine that lays the curve and then rents the beads from the note pool, one
 * step a frame, and shows them together at the end. UpdateScore then scores the beads near the
 * present beat and averages them all. OnReturn stops the routine if it is still building and gives
 * the beads back, so the object can be used for another note.
 */
#include "game/rhythm/game/spline_note_object.h"

#include <cmath>

#include "engine/base/log.h"
#include "engine/scene/prelude.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/rhythm/base/qm_note_pool_manager.h"
#include "game/rhythm/base/qm_tempo_helper.h"
#include "game/rhythm/game/spline_note_point_object.h"
#include "game/rhythm/game/vp_rhythm_game_controller.h"
#include "game/rhythm/game/vp_rhythm_game_effects_controller.h"
#include "game/rhythm/game/vp_rhythm_game_settings.h"
#include "game/rooms/splines/bezier_point.h"
#include "game/rooms/splines/bezier_spline.h"

namespace vp {

VP_DESCRIBE(SplineNoteObject, VPNoteObject) {
  VP_FIELDS(_headTransform, _densityMultiplier, _scaleMultiplier);
  VP_READOUT("beads", static_cast<int>(self._notePointObjects.size()));
  VP_READOUT("score", self._currentScore);
}

namespace {

// A bead is scored while its beat is this close.
constexpr float kBeadScoringBeats = 2.0f;
// Used both to name the new curve's object and to find the previous one, so the two stay matched.
constexpr char kSplineName[] = "Spline";

}  // namespace

NoteDataType SplineNoteObject::GetNoteDataType() const { return &ClassOf<SplineNoteData>(); }

void SplineNoteObject::Initialize(QMNoteDataPtr note, Ref<QMRhythmGameSettings> settings,
                                  Ref<Transform> parent, Ref<QMRhythmGameManager> newManager) {
  if (!settings || &settings->GetClass() != &ClassOf<VPRhythmGameSettings>()) {
    Log::Error("Input rhythmGameSettings is not type rhythmGameSettings");
  }
  // The base gets the note first, since the next statement moves it into the routine.
  VPNoteObject::Initialize(note, settings, parent, newManager);
  initialization =
      GlobalCoroutineContainer::AddThread(InitializationOverTime(std::move(note), settings), this);
}

// Accepts a list that starts at beat 0, has no negative beat and no two neighbours on the same
// beat: 0, 1, 2 passes and 0, 1, 1 fails. The empty check has to come before front() is read.
// After a failure the note is still placed, but without curve or beads.
bool SplineNoteObject::ValidateHoldNotePoints(
    const std::vector<SplineNoteData::SplineNotePoint>* points) {
  const auto fail = [](const char* why) {
    Log::Error("{}", why);
    return false;
  };
  if (!points) return fail("HoldNotePoints invalid: null");
  if (points->empty()) return fail("HoldNotePoints invalid: empty");
  if (points->front().RelativeBeatTime != 0.0f) {
    return fail("HoldNotePoints invalid: first point doesn't begin at 0");
  }
  for (size_t i = 0; i < points->size(); ++i) {
    if ((*points)[i].RelativeBeatTime < 0.0f) {
      return fail("HoldNotePoints invalid: point has negative beat time");
    }
    if (i > 0 && (*points)[i].RelativeBeatTime == (*points)[i - 1].RelativeBeatTime) {
      return fail("HoldNotePoints invalid: nonunique beat time");
    }
  }
  return true;
}

Routine SplineNoteObject::InitializationOverTime(QMNoteDataPtr note,
                                                 Ref<QMRhythmGameSettings> settings) {
  if (initialization.IsActive()) {
    Log::Error("Trying to start InitializationOverTime while the SNO is still initializing");
  }
  const Ref<VPRhythmGameSettings> vpSettings = settings.As<VPRhythmGameSettings>();
  if (!vpSettings) {
    Log::Error("Something went wrong trying to cast rhythmGameSettings to rhythmGameSettings");
  }
  if (NoteDataTypeOf(*note) != &ClassOf<SplineNoteData>()) {
    Log::Error("Wrong initialization data ({0}) for {1}", NoteDataTypeOf(*note)->GetName(),
               GetClassName());
  }
  _splineNoteData = std::dynamic_pointer_cast<SplineNoteData>(note);
  // State left from an earlier note is cleared before anything is built.
  _currentScore = 0.0f;
  _hasBeenInPlay = false;
  _cachedHoldNotePoints = _splineNoteData->NotePositionData();
  _notePointObjects.clear();
  const float beatLength = settings->DistanceBetweenBeatsMeters();

  if (ValidateHoldNotePoints(&_cachedHoldNotePoints)) {
    // Each lending lays a curve of its own.
    if (const Ref<Transform> previous = GetTransform()->FindChild(kSplineName)) {
      Destroy(previous->GetSceneObject());
      // Detaching takes the old curve out from under the note at once, so a later search by name
      // cannot find it here.
      previous->SetParent(nullptr);
    }
    const Ref<SceneObject> holder = SceneObject::Create(kSplineName, GetTransform());
    holder->GetTransform()->SetLocalPosition(Vec3::Zero());
    _spline = holder->AddComponent<Curvanta::BezierSpline>();
    for (size_t i = 0; i < _cachedHoldNotePoints.size(); ++i) {
      const SplineNoteData::SplineNotePoint& point = _cachedHoldNotePoints[i];
      if (i == 0) _headTransform->SetLocalPosition({point.Position.x, point.Position.y, 0.0f});
      const Ref<Curvanta::BezierPoint> inserted = _spline->InsertNewPointAt(static_cast<int>(i));
      // Beats become depth: a point at relative beat 2 with 3 m between beats lies 6 m along z
      // from the note. The note's position is read anew for each point, because a frame passes
      // between them.
      inserted->SetPosition(GetTransform()->GetPosition() +
                            Vec3{point.Position.x * _scaleMultiplier,
                                 point.Position.y * _scaleMultiplier,
                                 point.RelativeBeatTime * beatLength});
      co_yield Wait::NextFrame();
    }
    _spline->AutoConstructSpline();
    const float length = _splineNoteData->NoteLength();
    // The added 1 gives a bead at both ends: density 2, multiplier 1 and length 4 make 9 beads,
    // with t rising by 1/8. A maximum score of 900 then makes each bead worth 100.
    const int beadCount =
        static_cast<int>(std::floor(_splineNoteData->Density * _densityMultiplier * length + 1.0f));
    _scoreValuePerSplinePoint = _splineNoteData->MaximumPossibleScore() / beadCount;
    for (int j = 0; j < beadCount; ++j) {
      // A curve of one bead puts it at the start.
      const float t = beadCount > 1 ? static_cast<float>(j) / (beadCount - 1) : 0.0f;
      RentSplineNotePointObject(t, *_spline, settings);
      co_yield Wait::NextFrame();
    }
  }
  // SetUpBead hides each bead, so a half-built note shows none of them; they appear together here.
  for (const Ref<SplineNotePointObject> bead : _notePointObjects) {
    bead->GetSceneObject()->SetActive(true);
  }
  // Done last: curve and beads were laid around the note's earlier position and, as its children,
  // move along with it.
  GetTransform()->SetLocalPosition({0.0f, SpawnHeightOffset, note->BeatTime * beatLength});
  initialization = {};
}

void SplineNoteObject::SetUpBead(SplineNotePointObject& bead, float t,
                                 Curvanta::BezierSpline& spline) {
  const Vec3 position = spline.GetPoint(Math::Clamp01(t));
  bead.GetTransform()->SetParent(GetTransform());
  bead.GetTransform()->SetPosition(position);
  _notePointObjects.push_back(&bead);
  bead.TimeFraction = t;
  bead.Initialize(noteData, nullptr, GetTransform(), manager);
  bead.GetSceneObject()->SetActive(false);
  // The bead was initialized with the whole note's data, so its own beat is set afterwards. For a
  // note at beat 8 of length 4, a t of 0.25 gives beat 9.
  bead.BeatTime = noteData->BeatTime + _splineNoteData->NoteLength() * t;
  bead.SetNoteChapterTempo(GetNoteChapterTempo());
}

Ref<SplineNotePointObject> SplineNoteObject::RentSplineNotePointObject(
    float t, Curvanta::BezierSpline& spline, Ref<QMRhythmGameSettings>) {
  const Ref<SplineNotePointObject> bead = GetController()
                                              ->NotePoolManager()
                                              ->Rent(&ClassOf<SplineNotePointObject>())
                                              .As<SplineNotePointObject>();
  // A bead that cannot be rented is left out of the list, and UpdateScore divides by the beads
  // really there.
  if (!bead) {
    Log::Error("Cannot make spline note point for some reason");
    return nullptr;
  }
  SetUpBead(*bead, t, spline);
  return bead;
}

Ref<SplineNotePointObject> SplineNoteObject::InstantiateSplineNotePointObject(
    float t, Curvanta::BezierSpline& spline, Ref<QMRhythmGameSettings> settings) {
  const Ref<VPRhythmGameSettings> vpSettings = settings.As<VPRhythmGameSettings>();
  const Ref<SplineNotePointObject> bead =
      Instantiate(vpSettings->SplineNotePointObjectPrototype(), GetTransform());
  SetUpBead(*bead, t, spline);
  return bead;
}

void SplineNoteObject::OnReturn() {
  // The routine has to stop before Teardown, or it would go on renting beads for a note already
  // given back.
  initialization.StopIfActive();
  initialization = {};
  Teardown();
  VPNoteObject::OnReturn();
}

void SplineNoteObject::Teardown() {
  const Ref<VPRhythmGameController> controller = GetController();
  for (const Ref<SplineNotePointObject> bead : _notePointObjects) {
    if (bead && controller) controller->NotePoolManager()->Return(bead);
  }
  _notePointObjects.clear();
}

float SplineNoteObject::UpdateScore(float beat, float) {
  _hasBeenInPlay = true;
  // The hit effect is given the length of the whole note: 4 beats at a tempo of 120 make 4 * 0.5 =
  // 2 s.
  if (PassedNotePointThisFrame(beat, 0.0f)) {
    const float seconds = (noteData->EndBeatTime() - noteData->BeatTime) *
                          QMTempoHelper::SecondsPerBeat(GetNoteChapterTempo());
    if (const Ref<VPRhythmGameEffectsController> effects = GetEffectsController()) {
      effects->OnNoteHitEffect(VPRhythmGameEffectsController::EffectSide::Both, seconds);
    }
  }
  float sum = 0.0f;
  const auto count = static_cast<float>(_notePointObjects.size());
  for (const Ref<SplineNotePointObject> bead : _notePointObjects) {
    // Beads further off keep the subscore they last had. A bead at beat 9 is scored at beat 7.5
    // but no longer at beat 11, as the limit itself is excluded.
    if (std::fabs(bead->BeatTime - beat) < kBeadScoringBeats) {
      bead->CurrentSubscore = bead->UpdateScore(beat, bead->CurrentSubscore);
    }
    // The total is the mean of the subscores: 100, 100, 0 and 0 give 50. With no beads the loop
    // does not run, so there is no division by zero and the score is 0.
    sum += bead->CurrentSubscore / count;
  }
  _currentScore = sum;
  _lastFrameBeatsSinceNoteStart = beat - noteData->BeatTime;
  return sum;
}

// The amount counts in beads: at 100 a bead, 0.5 adds 50, held between 0 and the note's maximum.
// The next UpdateScore replaces the result with the mean of the beads.
void SplineNoteObject::GooParticlesOnGooEatenDuringFrameEvent(float amount) {
  _currentScore = Math::Clamp(_currentScore + _scoreValuePerSplinePoint * amount, 0.0f,
                              _splineNoteData->MaximumPossibleScore());
}

}  // namespace vp
