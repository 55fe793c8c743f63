#pragma once

#include <vector>

#include "game/dialogue/dialogue_fwd.h"
#include "game/story/sequences/vp_sequence_big_coroutine.h"

namespace vp {

class CustomDialogueActionSubscription;
class GenericNPCAnimationController;
class LoopingSequencesManager;
class MechCollisionTrigger;
class RatVent;
class RoroRat;
class VaviraContoller;
class VPCustomDialogueActionHandle;
class VPNpc;

/// A conversation with Vavira at the take-a-number desk. It starts when the mech comes near,
/// retrying while other district talk is busy, plays one main conversation, and drives Vavira's
/// animations, the blackouts and Zozivo's remarks from a vent through dialogue actions.
class BaseVaviraSequence : public VPSequenceBigCoroutine {
 public:
  static const VPCustomDialogueActionHandle cda_VaviraPointNumber;
  static const VPCustomDialogueActionHandle cda_VaviraPointExit;
  static const VPCustomDialogueActionHandle cda_VaviraCocksHead;
  static const VPCustomDialogueActionHandle cda_VaviraIdle;
  static const VPCustomDialogueActionHandle cda_VaviraAnnoyed;
  static const VPCustomDialogueActionHandle cda_VaviraShoo;
  static const VPCustomDialogueActionHandle cda_NPCBlackout;
  static const VPCustomDialogueActionHandle cda_NPCBlackoutEnd;
  static const VPCustomDialogueActionHandle cda_StopPointSquence;
  /// Its float argument is "Seconds To Hold in Vent".
  static const VPCustomDialogueActionHandle cda_ZozivoInterrupt;

  /// Finishes it, then switches its triggers off as it is told.
  void MarkFinished() override;
  /// Also raises `ConvoEnded`.
  void CleanUpSequence() override;

  virtual void OnExitTrigger();
  virtual void OnEnterTrigger();
  /// Each call adds another set.
  virtual void SubscribeVaviraActions();
  virtual void StopPointBugSequence();
  virtual void VaviraCockHead();
  virtual void VaviraShoo();
  virtual void VaviraPointExit();
  virtual void VaviraIdle();
  virtual void BugPointingNumber();
  virtual void VaviraAnnoyed();
  virtual void TriggersUnsubs();
  virtual void SetMainConvoPaused(bool paused);
  virtual void CheckIfSequenceCanBePlayed();
  virtual void TryPlayingAgainInSeconds(float seconds);
  virtual void BlackoutEffectStart();
  void BlackoutEffectEnd();

  /// A fresh instance of the bark, tried as an interrupt.
  static void TryBark(Ref<VPBarkContainer> bark);

  bool HasWalkedOut() const { return walkedOut; }
  bool HasReachedStopPoint() const { return _hasReachedStopPoint; }

  Ref<LoopingSequencesManager> loopingManager;
  Ref<VPNpc> vavira;
  Ref<VaviraContoller> vaviraController;
  /// Seconds between the tries while other district talk is busy.
  float waitToTryAgainSeconds = 25.0f;
  Ref<VPBarkContainer> bark_walkOut;
  Ref<VPConversationBeatData> mainConversation;
  /// Null before the first.
  BeatInstancePtr mainConvoInstance;
  /// Switch the triggers off when it finishes.
  bool turnOffEnter = true;
  bool turnOffExit = true;
  /// Raised at every clean-up.
  Event<> ConvoEnded;
  /// Has no effect.
  bool canStart = true;
  Ref<MechCollisionTrigger> enterTrigger;
  Ref<MechCollisionTrigger> exitTrigger;

 protected:
  /// In place of the sequence's own start: a Vavira talk is never restored as already seen.
  void WhenStarted() override;
  Routine SequenceBody() override;

  bool walkedOut = false;
  bool _hasReachedStopPoint = false;
  Ref<RoroRat> _roroRat;
  std::vector<Ref<RatVent>> _hangoutVents;
  Ref<RatVent> _currentVent;
  bool _isInBlackoutEffect = false;

 private:
  VP_DESCRIBED(BaseVaviraSequence);

  void SetupRat();
  void ZozivoStartsBark(const VPDialogueAction& action);
  Routine C_ZozivoFromVent(float hold);
  Routine C_TryPlayingAgain(float seconds);

  std::shared_ptr<CustomDialogueActionSubscription> zozivoSubscription;
};

/// Turns Vavira's states into the triggers of her animator.
class VaviraContoller final : public Component {
 public:
  enum class VaviraState {
    Idle,
    PointExit,
    PointNumber,
    Annoyed,
    Shoo,
    ReadingScreen,
    CockHead,
    RertunType,
    None
  };

  /// Any state but `None` sets its trigger and becomes the present one.
  void SetAnimation(VaviraState state);
  VaviraState GetCurrState() const { return currState; }

 private:
  VP_DESCRIBED(VaviraContoller);

  Ref<GenericNPCAnimationController> animationController;
  VaviraState currState = VaviraState::None;
};
VP_ENUM(VaviraContoller::VaviraState, Idle, PointExit, PointNumber, Annoyed, Shoo, ReadingScreen,
        CockHead, RertunType, None);

}  // namespace vp
