#pragma once

#include "engine/scene/event.h"
#include "game/render/pulses/player_speech.h"

namespace vp {

class GenericNPCBrain;

/// Startles a crowd character when the player's voice reaches it. It is no sequence moment.
class SetNpcsToStartleSequenceMoment final : public Component, public ISpeakListener {
 public:
  Ref<Transform> GetListenerTransform() const override { return GetTransform(); }
  void OnPlayerSpeak(float delay) override;

  Event<> OnStartle;

 private:
  VP_DESCRIBED(SetNpcsToStartleSequenceMoment);

  void WhenEnabled() override;
  void WhenDisabled() override;

  Ref<GenericNPCBrain> brain;
};

}  // namespace vp
