#pragma once

#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/routine.h"

namespace vp {

class Animator;
class Material;
class Mind_Lock;
class Renderer;
class StencilVertDelete;
class VPObject;

/// A room seen through a stencil: its props change material as they are carried out through the
/// stencil's plane, glowing less the farther they are from it.
class Mind_Room final : public Component {
 public:
  void SwapMaterial(VPObject& object);
  void TransitionFromStencil(VPObject& object) { SwapMaterial(object); }
  /// `distance` in metres from the stencil's plane along z.
  void ManageObjectMaterial(VPObject& object, float distance);

 private:
  VP_DESCRIBED(Mind_Room);

  void WhenStarted() override;
  void EveryFrame() override;

  Ref<Material> stencilMat;
  Ref<Material> stencilOverride;
  Ref<StencilVertDelete> stencil;
  std::vector<Ref<VPObject>> props;
};

/// A key that snaps into its lock when brought near enough, even while held.
class Mind_Key final : public Component {
 public:
  bool IsUsed() const { return used; }
  Ref<Mind_Lock> GetTarget() const { return target; }
  Ref<VPObject> GetObject() const { return vp; }
  void MarkUsed() { used = true; }

 private:
  VP_DESCRIBED(Mind_Key);

  void WhenWoken() override;
  void EveryFrame() override;

  Ref<Material> outsideMat;
  Ref<Material> stencilMat;
  float closeEnough = 0.025f;  // metres from the lock
  Ref<VPObject> vp;
  std::vector<Ref<Renderer>> r;
  Ref<Mind_Lock> target;
  bool used = false;
};

/// Turns its key in, then opens or takes away its door.
class Mind_Lock final : public Component {
 public:
  Event<> onUnlocked;

  void Unlock(Ref<Mind_Key> key);

 private:
  VP_DESCRIBED(Mind_Lock);

  Routine C_Unlock();

  Ref<Animator> a;
  Ref<Mind_Key> key;
  bool destroyDoor = false;
};

}  // namespace vp
