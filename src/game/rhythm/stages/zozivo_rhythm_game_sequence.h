#pragma once

#include "game/story/sequences/vp_sequence_big_coroutine.h"

namespace vp {

class RestrictionController;
class TimelinePlayer;
class ZozivoRhythmGameManager;

/// The credits: starts itself, plays the last song with the credits animation in step with it, and
/// opens the main menu as the end of the game.
class ZozivoRhythmGameSequence final : public VPSequenceBigCoroutine {
 public:
  /// Warms the timeline up, then starts the sequence; hides the cockpit display.
  void Initialize(Ref<ZozivoRhythmGameManager> manager);

 protected:
  Routine SequenceBody() override;
  void WhenWoken() override;
  void WhenDisabled() override;
  void WhenDestroyed() override;

 private:
  VP_DESCRIBED(ZozivoRhythmGameSequence);

  Routine C_WarmUpTimeline();
  Routine C_DelayedTimeline();
  Routine C_Song();
  static void SetCockpitDisplayHidden(bool hidden);

  Ref<Transform> _gameplayTeleportTarget;
  Ref<SceneObject> _animationParentForCredits;
  Ref<TimelinePlayer> _timelineComponent;
  bool _shouldDoZoomOutInCode = false;
  float _extraTimeAfterSongEnd = 0.1f;
  Ref<ZozivoRhythmGameManager> _manager;
  Ref<RestrictionController> _restrictionController;
};

}  // namespace vp
