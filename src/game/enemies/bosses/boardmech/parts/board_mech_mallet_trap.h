#pragma once

#include <memory>
#include <vector>

#include "engine/math/curve.h"
#include "game/core/math/min_max_range.h"
#include "game/enemies/bosses/boardmech/parts/board_mech_hit_receiver.h"

namespace vp {

class MaterialGroup;
class ParticleSystem;
class VPAudioEvent;

/// The tree of cubes that is a mallet trap's body: it dissolves when the trap shatters and grows
/// back, branch by branch, when it returns.
class MalletTrapVisuals final : public Component {
 public:
  // How the tree was grown on the rig; the game reads only the tree itself and the timings.
  std::vector<Ref<SceneObject>> cubeFabs;
  int numRoots = 3;
  int treeDepth = 6;
  float initialRadius = 3.0f;
  MinMaxRange scaleRange{0.5f, 2.0f};
  MinMaxRange tiltPerDepth{0.05f, 0.15f};
  Curve scaleOverDepth{std::vector<CurveKey>{{0.0f, 1.0f}, {0.5f, 0.9f}, {1.0f, 0.6f}}};
  float animateInDuration = 1.0f;
  float animateInExponent = 1.0f;
  float animateOutDuration = 1.0f;

  const std::vector<Ref<SceneObject>>& compositeObjects() const { return generatedHierarchy; }

  void Initialize();
  RoutineHandle AnimateIn();
  RoutineHandle AnimateOut();

 private:
  VP_DESCRIBED(MalletTrapVisuals);

  void WhenDestroyed() override;
  Routine C_AnimateIn();
  Routine C_AnimateOut();

  /// The cube tree, parents before their children.
  std::vector<Ref<SceneObject>> generatedHierarchy;
  std::shared_ptr<MaterialGroup> matGroup;
};

/// A trap in the arena that catches the boss's mallet: a swing aimed across one fails and leaves
/// the boss stunned on its hands. The trap shatters with a pulse and grows back later.
class BoardMechMalletTrap : public IBoardMechHitReceiver {
 public:
  /// Every initialised trap, in the order in which they were initialised.
  static inline std::vector<Ref<BoardMechMalletTrap>> allTraps;

  /// Where the world pulse starts when it shatters.
  Ref<Transform> pulseOrigin;
  Ref<MalletTrapVisuals> visuals;
  /// Played while it grows back.
  std::vector<Ref<ParticleSystem>> emergenceSystems;
  Ref<VPAudioEvent> sfx_shatter;
  Ref<Transform> playerDetectorCenter;
  float playerProximityRadius = 10.0f;

  bool TryInitialize() override;
  Routine C_ExecuteShatter() override;
  Routine RespawnTweenIn() override;
  /// Whether the mech's eye is within the trap's reach; never while shattered or uninitialised.
  bool IsPlayerNearby() const;
  void TweenInDebug();
  void DebugShatter() { Shatter(std::nullopt); }

 protected:
  void WhenDestroyed() override;

 private:
  VP_DESCRIBED(BoardMechMalletTrap);
};

}  // namespace vp
