/*
 * Brings a destroyed platform back after a random wait, if a hash of its position allows it.
 * Initialize makes that choice and subscribes to the death only for platforms that will return;
 * the death then starts a coroutine that waits, resets the object and flickers its renderers. The
 * handle is kept so that CancelRespawn can stop it.
 */
#include "game/enemies/bosses/dataeater/topiary/data_boss_platform.h"

#include <cmath>
#include <cstdint>

#include "engine/math/random.h"
#include "engine/render/renderer.h"
#include "engine/scene/prelude.h"
#include "game/core/math/min_max_range.h"
#include "game/core/math/vp_transform.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/objects/object/vp_object.h"

namespace vp {
namespace {

constexpr MinMaxRange kRespawnWait{45, 80};  // seconds
constexpr float kFadeInSeconds = 1.25f;
constexpr float kFlickerSteps = 15;  // toggles at t = sqrt(k / 15)

void SetRenderersEnabled(VPObject& platform, bool enabled) {
  for (const Ref<Renderer>& renderer : platform.renderers) {
    if (renderer) renderer->SetEnabled(enabled);
  }
}

}  // namespace

VP_DESCRIBE(DataBossPlatform, Component) { VP_OPERATIONS(CancelRespawn); }

float DataBossPlatform::RespawnDraw(Vec3 position) {
  // A hash of the whole metres of x and z, spread over [0, 1).
  const auto x = static_cast<uint32_t>(static_cast<int32_t>(std::lround(position.x)));
  // Height plays no part, and x at 11.6 or 12.4 rounds to the same 12, so small shifts in
  // placement keep the draw. Going through int32_t lets negative metres wrap in a defined way.
  const auto z = static_cast<uint32_t>(static_cast<int32_t>(std::lround(position.z)));
  uint32_t h = x * 0x9E3779B1u ^ (z + 0x7F4A7C15u) * 0x85EBCA77u;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  // The 24 bits kept fit a float exactly, so the result stays below 1.
  return static_cast<float>(h >> 8) / static_cast<float>(1u << 24);
}

void DataBossPlatform::Initialize(Ref<VPObject> obj) {
  platformObject = obj;
  willRespawn = RespawnDraw(obj->GetTransform()->GetPosition()) < k_respawnChance;
  if (willRespawn) obj->onDie.Add(*this, &DataBossPlatform::RespawnOnDie);
}

void DataBossPlatform::RespawnOnDie(VPObject& obj) {
  respawnRoutine = GlobalCoroutineContainer::AddGlobalThread(C_Respawn(Ref<VPObject>(&obj)));
}

void DataBossPlatform::CancelRespawn() { respawnRoutine.StopIfActive(); }

Routine DataBossPlatform::C_Respawn(Ref<VPObject> platform) {
  co_yield GlobalCoroutineContainer::SafeWaitForSecondsGlobal(
      Random::Range(kRespawnWait.min, kRespawnWait.max));
  if (!platform) co_return;
  platform->DoReset();
  bool shown = false;
  for (float t = 0; t < 1; t += Time::Delta() / kFadeInSeconds) {
    if (!platform) co_return;
    // Even steps are visible: t = 0.2 gives floor(0.6) = 0, shown, and t = 0.3 gives floor(1.35) =
    // 1, hidden. Squaring t shortens the later steps.
    const bool visible = static_cast<int>(std::floor(kFlickerSteps * t * t)) % 2 == 0;
    if (visible != shown) {
      SetRenderersEnabled(*platform, visible);
      shown = visible;
    }
    co_yield Wait::NextFrame();
  }
  // A long frame can end the loop during a hidden step, so the renderers are switched on once
  // more.
  if (platform) SetRenderersEnabled(*platform, true);
}

}  // namespace vp
