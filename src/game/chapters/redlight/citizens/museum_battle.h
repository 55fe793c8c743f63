#pragma once

#include <array>
#include <vector>

#include "engine/physics/collision.h"
#include "engine/scene/component.h"
#include "game/chapters/redlight/quests/base_rld_quest_sequence.h"
#include "game/core/math/vp_transform.h"
#include "game/dialogue/dialogue_fwd.h"
#include "game/shell/scenes/resettable.h"

namespace vp {

class EnemyEncounterGroup;
class MechCollisionTrigger;
class MuseumDirector_RLDQuestline;
class RigidBody;
class SmashObject;
class VPConversationBeatData;
class VPDialogueData;
class VPEnemy;

/// Picks the museum window the player can see best, one window a frame.
class MuseumDirectorWindowController final : public Component {
 public:
  /// The bonus that keeps the director where he is on small differences.
  static constexpr float k_currentWindowBonus = 501.0f;

  Ref<Transform> CurrentTargetWindow() const;
  int CurrentTargetIndex() const { return _currentTargetWindow; }
  /// The score of window `i` as the controller would give it now.
  float ScoreWindow(int i) const;

  std::vector<Ref<Transform>> _windowPositions;

 protected:
  void WhenEnabled() override;
  void EveryFrame() override;

 private:
  VP_DESCRIBED(MuseumDirectorWindowController);

  Ref<Transform> _roroEye;
  LayerMask _exteriorLayerMask;
  mutable std::array<RayHit, 3> _exteriorHits;
  int _index = 0;
  float _loopHighScore = 0.0f;
  int _loopWinnerIndex = 0;
  int _currentTargetWindow = 0;
};

/// Counts the museum's unbroken art and puts the pieces back on a soft reset.
class MuseumArtStatusTracker final : public Component, public IResettable {
 public:
  struct ArtPiece {
    Ref<SmashObject> _artPiece;
    Ref<VPDialogueData> _uniqueBreakBark;
    std::vector<Ref<RigidBody>> _bodies;
    std::vector<VPTransform> _originalPositions;
    Ref<MuseumArtStatusTracker> _tracker;

    void Deinit();

    VP_DESCRIBED(ArtPiece);
  };

  void Init();
  void DoReset() override;
  bool ResetIgnoresCheckpoints() const override { return true; }
  /// 0 when no piece was counted.
  float RemainingArtPercent() const;
  void TryPlayGenericBreakBark();
  void SetPieceBroken(ArtPiece& piece);

  float UnbrokenPieces() const { return _unbrokenPieces; }

 private:
  VP_DESCRIBED(MuseumArtStatusTracker);

  void OnPieceBroken(SmashObject& piece);

  std::vector<ArtPiece> _pieces;
  BarkInstancePtr _genericBreakBarks;
  float _totalPieces = 0.0f;
  float _unbrokenPieces = 0.0f;
};

/// The museum battle: Vuzi marvels, the director follows from the windows, two waves of larvae
/// come while turrets fire, and the art may break.
class MuseumDirectorSequence_Battle final
    : public BaseRLDQuestSequence<MuseumDirector_RLDQuestline> {
 public:
  /// Seconds of budget of a wave, spent faster the more of it is defeated.
  static constexpr float k_waveBudget = 30.0f;
  static constexpr float k_minimumWaveRate = 0.2f;

  void OnSetActive() override;
  void OnLoadedInitialized() override;
  void CleanUpSequence() override;
  void OnSceneResetComplete() override;

  void SetDirectorInWindow();
  void ClearDirectorInWindow() { _shouldStayInWindow = false; }
  /// A wave: it ends when the group is defeated or its budget is spent, faster the more of it is
  /// defeated, and with `killAll` its survivors die.
  Routine C_Encounter(Ref<EnemyEncounterGroup> group, bool killAll);

 protected:
  void WhenWoken() override;
  Routine SequenceBody() override;

 private:
  VP_DESCRIBED(MuseumDirectorSequence_Battle);

  void OnDoorOpened();
  void OnEnemyDefeated(VPEnemy& enemy);
  Routine C_StayInWindow();

  Ref<MuseumDirectorWindowController> _windowController;
  Ref<SceneObject> _reminderConvoTriggers;
  Ref<MechCollisionTrigger> _furtherIntoMuseumTrigger;
  Ref<MechCollisionTrigger> _encounter0Trigger;
  Ref<Transform> _finalWindowTarget;
  Ref<VPDialogueData> _bushWowDialogue;
  Ref<VPConversationBeatData> _doorGreeting;
  Ref<VPConversationBeatData> _firstBattle;
  Ref<VPConversationBeatData> _thankYouForComing;
  Ref<VPConversationBeatData> _secondBattle;
  Ref<VPConversationBeatData> _onBattleResetIntro;
  BarkInstancePtr _larvaeDefeatedBarks;
  Ref<EnemyEncounterGroup> _encounter0;
  Ref<EnemyEncounterGroup> _encounter1;
  Ref<EnemyEncounterGroup> _turretGroup;

  Ref<EnemyEncounterGroup> _activeEncounterGroup;
  InterruptDataPtr _activeInstance;
  bool _hasBushSpoken = false;
  bool _isSetActive = false;
  bool _hasDoorGreetingPlayed = false;
  bool _hasStartedBattle = false;
  bool _isDirectorWindowRoutineActive = true;
  bool _shouldStayInWindow = false;
  RoutineHandle _stayInWindowRoutine;
  Ref<Transform> _currentWindowTarget;
};

}  // namespace vp
