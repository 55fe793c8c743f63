/*
 * Spreads the destruction of a list of objects over as many frames.
 */
#include "game/core/pooling/multi_object_pool.h"

#include "game/core/routines/global_coroutine_container.h"

namespace vp::Vennport::ObjectPooling {
namespace {

// The list is taken by value, so the routine still owns it after the caller has returned.
Routine C_DestroyOnePerFrame(std::vector<Ref<Object>> objects) {
  for (const Ref<Object> object : objects) {
    Destroy(object);
    co_yield Wait::NextFrame();
  }
}

}  // namespace

void DestroyOnePerFrame(std::vector<Ref<Object>> objects) {
  GlobalCoroutineContainer::AddGlobalThread(C_DestroyOnePerFrame(std::move(objects)));
}

}  // namespace vp::Vennport::ObjectPooling
