#pragma once

#include "game/story/sequences/vp_sequence_big_coroutine.h"

namespace vp {

class Animator;
class MergeRhythmGameManager;
class RestrictionController;
class VPSpawnPoint;

/// The upload: puts the player into the mech at the gameplay spot, unfolds the display, plays the
/// song while the upload animation runs in step with it, folds the display away and offers the
/// headset with which the player goes on.
class MergeRhythmGameSequence final : public VPSequenceBigCoroutine {
 public:
  /// Before the rhythm game is initialised: the display starts folded.
  void Initialize(Ref<MergeRhythmGameManager> manager);
  /// The animator of the upload animation.
  Ref<Animator> animationToUse() const;

 protected:
  Routine SequenceBody() override;
  void WhenWoken() override;
  void WhenDestroyed() override;

 private:
  VP_DESCRIBED(MergeRhythmGameSequence);

  Routine C_Intro();
  Routine C_Song();
  Routine C_Ending();
  /// Over 1.5 s, overshooting on the way: from folded to open, or back.
  Routine C_FoldDisplay(bool unfold);

  Ref<Transform> _gameplayTeleportTarget;
  Ref<Transform> _originalSpawnTarget;
  Ref<SceneObject> _animationParentAlternate;
  Ref<SceneObject> _continueHeadset;
  Ref<VPSpawnPoint> uploadAnimationSpawnPoint;
  Ref<Animator> daverudAnimator;
  Ref<Transform> TopUiPivot;
  Ref<Transform> BottomUiPivot;
  /// False: the animation plays alone, without a song.
  bool _mergeGameplayEnabled = false;
  Ref<MergeRhythmGameManager> _manager;
  Ref<RestrictionController> _restrictionController;
};

}  // namespace vp
