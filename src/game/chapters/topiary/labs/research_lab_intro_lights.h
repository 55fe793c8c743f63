#pragma once

#include "engine/scene/component.h"

namespace vp {

class ObjectFlicker;
class SimpleMovingObject;
class TopiaryLabMusicManager;
class TopiaryLabSceneController;
class VPAudioEvent;
class VPLocalizedStringAsset;

/// Brings the lab's lights up the first time the player comes in: a message from Vuzi on the
/// wrist, a flicker, the door, and the lights settling on.
class ResearchLabIntroLights final : public Component {
 public:
  void BringUpLights();

 private:
  VP_DESCRIBED(ResearchLabIntroLights);

  Routine C_BringUpLights();

  Ref<SimpleMovingObject> door;
  Ref<ObjectFlicker> lightFlicker;
  Ref<VPAudioEvent> lightFlickerSFX;
  Ref<TopiaryLabMusicManager> musicManager;
  Ref<VPLocalizedStringAsset> message;
  Ref<TopiaryLabSceneController> sceneController;

  bool hasBroughtUpLights = false;
};

/// Switches one root object of the garden on or off.
class TopiaryELEnabler final : public Component {
 public:
  void EnableEL(bool s);

 private:
  VP_DESCRIBED(TopiaryELEnabler);

  Ref<SceneObject> rootToEnable;
};

}  // namespace vp
