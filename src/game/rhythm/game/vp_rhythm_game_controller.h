#pragma once

#include <memory>

#include "game/rhythm/base/qm_rhythm_game_controller.h"

namespace vp {

class PauseStateHelper;
class Text;
class VPAudioEvent;
class VPRhythmGameManager;
class VPRhythmGameSettings;
class VPSongData;

/// The game's rhythm controller: it plays the song through a scheduled sound event, keeps the lane
/// anchor level with the mech, stops the song clock while the game is paused, and keeps the combo,
/// the health and the count of each grade.
class VPRhythmGameController : public QMRhythmGameController {
 public:
  enum class ScoreGrade { A = 0, B = 1, C = 2, D = 3, E = 4, F = 5 };

  Ref<QMSongData> SongData() const override;
  Ref<QMRhythmGameSettings> RhythmGameSettings() const override;
  void Initialize(Ref<QMRhythmGameManager> manager) override;

  /// Chooses the song; before the manager starts.
  void SetSongDataAndGameSettings(Ref<VPSongData> songData, Ref<VPRhythmGameSettings> settings);
  /// One graded note: combo, health, counts and the displays.
  void ReceiveScoreGrade(ScoreGrade grade);
  void IncreaseCombo();
  void EndCombo();
  void IncreaseHealth();
  void DecreaseHealth();
  /// Raises the lane root by the player's eye height.
  void SetPlayerHeight();
  /// The camera's height, or on a flat screen that of the mech's eye over its feet.
  static float GetPlayerEyeHeight();
  float GetSecondsDurationForBeatLength(float beats) const;
  /// Of the clip, in seconds.
  float SongLength() const;
  Ref<VPRhythmGameManager> VPManager() const;

  int CurrentCombo() const { return _currentCombo; }
  int MaxCombo() const { return _maxCombo; }
  float CurrentHealthLevel() const { return _currentHealthLevel; }
  int ScoreGradeCountA() const { return _scoreGradeCountA; }
  int ScoreGradeCountB() const { return _scoreGradeCountB; }
  int ScoreGradeCountC() const { return _scoreGradeCountC; }
  int ScoreGradeCountD() const { return _scoreGradeCountD; }
  int ScoreGradeCountE() const { return _scoreGradeCountE; }
  int ScoreGradeCountF() const { return _scoreGradeCountF; }

  void PlayTouchNoteScoreASound();
  void PlayTouchNoteScoreBSound();
  void PlayTouchNoteScoreCSound();
  void PlayTouchNoteScoreDSound();
  void PlayTouchNoteScoreESound();
  void PlayTouchNoteScoreFSound();
  void PlayTouchNoteFailSound();
  void PlaySplineNoteSuccessSound();
  void PlayWallNoteHitSound();

  void DoPauseAction();
  void DoResumeActions();

 protected:
  void SetupAudio() override;
  void PlayAudio() override;
  void UpdateRhythmGame() override;

  void WhenDestroyed() override;

 private:
  VP_DESCRIBED(VPRhythmGameController);

  void OnPauseStateChanged(bool isPaused);
  /// Holds the song where it stands until the pause menu has uncovered the view.
  void HoldTheSong();
  void ResumeNow();
  void ShowTestScore();
  void FollowMech();
  int& GradeCount(ScoreGrade grade);

  Ref<VPAudioEvent> _musicPlayer;
  Ref<Transform> _playerFollowingTransform;
  float _gameplayYOffset = 0.5f;
  float _gameplayZOffset = 5.0f;
  Ref<VPSongData> _songData;
  Ref<VPRhythmGameSettings> _rhythmGameSettings;
  Ref<Text> _testScoreText;
  Ref<VPAudioEvent> _splineNoteSuccessSound;
  Ref<VPAudioEvent> _touchNoteScoreASound;
  Ref<VPAudioEvent> _touchNoteScoreBSound;
  Ref<VPAudioEvent> _touchNoteScoreCSound;
  Ref<VPAudioEvent> _touchNoteScoreDSound;
  Ref<VPAudioEvent> _touchNoteScoreESound;
  Ref<VPAudioEvent> _touchNoteScoreFSound;
  Ref<VPAudioEvent> _wallNoteHitSound;
  int _currentCombo = 0;
  int _maxCombo = 0;
  float _currentHealthLevel = 1.0f;
  float _healthIncreaseStep = 0.02f;
  float _healthDecreaseStep = 0.1f;
  int _scoreGradeCountA = 0;
  int _scoreGradeCountB = 0;
  int _scoreGradeCountC = 0;
  int _scoreGradeCountD = 0;
  int _scoreGradeCountE = 0;
  int _scoreGradeCountF = 0;
  double _pauseStartTime = 0.0;
  double _pauseEndTime = 0.0;
  bool _scoresFinal = false;
  bool _rhythmGameControllerIsPaused = false;
  bool _resumesOnceUncovered = false;  // the pause is over, but the view is still covered
  bool _songHeld = false;              // its sound is paused by this controller
  std::shared_ptr<PauseStateHelper> _pauseStateHelper;
};
VP_ENUM(VPRhythmGameController::ScoreGrade, A, B, C, D, E, F);

}  // namespace vp
