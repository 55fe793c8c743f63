#pragma once

#include "engine/scene/component.h"
#include "game/core/physics/vprb_transform.h"
#include "game/core/scene/modify_on_scene_save.h"
#include "game/shell/scenes/resettable.h"

namespace vp {

class AnimationClip;

/// Plays one clip once, without an animator, until a soft reset winds it back. While nothing moves,
/// a merged copy of the geometry can stand in for the hierarchy.
class PlayAnimation final : public Component, public IResettable, public IModifyOnSceneSave {
 public:
  enum class GeoStates { PrePlay = 0, Playing = 1, PostPlay = 2 };

  bool AllowReset = true;

  void Play();
  /// Plays it whether it has played or not, and waits for the end.
  Routine C_PlayAndWait();
  bool HasFinishedPlaying() const { return finishedPlaying; }
  void SetGeoState(GeoStates state);

  void DoReset() override;
  bool ResetIgnoresCheckpoints() const override { return resetIgnoresCheckpoints; }
  /// Takes the snapshots that a reset puts the bodies back to.
  void OnSceneSaved() override;
  int GetSceneSavedProcessOrder() const override { return 0; }

 private:
  VP_DESCRIBED(PlayAnimation);

  void WhenWoken() override;

  void StartPlaying();
  Routine C_Play(float duration);

  Ref<SceneObject> animationRoot;
  Ref<AnimationClip> anim;
  float speed = 1.0f;  // multiplies the length: more is slower
  bool resetIgnoresCheckpoints = false;
  // All optional.
  Ref<SceneObject> combinedRoot;
  Ref<SceneObject> combinedPrePlay;
  Ref<SceneObject> combinedPostPlay;
  bool hasRigidBodies = false;
  std::vector<Ref<RigidBody>> rigidbodies;
  std::vector<VPRBTransform> rbInfos;  // local, one for each body

  bool play = false;
  bool finishedPlaying = false;
  RoutineHandle playRoutine;
};
VP_ENUM(PlayAnimation::GeoStates, PrePlay, Playing, PostPlay);

}  // namespace vp
