#pragma once

#include "engine/math/vector.h"
#include "game/objects/object/vp_2d_interactable.h"

namespace vp {

class Material;
class MeshRenderer;
class Renderer;
class VPAudioEvent;

/// The buzzer of the dating show. A hand, a held object or the companion sets it off by entering
/// its trigger. It takes one press at a time, each lasting about 1.5 s.
class DatingButton final : public Component, public IVP2DInteractable {
 public:
  Event<> onButtonPressPlayer;
  bool noPress = false;

  /// These show a press without raising the event.
  void DateButtonPush() { TryPush(false); }
  void RazozeButtonPush() { TryPush(false); }
  const std::vector<Ref<Renderer>>& GetRenderers();

  bool RequiresTwoHands() const override { return false; }
  Ref<Transform> GetInteractableTransform() const override { return GetTransform(); }
  VP2DInteractableMode GetMode() const override { return VP2DInteractableMode::Presssable; }
  void On2dPress() override { TryPush(true); }
  std::vector<Ref<Collider>> GetColliders() const override { return {_myCollider}; }
  Ref<Component> GetMb() const override { return this; }

 private:
  VP_DESCRIBED(DatingButton);

  void WhenStarted() override;
  void WhenTriggerEntered(Collider& other) override;
  void TryPush(bool byPlayer);
  Routine C_Push(bool byPlayer);
  Routine C_MoveCap(Vec3 from, Vec3 to);

  Ref<MeshRenderer> r;
  Ref<Transform> button;  // the cap
  Ref<VPAudioEvent> buzzerSound;
  Ref<Collider> myCol;
  std::vector<Ref<Collider>> collidersToIgnore;

  Ref<Collider> _myCollider;
  Ref<Material> matInst;
  bool pushingbutton = false;
  std::optional<std::vector<Ref<Renderer>>> _cachedRenderers;
};

}  // namespace vp
