#pragma once

#include "engine/scene/component.h"

namespace vp {

class LocalResetRendererGroup;
class VPNpc;

/// Lets a level's animation drive the reset effect on three of the roommates, who are in another
/// scene.
class ResetForRoomates final : public Component {
 public:
  float resetValZodida = 0.0f;
  float resetValBush = 0.0f;  ///< Vuzi's.
  float resetValRezovudov = 0.0f;

  static Ref<VPNpc> GetZodidaNpc();
  static Ref<VPNpc> GetRezovudovNpc();
  static Ref<VPNpc> GetBushNpc();

 private:
  VP_DESCRIBED(ResetForRoomates);

  void WhenStarted() override;
  void EveryFrame() override;

  Routine SafeWaitReserRender();

  Ref<LocalResetRendererGroup> zodidaRenderReset;
  Ref<LocalResetRendererGroup> rezovudovRenderReset;
  Ref<LocalResetRendererGroup> bushRenderReset;
  float lastResetValZodida = 0.0f;
  float lastResetValBush = 0.0f;
  float lastResetValRezovudov = 0.0f;
};

}  // namespace vp
