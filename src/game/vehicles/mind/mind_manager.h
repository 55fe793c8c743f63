#pragma once

#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/transform.h"

namespace vp {

class Camera;
class LineRenderer;
class Material;
class Mind_Jumprope;
class Mind_LevelManager;
class Mind_Pong;
class Mind_UI;

/// Runs the mind mini-game, one stage at a time.
class Mind_Manager final : public Component {
 public:
  enum class MergeState { targets = 0, pong = 1, jumprope = 2, end = 3 };

  static inline Ref<Mind_Manager> instance;

  void SwitchState(MergeState newState);
  MergeState GetState() const { return state; }
  Ref<Mind_UI> GetUI() const { return UI; }

 private:
  VP_DESCRIBED(Mind_Manager);

  void WhenWoken() override { instance = this; }
  void WhenStarted() override;
  void EveryFrame() override;
  void WhenDestroyed() override;
  void LeaveState(MergeState leaving);
  void EnterState(MergeState entering);

  MergeState state = MergeState::targets;
  Ref<Mind_LevelManager> levelManager;
  Ref<Mind_Pong> pongManager;
  Ref<Mind_Jumprope> ropeManager;
  Ref<Mind_UI> UI;
};
VP_ENUM(Mind_Manager::MergeState, targets, pong, jumprope, end);

/// The player's anchor in the mind, which the stages measure from.
class Mind_PlayerControls final : public Component {
 public:
  static inline Ref<Mind_PlayerControls> instance;

  Ref<Camera> cam;

  Vec3 GetPos() const { return GetTransform()->GetPosition(); }

 private:
  VP_DESCRIBED(Mind_PlayerControls);

  void WhenStarted() override;
  void WhenDestroyed() override;
};

/// The stage display: a marker that walks along a wavy line from the start to the goal, in
/// shimmering colours that flicker red-white on a failure.
class Mind_UI final : public Component {
 public:
  /// `stage` is the stage's number, 0..3.
  void UpdateProgressBar(int stage);
  void FailEffect();
  bool IsFreakingOut() const { return freakout; }
  Ref<Transform> GetPlayerMarker() const { return player; }

 private:
  VP_DESCRIBED(Mind_UI);

  void WhenStarted() override;
  void EveryFrame() override;

  Ref<Transform> goal;
  Ref<Transform> player;
  Ref<Transform> objectives;
  Ref<Transform> progress;
  Ref<LineRenderer> line;
  int lineSegments = 0;
  float rotateSpeed = 100.0f;  // degrees a second
  float freakoutTimer = 0.0f;
  float freakoutTime = 0.35f;  // seconds
  bool freakout = false;
  float intensity = 1.0f;
  std::vector<Ref<Material>> uiMatInsts;
};

}  // namespace vp
