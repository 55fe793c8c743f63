/*
 * Drives a song from its scheduled start to the end screen and keeps the player's results. The
 * song data must be chosen before SetupAudio builds the music event, which PlayAudio then
 * schedules at DspTimeSongStarted. The chart counts from that same time, so a resume moves it to
 * keep notes and sound together. UpdateRhythmGame first settles a pending resume, then does its
 * work only while not paused. Grades come in through ReceiveScoreGrade, which changes combo,
 * health and counts and passes the result on to the displays.
 */
#include "game/rhythm/game/vp_rhythm_game_controller.h"

#include "engine/audio/audio.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/base/log.h"
#include "engine/scene/prelude.h"
#include "engine/ui/text.h"
#include "game/audio/vp_audio_emitter.h"
#include "game/audio/vp_audio_event.h"
#include "game/dialogue/subtitles/subtitle_runner.h"
#include "game/mech/hub/vp_mech.h"
#include "game/render/camera/vp_camera_access.h"
#include "game/rhythm/base/qm_tempo_helper.h"
#include "game/rhythm/game/vp_rhythm_game_effects_controller.h"
#include "game/rhythm/game/vp_rhythm_game_manager.h"
#include "game/rhythm/game/vp_rhythm_game_settings.h"
#include "game/rhythm/game/vp_rhythm_game_ui_controller.h"
#include "game/rhythm/game/vp_song_data.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/menus/pause/pause_state_helper.h"
#include "game/shell/menus/pause/vp_pause_menu_controller.h"
#include "game/shell/menus/settings/settings_manager.h"

