#pragma once

#include <memory>
#include <vector>

#include "engine/math/curve.h"
#include "engine/scene/component.h"
#include "game/dialogue/dialogue_fwd.h"

namespace vp {

class FxStateComponent;
class GooSpawnHelper;
class Material;
class MergeMachine;
class ParticleSystem;
class Renderer;
class StickableObjectBehavior;
class StickableRoot;
class TimelinePlayer;

/// The merge itself: the two guests dissolve downward while the merged one builds up.
class MergeAnimationController final : public Component {
 public:
  struct MergeCharacter {
    Ref<SceneObject> Root;
    /// Where its plug is looked for; the root when unset.
    Ref<SceneObject> StickableRoot;
    float MaxYLocal = 1.0f;
    float MinYLocal = 0.0f;

    std::vector<Ref<Renderer>> _renderers;
    std::vector<Ref<Material>> _matInsts;
    Ref<StickableObjectBehavior> _stickable;
    bool _isValid = true;

    VP_DESCRIBED(MergeCharacter);
  };

  RoutineHandle PlayMergeAnimation();
  void CancelMergeAnimation();
  float MergeProgress() const { return _mergeProgress; }

  MergeCharacter _mergeCharacterA;
  MergeCharacter _mergeCharacterB;
  MergeCharacter _finalMergeCharacter;
  Ref<SceneObject> _effectsRoot;
  float _mergeAnimationDuration = 4.0f;
  Curve _mergeAnimationCurve = Curve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);

 private:
  VP_DESCRIBED(MergeAnimationController);
  friend class MergeActivityHelper;

  void WhenWoken() override;
  static void Initialize(MergeCharacter& character, bool showing);
  static void Prepare(MergeCharacter& character, bool showing);
  static void SetHeight(MergeCharacter& character, float height);
  Routine C_Merge();

  float _mergeProgress = 0.0f;
  RoutineHandle _activeMergeRoutine;
};

/// Watches the two guests' plugs on the machine's two panels, lights the panels, barks as a plug
/// lands, and locks both plugs once both panels are connected. Then it plays the merge.
class MergeActivityHelper final : public Component {
 public:
  struct MergeTargets {
    Ref<vp::StickableRoot> TargetRoot;
    std::shared_ptr<VPBarkContainerInstance> OnStickBarks;
    bool HasBarked = false;

    VP_DESCRIBED(MergeTargets);
  };

  void StartWaitingForConnections();
  /// Ends once the animation is over and the machine knows the merge is complete.
  RoutineHandle PlayAndAwaitMergeAnimation();
  /// One panel's light by its plug: connected, held, dropped after a hold, or as it was.
  static void UpdateConnectionState(bool isStuckTo, FxStateComponent& panelLight,
                                    StickableObjectBehavior& stickable, bool& hasBeenGrabbed);

  bool IsConnectionMade() const { return _isConnectionMade; }
  Ref<vp::MergeMachine> MergeMachine() const { return _mergeMachine; }
  Ref<vp::MergeAnimationController> MergeAnimationController() const { return _mergeAnimation; }

  Ref<FxStateComponent> _connectionPanelControllerA;
  Ref<FxStateComponent> _connectionPanelControllerB;
  Ref<StickableObjectBehavior> _stickableA;
  Ref<StickableObjectBehavior> _stickableB;
  MergeTargets _goalA;
  MergeTargets _goalB;
  Ref<vp::MergeMachine> _mergeMachine;
  Ref<vp::MergeAnimationController> _mergeAnimation;

 private:
  VP_DESCRIBED(MergeActivityHelper);

  bool IsConnected(const MergeTargets& goal) const;
  static void Bark(MergeTargets& goal, bool connected);
  Routine C_WaitForConnections();
  Routine C_Merge();

  bool _isConnectionMade = false;
  bool _hasGrabbedA = false;
  bool _hasGrabbedB = false;
};

/// A guest's death in the machine: its timeline and particles, then goo.
class MergeMurderController final : public Component {
 public:
  void TriggerDeath();

  Ref<ParticleSystem> _deathParticleSystem;
  Ref<TimelinePlayer> _deathTimeline;
  Ref<GooSpawnHelper> _gooSpawnHelper;

 private:
  VP_DESCRIBED(MergeMurderController);

  void WhenDisabled() override { _deathRoutine.StopIfActive(); }
  Routine C_Death();

  RoutineHandle _deathRoutine;
};

}  // namespace vp
