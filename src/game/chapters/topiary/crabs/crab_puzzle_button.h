#pragma once

#include "engine/math/color.h"
#include "game/objects/object/vp_object_behavior.h"

namespace vp {

class CrabDoorController;
class Material;
class Renderer;
class VPAudioEvent;

/// One numbered button of the crab door's panel. A grab or a knock from a tool or an object
/// pushes it in; once in it reports to the door, and it stays in until the door resets it.
class CrabPuzzleButton final : public VPObjectBehavior {
 public:
  static constexpr float pressDist = 0.0575f;  ///< metres
  static constexpr float pressTime = 0.1f;     ///< seconds

  int buttonNumber = 0;
  Ref<CrabDoorController> crabDoor;
  /// In the parent's space.
  Vec3 pressDir = Vec3::Right();
  Ref<Renderer> renderer;
  Ref<Material> successMat;
  Ref<Material> inactiveMat;
  Ref<Material> activeMat;
  Ref<Material> failMat;
  Ref<VPAudioEvent> successSFX;
  Ref<VPAudioEvent> failSFX;

  /// Pushes it in, unless a push is under way.
  void PressButton();
  /// Brings it back out, unlit.
  void ResetButton();
  void SetColorSuccess();
  void SetColorFail();
  void ActiveVisual();

  bool IsPressing() const { return pressRoutine.IsActive(); }

  void OnAwake(VPObject& object) override;
  void OnGrabInitialize(IGrabber& newGrabber) override;
  void OnCollisionEntered(const Collision& collision) override;

 private:
  VP_DESCRIBED(CrabPuzzleButton);

  Routine C_Press();
  Routine C_Reset();
  void PlaceAt(float timer);
  void SetMaterial(const Ref<Material>& material);

  RoutineHandle pressRoutine;
  Vec3 startLocalPos;
  Color startColor;
  bool isSuccess = false;
};

}  // namespace vp
