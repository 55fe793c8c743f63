#pragma once

#include "engine/math/curve.h"
#include "game/rooms/vp_spaces.h"
#include "game/story/moments/base_sequence_moment.h"

namespace vp {

class EnvironmentProperties;

/// Overrides the outside environment while it runs, with a blend from a snapshot to `_properties`.
/// One that is stopped keeps its override until it is disabled.
class EnvironmentBlendMomentBase : public BaseSequenceMoment {
 public:
  /// For the room manager. It writes the outside set whichever space was snapshotted.
  void PostProcess(EnvironmentProperties& indoorProps, EnvironmentProperties& outdoorProps);

 protected:
  /// Advances `_t` for as long as the override is to last.
  virtual Routine C_Blend() = 0;

  float _environmentTransitionTimer = 0.0f;
  float _t = 0.0f;

 private:
  VP_DESCRIBED(EnvironmentBlendMomentBase);

  Routine C_RunMoment() final;
  void WhenDisabled() override { Unsubscribe(); }
  void TakeSnapshot();
  void Subscribe();
  void Unsubscribe();

  Ref<EnvironmentProperties> _properties;
  VPSpaces _space = VPSpaces::World;  // whose present set the blend starts from

  Ref<EnvironmentProperties> _startingProperties;
  bool _isSubscribed = false;
};

class PushEnvironmentPropertiesSequenceMoment final : public EnvironmentBlendMomentBase {
 private:
  VP_DESCRIBED(PushEnvironmentPropertiesSequenceMoment);

  Routine C_Blend() override;

  float _environmentTransitionLength = 1.0f;
};

class PulseEnvironmentPropertiesSequenceMoment final : public EnvironmentBlendMomentBase {
 private:
  VP_DESCRIBED(PulseEnvironmentPropertiesSequenceMoment);

  Routine C_Blend() override;

  float _loopDuration = 1.0f;
  Curve _pulseCurve;        // the blend by the loops done; it must wrap in order to repeat
  bool _isLooping = false;  // without it, nothing shows
  int _numberOfLoops = 0;
};

}  // namespace vp
