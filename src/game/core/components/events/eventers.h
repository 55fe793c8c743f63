#pragma once

#include "engine/input/key.h"
#include "engine/scene/component.h"
#include "engine/scene/layers.h"

// Components that raise a wired event when something happens to their object.

namespace vp {

using MyEvent = Event<>;
using RivetEvent = Event<>;

class OnTriggerEventer final : public Component {
 public:
  bool IsOneShot = false;
  Event<> OnCollision;

 private:
  VP_DESCRIBED(OnTriggerEventer);
  void WhenTriggerEntered(Collider& other) override;

  bool _hasBeenTriggered = false;
};

class OnHitEventer final : public Component {
 public:
  Event<> OnCollision;

 private:
  VP_DESCRIBED(OnHitEventer);
  void WhenCollisionEntered(const Collision&) override { OnCollision.Raise(); }
};

class OnKeyEventer final : public Component {
 public:
  Key key = Key::None;
  Event<> keyEvent;

 private:
  VP_DESCRIBED(OnKeyEventer);
  void EveryFrame() override;
};

/// For collisions with objects on chosen layers.
class BasicCollisionTriggerEvent final : public Component {
 public:
  Event<const Collision&> collisionEvent;  ///< Follows the wired event.

 private:
  VP_DESCRIBED(BasicCollisionTriggerEvent);
  void WhenCollisionEntered(const Collision& collision) override;

  LayerMask _allowedLayers = LayerMask::All();
  Event<> _event;
};

/// For the colliders of `VPObject`s. A held object raises only the events that say so.
class BasicVPObjectTrigger final : public Component {
 public:
  Event<> OnVPObjectEnterGrabbed;
  Event<> OnVPObjectExitGrabbed;
  Event<> OnVPObjectEnter;
  Event<> OnVPObjectExit;

 private:
  VP_DESCRIBED(BasicVPObjectTrigger);
  void WhenTriggerEntered(Collider& other) override;
  void WhenTriggerExited(Collider& other) override;
};

}  // namespace vp
