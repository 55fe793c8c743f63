/*
 * Goes through the lights in a routine that turns one on, plays the sound at it and waits before
 * the next.
 */
#include "game/core/components/pools/pool_of_lights.h"

#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/core/routines/global_coroutine_container.h"

namespace vp {

VP_DESCRIBE(PoolOfLights, Component) {
  VP_FIELDS(poolOfLights, secPerLigh, switchAudio);
  VP_OPERATIONS(StartPoolOfLights);
}

void PoolOfLights::StartPoolOfLights() {
  GlobalCoroutineContainer::AddThread(WaitAndOn(secPerLigh), *this);
}

Routine PoolOfLights::WaitAndOn(float sec) {
  // Walks a copy of the list, so changes to poolOfLights during a wait cannot upset the loop.
  for (const Ref<SceneObject> light : std::vector(poolOfLights)) {
    light->SetActive(true);
    switchAudio->PlayEvent(light->GetTransform());
    co_yield GlobalCoroutineContainer::SafeWaitForSeconds(sec, *this);
  }
}

}  // namespace vp
