#pragma once

#include <vector>

#include "game/rhythm/game/vp_note_object.h"
#include "game/rhythm/game/vp_song_data.h"

namespace vp {

class SplineNotePointObject;
namespace Curvanta {
class BezierSpline;
}

/// A curve along the lane to sweep a hand through, beaded with point objects that each count as an
/// untimed touch. It builds itself over several frames when it is lent out, and scores the share of
/// its beads that were broken.
class SplineNoteObject final : public VPNoteObject {
 public:
  /// Starts building the curve and the beads, one a frame.
  void Initialize(QMNoteDataPtr noteData, Ref<QMRhythmGameSettings> rhythmGameSettings,
                  Ref<Transform> parent, Ref<QMRhythmGameManager> manager) override;
  /// Gives every bead back, and stops a build that is still running.
  void OnReturn() override;
  float UpdateScore(float beatTimeSinceChapterStart, float currentNoteScore) override;
  NoteDataType GetNoteDataType() const override;

  /// False, with an error, for points that cannot make a curve.
  static bool ValidateHoldNotePoints(const std::vector<SplineNoteData::SplineNotePoint>* points);
  Ref<SplineNotePointObject> RentSplineNotePointObject(float t, Curvanta::BezierSpline& spline,
                                                       Ref<QMRhythmGameSettings> settings);
  Ref<SplineNotePointObject> InstantiateSplineNotePointObject(float t,
                                                              Curvanta::BezierSpline& spline,
                                                              Ref<QMRhythmGameSettings> settings);
  /// For the goo particles' event: adds the share of the beads that the goo eaten stands for.
  void GooParticlesOnGooEatenDuringFrameEvent(float amount);

 private:
  VP_DESCRIBED(SplineNoteObject);

  Routine InitializationOverTime(QMNoteDataPtr note, Ref<QMRhythmGameSettings> settings);
  void Teardown();
  void SetUpBead(SplineNotePointObject& bead, float t, Curvanta::BezierSpline& spline);

  Ref<Transform> _headTransform;
  Ref<Curvanta::BezierSpline> _spline;
  std::shared_ptr<SplineNoteData> _splineNoteData;
  std::vector<SplineNoteData::SplineNotePoint> _cachedHoldNotePoints;
  std::vector<Ref<SplineNotePointObject>> _notePointObjects;
  float _scoreValuePerSplinePoint = 0.0f;
  float _currentScore = 0.0f;
  bool _hasBeenInPlay = false;
  float _densityMultiplier = 1.0f;
  float _scaleMultiplier = 0.5f;
  RoutineHandle initialization;
};

}  // namespace vp