namespace vp {

VP_DESCRIBE(VPRhythmGameController, QMRhythmGameController) {
  VP_FIELDS(_playerFollowingTransform, _gameplayYOffset, _gameplayZOffset, _songData,
            _rhythmGameSettings, _testScoreText, _splineNoteSuccessSound, _touchNoteScoreASound,
            _touchNoteScoreBSound, _touchNoteScoreCSound, _touchNoteScoreDSound,
            _touchNoteScoreESound, _touchNoteScoreFSound, _wallNoteHitSound, _healthIncreaseStep,
            _healthDecreaseStep);
  VP_OPERATIONS(SetPlayerHeight);
  VP_READOUT("combo", self.CurrentCombo());
  VP_READOUT("maxCombo", self.MaxCombo());
  VP_READOUT("health", self.CurrentHealthLevel());
  VP_READOUT("gradesA", self.ScoreGradeCountA());
  VP_READOUT("gradesB", self.ScoreGradeCountB());
  VP_READOUT("gradesC", self.ScoreGradeCountC());
  VP_READOUT("gradesD", self.ScoreGradeCountD());
  VP_READOUT("gradesE", self.ScoreGradeCountE());
  VP_READOUT("gradesF", self.ScoreGradeCountF());
}

Ref<QMSongData> VPRhythmGameController::SongData() const { return _songData; }

Ref<QMRhythmGameSettings> VPRhythmGameController::RhythmGameSettings() const {
  return _rhythmGameSettings;
}

// SetupAudio and SongLength use the song data without a check, so it must be set before either
// runs.
void VPRhythmGameController::SetSongDataAndGameSettings(Ref<VPSongData> songData,
                                                        Ref<VPRhythmGameSettings> settings) {
  _songData = songData;
  _rhythmGameSettings = settings;
}

Ref<VPRhythmGameManager> VPRhythmGameController::VPManager() const {
  return manager.As<VPRhythmGameManager>();
}

void VPRhythmGameController::Initialize(Ref<QMRhythmGameManager> newManager) {
  // FollowMech moves the anchor along the world's Z axis alone, which matches the lane only while
  // the root has no yaw. A turned root is logged, and the setup goes on.
  if (GetTransform()->GetEuler().y != 0.0f) {
    Log::Error("Rhythm game must be oriented with the Z axis!");
  }
  // The offset is added to the present position, so a second Initialize would raise the anchor
  // again. FollowMech later keeps the height it finds, and the offset lasts.
  _playerFollowingTransform->SetLocalPosition(_playerFollowingTransform->GetLocalPosition() +
                                              Vec3{0.0f, _gameplayYOffset, 0.0f});
  const Ref<VPRhythmGameController> self = this;
  _pauseStateHelper = PauseStateHelper::Create([self](bool isPaused) {
    if (self) self->OnPauseStateChanged(isPaused);
  });
  QMRhythmGameController::Initialize(newManager);
}

void VPRhythmGameController::WhenDestroyed() {
  // The helper is empty when Initialize has not run.
  if (_pauseStateHelper) _pauseStateHelper->Dispose();
}

void VPRhythmGameController::SetupAudio() {
  const Ref<SceneObject> holder = SceneObject::Create("RhythmGameVPAudioEvent", GetTransform());
  _musicPlayer = holder->AddComponent<VPAudioEvent>();
  VPAudio::VPAudioData& data = _musicPlayer->GetData();
  data.clipData = std::make_shared<VPAudioClip>(_songData->SongAudio(), 1.0f, 0.0f);
  data.clipData->spatialized = false;
  // A scheduled event begins at a given time of the audio clock and not on the frame that asks for
  // it, so PlayAudio can hand over the chart's own start time.
  data.eventType = VPAudio::VPAudioData::EventType::DSPScheduled;
  data.spatialized = false;
  // The chart runs on the audio clock, which slow motion and a reset's wipe leave alone: the song
  // keeps its pitch with it, or it would fall behind its notes.
  data.bypassMixerPitch = true;
}

void VPRhythmGameController::PlayAudio() {
  // The subtitles below are attached to this event, so it is played before they are run.
  _musicPlayer->PlayEvent(GetTransform(), DspTimeSongStarted, 0.0f, false, true);
  if (const Ref<VPRhythmGameManager> vpManager = VPManager()) {
    vpManager->EffectsController()->OnGameplayStarted();
  }
  const std::string subtitleId = SongSubtitleId();
  // Without a settings manager the subtitles count as off.
  const bool subtitlesOn =
      Vennport::Settings::SettingsManager::Instance &&
      Vennport::Settings::SettingsManager::Instance->GetSave().SubtitlesEnabled;
  if (!subtitleId.empty() && SubtitleRunner::Instance && subtitlesOn) {
    SubtitleRunner::Instance->RunSubtitlesAudioEvent(_musicPlayer, subtitleId);
  }
}

void VPRhythmGameController::UpdateRhythmGame() {
  // This stands before the pause check, so the frame that finds the view uncovered resumes and
  // goes straight on with its update.
  if (_resumesOnceUncovered && !Vennport::Menus::VPPauseMenuController::IsUncoveringTheView()) {
    ResumeNow();
  }
  if (_rhythmGameControllerIsPaused) return;
  ShowTestScore();
  // The latch is set before the screen is looked for, so the scores are read at most once, and a
  // missing screen is not tried again on each frame. The status is read ahead of the base update:
  // a finish which that update brings about is seen on the next frame.
  if (CurrentPlayStatus() == PlayStatus::Finished && !_scoresFinal) {
    _scoresFinal = true;
    const Ref<VPRhythmGameManager> vpManager = VPManager();
    if (vpManager && vpManager->UIController()->EndScoreScreen) {
      vpManager->UIController()->EndScoreScreen->ReadScores();
    }
  }
  if (CurrentPlayStatus() == PlayStatus::Playing) FollowMech();
  QMRhythmGameController::UpdateRhythmGame();
}

void VPRhythmGameController::ShowTestScore() {
  if (!_testScoreText || !CurrentChapterObject()) return;
  // The stray parenthesis is the display's own.
  _testScoreText->SetText(fmt::format("{0:.2f})", CurrentChapterBeatTime()));
}

// Only the world Z changes: with the mech's root at 12 and the default offset of 5 the anchor
// stands at 17. Without a mech it stays where it is.
void VPRhythmGameController::FollowMech() {
  const Ref<VPMech> mech = VPGlobals::GetMech();
  if (!mech) return;
  const Vec3 anchor = _playerFollowingTransform->GetPosition();
  _playerFollowingTransform->SetPosition(
      {anchor.x, anchor.y, mech->GetRootPosition().z + _gameplayZOffset});
}

void VPRhythmGameController::OnPauseStateChanged(bool isPaused) {
  if (isPaused) {
    // A new pause cancels a resume that still waits for the view. The controller never left its
    // paused state then, so the first start time must stand: paused at 100, let go at 110 under
    // cover, paused again at 111 and resumed at 120, the pause is 20 seconds long and not 9.
    _resumesOnceUncovered = false;
    if (_rhythmGameControllerIsPaused) return;
    _pauseStartTime = Audio::Now();
    DoPauseAction();
  } else if (_rhythmGameControllerIsPaused) {
    // The menu lets the game go on before its transition has uncovered the view: the notes would
    // pass unseen meanwhile.
    if (Vennport::Menus::VPPauseMenuController::IsUncoveringTheView()) {
      // The controller stays paused while it waits, and UpdateRhythmGame calls ResumeNow later.
      HoldTheSong();
      _resumesOnceUncovered = true;
      return;
    }
    ResumeNow();
  }
}

void VPRhythmGameController::HoldTheSong() {
  const Ref<VPAudioEvent::Emitter> music =
      _musicPlayer ? _musicPlayer->GetLastAttachedEmitter() : nullptr;
  // Only a song that is sounding is held, and only once. The flag marks the pause as this
  // controller's own, so that ResumeNow does not resume a sound it did not stop.
  if (_songHeld || !music || !music->IsPlaying()) return;
  music->Pause();
  _songHeld = true;
}

void VPRhythmGameController::ResumeNow() {
  _resumesOnceUncovered = false;
  const Ref<VPAudioEvent::Emitter> music =
      _musicPlayer ? _musicPlayer->GetLastAttachedEmitter() : nullptr;
  // The exchange clears the flag even if the emitter is gone, so a stale hold cannot reach a later
  // resume.
  if (std::exchange(_songHeld, false) && music) music->Resume();
  // DoResumeActions measures the pause from this time, so it has to be taken first.
  _pauseEndTime = Audio::Now();
  DoResumeActions();
}

// Raises the flag alone. The times of the pause are kept by OnPauseStateChanged and ResumeNow, and
// DoResumeActions relies on them.
void VPRhythmGameController::DoPauseAction() { _rhythmGameControllerIsPaused = true; }

void VPRhythmGameController::DoResumeActions() {
  _rhythmGameControllerIsPaused = false;
  ForgetTheFramesBeatTimes();
  const Ref<VPAudioEvent::Emitter> music =
      _musicPlayer ? _musicPlayer->GetLastAttachedEmitter() : nullptr;
  const Ref<AudioSource> song = music ? music->flatSource : nullptr;
  // Both tests are needed to tell a song that was under way from one still waiting for its start:
  // the pause came no earlier than the start, and the source has played at least one sample.
  if (song && _pauseStartTime >= DspTimeSongStarted && song->GetTimeSamples() > 0) {
    // A song that had begun stopped and goes on where it stood, whenever the sound itself was
    // paused and resumed: the chart follows the song to the sample.
    const int rate = song->GetClip() ? song->GetClip()->GetSampleRate() : Audio::kSampleRate;
    // The start is worked back from the song's position: 480000 samples at a rate of 48000 are 10
    // seconds, so at clock time 250 the start becomes 240. The cast keeps the division from
    // dropping the fraction of a second.
    DspTimeSongStarted = Audio::Now() - static_cast<double>(song->GetTimeSamples()) / rate;
    return;
  }
  // The start moves by the length of the pause: due at 105 and paused from 100 to 130, the song
  // now starts at 135.
  DspTimeSongStarted += _pauseEndTime - _pauseStartTime;
  // A song that had not begun by the pause begins at the moved start, so that it keeps to the
  // chart.
  if (music) music->Reschedule(DspTimeSongStarted);
}

void VPRhythmGameController::ReceiveScoreGrade(ScoreGrade grade) {
  switch (grade) {
    case ScoreGrade::A:
    case ScoreGrade::B:
    case ScoreGrade::C:
      IncreaseCombo();
      IncreaseHealth();
      break;
    // D, E and F end the combo and cost health, as does a value outside the enum.
    default:
      EndCombo();
      DecreaseHealth();
  }
  // GradeCount would take an unknown value for an F, so it is kept out of the counts here. Its
  // combo and health loss above still stands.
  if (static_cast<int>(grade) < 0 || grade > ScoreGrade::F) {
    Log::Error("Unhandled score grade {0}", static_cast<int>(grade));
  } else {
    ++GradeCount(grade);
  }
  if (const Ref<VPRhythmGameManager> vpManager = VPManager()) {
    vpManager->UIController()->Judgement->ReceiveScoreGrade(grade);
    vpManager->UIController()->Score->SetScore(OverallScoreRatio());
  }
}

// Gives a reference, so that the caller counts up the member itself. The default serves F and
// leaves no path without a result.
int& VPRhythmGameController::GradeCount(ScoreGrade grade) {
  switch (grade) {
    case ScoreGrade::A:
      return _scoreGradeCountA;
    case ScoreGrade::B:
      return _scoreGradeCountB;
    case ScoreGrade::C:
      return _scoreGradeCountC;
    case ScoreGrade::D:
      return _scoreGradeCountD;
    case ScoreGrade::E:
      return _scoreGradeCountE;
    default:
      return _scoreGradeCountF;
  }
}

void VPRhythmGameController::IncreaseCombo() {
  ++_currentCombo;
  // The maximum follows the combo as it grows, so EndCombo can drop the combo without saving it:
  // runs of 7 and then 3 leave a maximum of 7.
  _maxCombo = std::max(_maxCombo, _currentCombo);
}

void VPRhythmGameController::EndCombo() { _currentCombo = 0; }

// Health stays between 0 and 1. With the default steps of 0.02 and 0.1, five good notes make up
// for one bad one, except that gains above 1 are lost.
void VPRhythmGameController::IncreaseHealth() {
  _currentHealthLevel = Math::Clamp01(_currentHealthLevel + _healthIncreaseStep);
}

void VPRhythmGameController::DecreaseHealth() {
  _currentHealthLevel = Math::Clamp01(_currentHealthLevel - _healthDecreaseStep);
}

/// A headset's camera is the possessed mech's eye. A flat screen looks on from behind the mech, and
/// the mech's own eye over its feet stands in for the camera's height.
float VPRhythmGameController::GetPlayerEyeHeight() {
  if (VPGlobals::I->currentGameMode != VPGameMode::NonVr) {
    return VPCameraAccess::Get().GetCameraHeight();
  }
  // A flat screen needs the mech to exist by the time this is called. Taking the feet from the eye
  // leaves out the mech's own altitude: an eye at 6.5 over feet at 2 gives 4.5 before the offset.
  const VPMech& mech = *VPGlobals::GetMech();
  return mech.eyeCenter->GetPosition().y - mech.motionRoot->GetPosition().y +
         VPCameraAccess::GetCameraHeightOffset();
}

void VPRhythmGameController::SetPlayerHeight() {
  const float height = GetPlayerEyeHeight();
  // The height is added to the present position, so each call raises the root once more by the
  // full height.
  _gameplayParentTransform->SetLocalPosition(_gameplayParentTransform->GetLocalPosition() +
                                             Vec3{0.0f, height, 0.0f});
}

float VPRhythmGameController::GetSecondsDurationForBeatLength(float beats) const {
  // This is the current chapter's tempo. For a note of a coming chapter the note's own
  // GetNoteChapterTempo may differ.
  return QMTempoHelper::ElapsedSeconds(beats, CurrentChapterTempo());
}

float VPRhythmGameController::SongLength() const { return _songData->SongAudio()->GetLength(); }

// The sound methods use their event fields without a check, so these must be assigned before the
// first note is judged.
void VPRhythmGameController::PlayTouchNoteScoreASound() { _touchNoteScoreASound->PlayOnSelf(); }
void VPRhythmGameController::PlayTouchNoteScoreBSound() { _touchNoteScoreBSound->PlayOnSelf(); }
void VPRhythmGameController::PlayTouchNoteScoreCSound() { _touchNoteScoreCSound->PlayOnSelf(); }
void VPRhythmGameController::PlayTouchNoteScoreDSound() { _touchNoteScoreDSound->PlayOnSelf(); }
void VPRhythmGameController::PlayTouchNoteScoreESound() { _touchNoteScoreESound->PlayOnSelf(); }
void VPRhythmGameController::PlayTouchNoteScoreFSound() { _touchNoteScoreFSound->PlayOnSelf(); }
void VPRhythmGameController::PlayTouchNoteFailSound() { PlayTouchNoteScoreFSound(); }
void VPRhythmGameController::PlaySplineNoteSuccessSound() { _splineNoteSuccessSound->PlayOnSelf(); }
void VPRhythmGameController::PlayWallNoteHitSound() { _wallNoteHitSound->PlayOnSelf(); }

}  // namespace vp
