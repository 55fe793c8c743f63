#pragma once

#include "game/characters/acolytes/ice_cream_trigger_acolyte.h"

namespace vp {

class VPAudioEvent;

/// The mouth of the acolyte who should be fed: it sounds once for each scoop that it lets through.
class CorrectIceCreamTrigger final : public IceCreamTriggerAcolyte {
 protected:
  void OnlyIceCream(IceCream& scoop) override;

 private:
  VP_DESCRIBED(CorrectIceCreamTrigger);

  Ref<VPAudioEvent> correctTriggerSFX;
};

/// The mouth of one who should not: it takes the scoop like any mouth, and sounds for every one.
class WrongIceCreamTrigger final : public IceCreamTriggerAcolyte {
 protected:
  void OnlyIceCream(IceCream& scoop) override;

 private:
  VP_DESCRIBED(WrongIceCreamTrigger);

  Ref<VPAudioEvent> wringTriggerSFX;
  bool hasPlayedSfx = false;  // only ever set in the scene
};

/// Opens the mouth of an acolyte standing in its volume, and closes it when it leaves.
class OpenMouthTriggerIceCream final : public Component {
 private:
  VP_DESCRIBED(OpenMouthTriggerIceCream);

  void WhenTriggerEntered(Collider& other) override;
  void WhenTriggerExited(Collider& other) override;
};

/// Marks an acolyte near the ice cream.
class NearIceCreamAcolyte final : public Component {
 private:
  VP_DESCRIBED(NearIceCreamAcolyte);
};

}  // namespace vp
