#pragma once

#include "game/dialogue/dialogue_fwd.h"
#include "game/story/sequences/vp_sequence_big_coroutine.h"

namespace vp {

class MechCollisionTrigger;
class MechStopper;
class VPDialogueData;
namespace Curvanta {
class BezierSpline;
}

/// The garden's opening: the roommates talk about Vuzi while a hologram projector glides along the
/// entrance hallway ahead of the mech, until a scene event starts Vuzi's hologram speech. When it
/// ends, Vuzi's placards come alive.
class ScriptedSequenceTopiaryIntro final : public VPSequenceBigCoroutine {
 public:
  /// Spline progress per second.
  static constexpr float k_holoSpeed = 0.07f;
  /// How fast the projector closes on its spline point, per second.
  static constexpr float kProjectorFollow = 7.0f;

  /// The placards wait for it. The garden clears it as it loads.
  static inline bool HasSeenFirstHologram = false;

  /// From a scene event: Vuzi's hologram speaks, unless the intro was seen before.
  void StartHologram();
  void InitializeAsAlreadySeen() override;
  void AbortSequence() override;

  bool HasHologramStarted() const { return hologramStarted; }
  float GetHoloT() const { return holoT; }

 private:
  VP_DESCRIBED(ScriptedSequenceTopiaryIntro);

  Routine SequenceBody() override;
  void TickHologram();

  Ref<MechStopper> mechStopper;
  Ref<VPConversationBeatData> bushVudavIntroConversation;
  Ref<VPDialogueData> hologramDialogue;
  Ref<VPDialogueSource> hologramDialogueSource;
  Ref<Transform> projectorTrans;
  Ref<Curvanta::BezierSpline> hologramSpline;
  Ref<MechCollisionTrigger> hallwayTrigger;
  Ref<SceneObject> hologramRoot;

  bool hologramStarted = false;
  float holoT = 0.0f;
};

}  // namespace vp
