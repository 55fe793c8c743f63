#pragma once

#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/event.h"
#include "game/core/routines/global_coroutine_container.h"

namespace vp {

class GooTubSrcub;
class Renderer;
class RigidBody;
class VPAudioEvent;
class VPObject;

/// The goo load that the brush carries and splashes onto Zodida.
class GooTubSrcub final : public Component {
 public:
  /// Shows or hides the blob and remembers it.
  void HasBlob(bool hasBlob);
  bool HasBlobNow() const { return _hasBlobNow; }

  std::vector<Ref<Renderer>> blobVisual;
  Ref<RigidBody> rb;
  float timeGooSpawn = 2.0f;  // seconds between drips while it moves

 protected:
  void WhenWoken() override;
  void EveryPhysicsStep() override;

 private:
  VP_DESCRIBED(GooTubSrcub);

  bool _hasBlobNow = false;
  float counterGoo = 0.0f;
};

/// The volume the brush must stay in; a brush that leaves it floats back here.
class ScrubBounds final : public Component {
 public:
  Ref<Transform> goToTransform;

 private:
  VP_DESCRIBED(ScrubBounds);
};

/// The brush the player takes with the claw and rubs Zodida with: it tells when it scrubs, drips
/// goo while it does, and carries a goo load.
class ZodidaBrush final : public Component {
 public:
  enum class ScrubState { Scrubbing = 0, NotScrubbing = 1, NotHeld = 2, None = 3 };
  using ScrubDelegate = Event<>;

  ScrubState CurrentState() const { return _currentState; }
  bool IsCloseToZodida() const { return _closeToZodida; }
  bool IsGrabbed() const { return _isGrabbed; }
  Ref<GooTubSrcub> TubGoo() const { return tubGoo; }
  Ref<RigidBody> Body() const { return rb; }
  bool IsReturning() const { return ZoExtensions::IsNonNullAndRunningOrPaused(scrubReturnRoutine); }

  ScrubDelegate OnGrabbedScrub;
  ScrubDelegate OnDroppedScrub;

  Ref<RigidBody> rb;
  float maxVelForScrub = 1.0f;         // metres per second
  float isScrubbingThreshhold = 1.0f;  // seconds of fast rubbing
  float timeGooSpawn = 0.5f;           // seconds between drips while scrubbing
  Ref<GooTubSrcub> tubGoo;
  Ref<VPAudioEvent> sfxScrub;

 protected:
  void WhenStarted() override;
  void WhenDisabled() override;
  void EveryFrame() override;
  void WhenTriggerEntered(Collider& other) override;
  void WhenTriggerExited(Collider& other) override;
  void WhenCollisionEntered(const Collision& collision) override;

 private:
  VP_DESCRIBED(ZodidaBrush);

  void Grabbed();
  void Dropped();
  Routine C_ReturnToBounds(Ref<Transform> goal);

  Ref<VPObject> vpScrub;
  float brushVel = 0.0f;
  float scrubTimer = 0.0f;
  float counterGoo = 0.0f;
  bool _closeToZodida = false;
  bool _isGrabbed = false;
  ScrubState _currentState = ScrubState::None;
  RoutineHandle scrubReturnRoutine;
};
VP_ENUM(ZodidaBrush::ScrubState, Scrubbing, NotScrubbing, NotHeld, None);

}  // namespace vp
