#pragma once

#include "game/rhythm/base/qm_rhythm_game_manager.h"

namespace vp {

class VPRhythmGameController;
class VPRhythmGameEffectsController;
class VPRhythmGameHandEffectsController;
class VPRhythmGameUIController;

/// The scene's one rhythm manager. When it first becomes active it initialises the display, the
/// effects and then the controller.
class VPRhythmGameManager : public QMRhythmGameManager {
 public:
  static constexpr char EDITOR_PREF_TEST_MODE_ENABLED[] = "RhythmGameTestModeEnabled";
  static constexpr char EDITOR_PREF_FORCE_WIN_LOSS[] = "RhythmGameForceWinLoss";

  /// The scene's manager, or nothing.
  static inline Ref<VPRhythmGameManager> I;

  Ref<QMRhythmGameController> Controller() const override;
  Ref<VPRhythmGameController> GetVPRhythmGameController() const { return _controller; }
  Ref<VPRhythmGameHandEffectsController> HandEffects() const { return _handEffects; }
  Ref<VPRhythmGameUIController> UIController() const { return _uiController; }
  Ref<VPRhythmGameEffectsController> EffectsController() const { return _gameEffectsController; }

  /// Starts the song and puts the hands' effects on the mech. False, with an error line naming
  /// `singer`, when the game was never initialised.
  bool StartSong(std::string_view singer);
  /// `StartSong`, then waits for the song's end and takes the hands' effects off the mech.
  Routine C_PlaySong(std::string singer);

  static bool ForceOneHanded() { return false; }
  /// The developer switches are off in the game.
  static bool EditorPreferenceRhythmGameTestModeEnabled() { return false; }
  static std::optional<bool> EditorPreferenceRhythmGameForceWinLoss() { return std::nullopt; }

 protected:
  void WhenStarted() override;
  void WhenDestroyed() override;

 private:
  VP_DESCRIBED(VPRhythmGameManager);

  Ref<VPRhythmGameController> _controller;
  Ref<VPRhythmGameHandEffectsController> _handEffects;
  Ref<VPRhythmGameUIController> _uiController;
  Ref<VPRhythmGameEffectsController> _gameEffectsController;
};

}  // namespace vp
