/*
 * Holds the eye texture scale at 0.5 until the frame ends, then sets it to 1.0, whatever it was
 * before, and destroys itself.
 */
#include "game/shell/boot/msaa_hack.h"

#include "engine/scene/prelude.h"
#include "engine/xr/headset.h"
#include "game/core/routines/global_coroutine_container.h"

namespace vp {

VP_DESCRIBE(MSAAHack, Component) {}

void MSAAHack::WhenStarted() { GlobalCoroutineContainer::AddThread(C_RebuildEyeTextures(), *this); }

Routine MSAAHack::C_RebuildEyeTextures() {
  Headset::Get().settings.eyeTextureScale = 0.5f;
  co_yield Wait::EndOfFrame();
  Headset::Get().settings.eyeTextureScale = 1.0f;
  Destroy(this);
}

}  // namespace vp
