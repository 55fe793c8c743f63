#pragma once

#include "engine/scene/transform.h"

namespace vp {

class MechCollisionTrigger;
class RLDAcolyte;
class RLDAcolyteManager;
class RLDAcolyteSequence;

/// A place where the district's acolyte shows up with a hint when the mech walks in.
class RLDAcolyteSpot final : public Component {
 public:
  void Initialize(Ref<RLDAcolyteManager> manager);
  /// Brings the acolyte here with its idle barks, and arms the start trigger for the hint.
  void LoadIntoSequence(Ref<RLDAcolyteSequence> sequence, Ref<RLDAcolyte> acolyte);
  void ClearSequence();

 private:
  VP_DESCRIBED(RLDAcolyteSpot);

  void WhenDestroyed() override;
  void OnEnter();
  void OnExit();
  void OnStartSequenceTriggerEnter();

  Ref<MechCollisionTrigger> _activationTriggers;
  Ref<MechCollisionTrigger> _startSequenceTrigger;
  Ref<Transform> _acolyteTarget;
  Ref<RLDAcolyteManager> _manager;
  Ref<RLDAcolyteSequence> _activeSequence;
};

}  // namespace vp
