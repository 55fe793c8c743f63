#pragma once

#include <limits>
#include <vector>

#include "engine/base/enum.h"
#include "game/chapters/interior/zozivo/base_zozivo_flashback_enabler.h"
#include "game/shell/scenes/vp_scene.h"

namespace vp {

class DataBodyCollisionTrigger;
class VPDialogueData;
class VPDialogueSource;
class VPHeadset;

/// Zozivo's voice in the flashback scenes: one source per flashback, of which the enabled
/// flashback's speaks.
class ZozivoVoiceoverSwitch final : public BaseZozivoFlashbackEnabler {
 public:
  /// Cuts in at once; before a source is chosen, the latest such line waits for it.
  void QueueDialogue(Ref<VPDialogueData> line);

 private:
  VP_DESCRIBED(ZozivoVoiceoverSwitch);

  void WhenStarted() override;
  Routine C_Setup();
  void PlayNow(Ref<VPDialogueData> line);

  Ref<VPDialogueSource> _zozivoVODialogueSourceFlashback1;
  Ref<VPDialogueSource> _zozivoVODialogueSourceFlashback2;
  Ref<VPDialogueSource> _zozivoVODialogueSourceFlashback3;
  Ref<VPDialogueSource> _zozivoVODialogueSourceFlashback4;
  Ref<VPDialogueSource> _currentDialogueSource;
  Ref<VPDialogueData> _delayedDialogueData;
};

/// Zozivo comments when the data body stands in its volume, and looks at it if asked, or while it
/// stays out of the volume.
class ZozivoVoiceoverTrigger final : public BaseZozivoFlashbackEnabler {
 public:
  Ref<VPDialogueData> GetNextDialogueDataToPlay();
  void CheckIfPlayerIsLookingAtNpc();
  bool CanSeeTriggerObject() const { return true; }

 private:
  VP_DESCRIBED(ZozivoVoiceoverTrigger);

  void WhenStarted() override;
  void EveryFrame() override;
  Routine C_Setup();
  void PlayNext(float now);

  bool _enabledInFlashback1 = false;
  bool _enabledInFlashback2 = false;
  bool _enabledInFlashback3 = false;
  bool _enabledInFlashback4 = false;
  bool _isEnabledInThisSequence = false;
  Ref<ZozivoVoiceoverSwitch> _zozivoVODialogueSource;
  std::vector<Ref<VPDialogueData>> _dialogueToPlay;
  int _currentClipIndex = 0;
  Ref<DataBodyCollisionTrigger> _collisionTrigger;
  /// Seconds between lines.
  float _repeatTimer = 20.0f;
  float _lastClipPlayTime = std::numeric_limits<float>::lowest();
  bool _invertTrigger = false;
  bool _triggeredByLookAt = true;
  /// Carried for the scene; the trigger always watches the volume.
  bool _triggeredByProximity = true;
  /// Degrees.
  float _angleThresholdLookAtTarget = 35.0f;
  /// Seconds.
  float _accumulatedTimeLookingAtTargetThreshold = 1.0f;
  float _accumulatedTimeLookingAtTrigger = 0.0f;
  bool _lookedAtTarget = false;
};

/// Zozivo's remarks whenever the top headset changes: a line on arriving in each listed scene, and
/// every minute after that a nudge to look for the headset or to move on.
class ZozivoFlashbackZozivoBrain final : public Component {
 public:
  enum class TimeoutMode { None = 0, LookForHeadset = 1, MoveOn = 2 };

  /// The remarks for one scene.
  struct SceneReactions {
    VPScene TargetScene;
    std::vector<Ref<VPDialogueData>> Reactions;
    int CurrentReactionIndex = 0;
    int totalVisits = 0;

    /// The next unused one, or none.
    Ref<VPDialogueData> GetSceneSpecificReaction();

    VP_DESCRIBED(SceneReactions);
  };

  /// The first one; it keeps its value for the rest of the run.
  static inline Ref<ZozivoFlashbackZozivoBrain> instance;

  static constexpr float kReactionDelay = 1.5f;

  TimeoutMode GetTimeoutMode() const { return timeoutMode; }
  const std::vector<SceneReactions>& GetSceneReactions() const { return SceneReactionsList; }

 private:
  VP_DESCRIBED(ZozivoFlashbackZozivoBrain);

  void WhenStarted() override;
  void EveryFrame() override;
  void WhenDestroyed() override;

  void OnTopHeadsetChanged(Ref<VPHeadset> newTop);
  Routine C_React(VPScene scene);
  static Ref<VPDialogueData> RandomOf(const std::vector<Ref<VPDialogueData>>& lines);
  void Queue(Ref<VPDialogueData> line);

  Ref<ZozivoVoiceoverSwitch> _voiceoverSwitch;
  std::vector<SceneReactions> SceneReactionsList;
  std::vector<Ref<VPDialogueData>> GenericReactionsList;
  std::vector<Ref<VPDialogueData>> LookForHeadsetReactionsList;
  float timeLastJoinRemarkableHeadset = 0.0f;
  /// Seconds.
  float timeoutPlayMoveOnLines = 60.0f;
  TimeoutMode timeoutMode = TimeoutMode::None;
  RoutineHandle reactionRoutine;
  bool subscribed = false;
};
VP_ENUM(ZozivoFlashbackZozivoBrain::TimeoutMode, None, LookForHeadset, MoveOn);

/// Keeps its object at the player's head, so that a voice placed on it sounds inside the head.
class ZozivoVoiceoverHeadFollower final : public Component {
 private:
  VP_DESCRIBED(ZozivoVoiceoverHeadFollower);

  void EveryFrame() override;
};

}  // namespace vp
