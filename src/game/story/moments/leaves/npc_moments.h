#pragma once

#include "engine/math/vector.h"
#include "game/npc/crowd/generic_npc_state.h"
#include "game/npc/npc_identity.h"
#include "game/story/moments/base_sequence_moment.h"

// The moments of single characters are in character_moments.h.

namespace vp {

class GenericNPCBrain;
class LarvaeBody;
class MechAttentionController;
class TransformProvider;

/// Sends a named character to a `LookupableObject`. A walk that fails ends the wait too.
class SendNpcToTargetSequenceMoment final : public BaseSequenceMoment {
 private:
  VP_DESCRIBED(SendNpcToTargetSequenceMoment);

  Routine C_RunMoment() override;
  void OnTaskFinishCallback(bool /*success*/) { _hasReachedTarget = true; }

  NpcIdentity _identity = NpcIdentity::Unassigned;
  std::string _targetLookupId;
  bool _waitForArrival = true;
  bool _projectTargetOnNav = true;

  bool _hasReachedTarget = false;
  int runCount = 0;
};

/// Sends crowd characters to new homes, asking the provider for each. It waits for no arrival.
class SendNpcCrowdToTargetsSequenceMoment final : public BaseSequenceMoment {
 private:
  VP_DESCRIBED(SendNpcCrowdToTargetsSequenceMoment);

  Routine C_RunMoment() override;

  std::vector<Ref<GenericNPCBrain>> _npcs;
  Ref<TransformProvider> _target;
  bool _delayBetweenSending = false;
  Vec2 _delayRange{0.3f, 1.0f};
  bool _setNewState = true;
  std::vector<GenericNPCState> _newState{GenericNPCState::Idle};
};

/// Reaches every crowd character that is active.
class SetNpcsToPanicSequenceMoment final : public BaseSequenceMoment {
 private:
  VP_DESCRIBED(SetNpcsToPanicSequenceMoment);

  Routine C_RunMoment() override;
};

/// Points a mechanical head at something, or without a provider lets it rest.
class SetRoroAttentionSequenceMoment final : public BaseSequenceMoment {
 private:
  VP_DESCRIBED(SetRoroAttentionSequenceMoment);

  Routine C_RunMoment() override;

  Ref<MechAttentionController> _mechAttention;
  Ref<TransformProvider> _transformProvider;
};

/// Sends a larva after a target that has a collider, for as long as nothing else moves it.
class TellLarvaeToAttackSequenceMoment final : public BaseSequenceMoment {
 private:
  VP_DESCRIBED(TellLarvaeToAttackSequenceMoment);

  Routine C_RunMoment() override;

  Ref<LarvaeBody> _larvae;
  Ref<TransformProvider> _target;
};

}  // namespace vp
