#pragma once

#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "game/shell/milestones/vp_milestone.h"

namespace vp {

class EnvironmentProperties;
class LoadMilestoneAction;

/// The labs' entrance in the garden: it slides the two halves of the door, fades the garden's
/// scene light to black and then loads the labs through its milestone action.
class TopiaryToLabSceneLoader final : public Component {
 public:
  void OpenDoor();
  void CloseDoorBehindPlayer();
  /// Shuts the door behind the player, fades and loads, once.
  void StartLoadLabSequence();
  /// The same, on every call, on a routine of its own that nothing pauses.
  void LoadToLabScene();
  /// Opens the door while fading, then loads, once.
  void OpenDoorAndLoadIntoLab();
  /// The fade, run by the room manager's post-process stack.
  void EnvPostProcess(EnvironmentProperties& intProps, EnvironmentProperties& extProps);

  bool IsOpeningDoor() const { return openingDoor; }
  bool IsClosingDoor() const { return closingDoor; }
  float GetLightLerp() const { return lightLerp; }

 private:
  VP_DESCRIBED(TopiaryToLabSceneLoader);

  void WhenWoken() override;
  void WhenDisabled() override;

  Routine C_MoveDoor(bool open, float duration);
  Routine C_CloseAndLoad(Ref<TopiaryToLabSceneLoader> self, bool ownerless);
  Routine C_OpenAndLoad();
  Routine C_FadeAndLoad(Ref<TopiaryToLabSceneLoader> self, bool ownerless, float fadeTime);
  void BeginFade();
  void PlaceDoor(bool open, float t);

  Ref<LoadMilestoneAction> loadAction;
  float doorOpenTime = 1.0f;
  float closeDoorTime = 1.0f;
  Ref<SceneObject> backupCollider;
  Ref<Transform> doorTop;
  Ref<Transform> doorBottom;
  Ref<Transform> doorTopTarget;
  Ref<Transform> doorBottomTarget;
  Color startColor = Color::White();
  Color endColor = Color::Black();
  VPMilestone milestoneToLoad = VPMilestone::_105_Lab_PreUpload;
  Ref<EnvironmentProperties> props;

  Vec3 doorTopStartPos;
  Vec3 doorBottomStartPos;
  float lightLerp = 0.0f;
  bool addedPostProcess = false;
  bool openingDoor = false;
  bool closingDoor = false;
  RoutineHandle doorRoutine;
  RoutineHandle loadRoutine;
};

}  // namespace vp
