#pragma once

#include "engine/scene/routine.h"
#include "engine/scene/searchable.h"

namespace vp {

class Collider;
class Transform;
struct Collision;
struct ControllerHit;

/// Behaviour attached to a scene object. The engine calls the hooks; docs/architecture.md gives
/// their order.
class Component : public Object, public Searchable<Component> {
 public:
  const std::string& GetName() const final;
  std::string GetLabel() const override;

  /// Both are empty on a component made by `Create`.
  Ref<SceneObject> GetSceneObject() const { return sceneObject; }
  Ref<Transform> GetTransform() const { return transform; }

  bool IsEnabled() const { return enabled; }
  /// On an active object, runs `WhenEnabled` or `WhenDisabled` before it returns.
  void SetEnabled(bool enable);
  /// Enabled, and its object is active in the hierarchy.
  bool IsActiveAndEnabled() const;
  bool HasWoken() const { return hasWoken; }

  /// Hosts a routine on this component, so that it stops when the component is disabled. Game code
  /// mostly uses its routine runner instead.
  RoutineHandle StartRoutine(Routine routine);
  void StopAllRoutines();

 protected:
  /// Once, when its object first is active, even if the component is disabled.
  virtual void WhenWoken() {}
  virtual void WhenEnabled() {}
  /// Once, before its first frame or physics hook and after every wake that came with its own.
  virtual void WhenStarted() {}
  virtual void WhenDisabled() {}
  /// Only if it woke. All that die together are disabled first, and all still test true.
  virtual void WhenDestroyed() {}

  /// Before the scenes are torn down at the end of the run.
  virtual void WhenQuitting() {}
  virtual void WhenFocusChanged(bool /*hasFocus*/) {}
  /// After its object, or one above it, got another parent.
  virtual void WhenParentChanged() {}
  /// After its object got another layer.
  virtual void WhenLayerChanged() {}

  // Contacts reach disabled components too.
  virtual void WhenTriggerEntered(Collider& /*other*/) {}
  virtual void WhenTriggerExited(Collider& /*other*/) {}
  virtual void WhenCollisionEntered(const Collision& /*collision*/) {}
  virtual void WhenCollisionExited(const Collision& /*collision*/) {}
  virtual void WhenControllerHit(const ControllerHit& /*hit*/) {}
  virtual void WhenJointBroke(float /*force*/) {}
  /// After the particle system on its object has simulated.
  virtual void WhenParticlesUpdated() {}

 private:
  // The recurring hooks. Each default takes the component off that hook's list, so an idle
  // component costs nothing; they are private so that an override cannot call one by mistake.
  virtual void EveryFrame();
  virtual void EveryPhysicsStep();
  virtual void AfterFrame();
  virtual void WhenTriggerStayed(Collider& other);
  virtual void WhenCollisionStayed(const Collision& collision);

  VP_DESCRIBED(Component);
  friend class Searchable<Component>;
  friend struct ComponentHooks;
  friend struct Kernel;
  friend struct detail::RoutineRun;

  SceneObject& GetSearchOrigin() const;

  Ref<SceneObject> sceneObject;
  Ref<Transform> transform;
  int listPosition[3] = {-1, -1, -1};  // in the lists of the three frame hooks
  int hostedRoutines = 0;
  uint16_t contentLabel = 0;  // see Kernel::GetContentLabel
  uint8_t idleHooks = 0;      // a bit for each recurring hook that proved not to be overridden
  bool enabled = true;
  bool hasWoken = false;
  bool isWaking = false;
  bool hasStarted = false;
  bool isLive = false;  // between WhenEnabled and WhenDisabled
  bool isDying = false;
  bool hasRunDestroyHook = false;
};

}  // namespace vp
