#pragma once

#include "engine/scene/component.h"

namespace vp {

class Animator;
class Material;
class Renderer;
class VPAudioEvent;

/// A reader that catches its one keycard, swipes it and opens a door. It works once.
class KeycardDoorAccess final : public Component {
 private:
  VP_DESCRIBED(KeycardDoorAccess);

  void WhenStarted() override;
  void WhenTriggerEntered(Collider& other) override;
  Routine C_Swipe(Ref<Transform> card);

  Ref<Collider> targetCol;
  Ref<Animator> doorAnim;  // gets the trigger "open"
  Ref<Transform> keyAnchor;
  Ref<VPAudioEvent> swipeSound;
  Ref<Renderer> light;

  Ref<Material> lightMat;
  bool hasTakenCard = false;
};

}  // namespace vp
