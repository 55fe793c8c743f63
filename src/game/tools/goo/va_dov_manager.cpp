/*
 * Keeps an idle and an active list of goo blobs and moves blobs between them: a spawn takes the
 * front idle one, and a return resets it and puts it back. Each frame does one small job, either
 * freeing a returnable blob or visiting the next active one to renew its ground point and seek it
 * a partner. Blobs placed in the world join the active list but stay out of the idle one. Active
 * entries may be empty, so loops test for that or purge them first.
 */
#include "game/tools/goo/va_dov_manager.h"

#include <algorithm>

#include "engine/physics/physics.h"
#include "engine/render/particles/particle_system.h"
#include "engine/scene/prelude.h"
#include "game/core/collections/collection_helpers.h"
#include "game/core/game_layers.h"
#include "game/shell/menus/pause/vp_pause_menu_controller.h"
#include "game/shell/time/vp_time_info.h"
#include "game/tools/goo/goo_particles.h"
#include "game/tools/goo/va_dov.h"

namespace vp {

VP_DESCRIBE(vaDovManager, Component) {
  VP_FIELDS(_idleGoo, gooVacParticleSystem);
  VP_OPERATIONS(ResetGoo);
}

namespace {

using Vennport::Menus::VPPauseMenuController;

constexpr size_t maxInInterval = 4;
constexpr float intervalDuration = 1.0f;  // seconds
constexpr float kRecycleInterval = 1.0f;
constexpr float kGroundReach = 5.0f;
constexpr float kNoGroundDepth = 20.0f;
constexpr float kPartnerRange = 4.5f;
/// A blob is drawn only to those that it outweighs by no more than this.
constexpr float kMaxPartnerRatio = 1.5f;

}  // namespace

void vaDovManager::WhenWoken() {
  // Every pooled blob may be out at once: room for them all from the start, and for the spawns
  // that the interval counts.
  _activeGoo.reserve(_idleGoo.size());
  // A new stamp goes in before the oldest is dropped, so the list briefly holds five.
  _spawnTimeStamps.reserve(maxInInterval + 1);
}

void vaDovManager::WhenEnabled() {
  VPPauseMenuController::onEnteredPauseMenu.Add(*this, &vaDovManager::HideBlobs);
  VPPauseMenuController::onResumeFromPauseMenu.Add(*this, &vaDovManager::ShowBlobs);
}

void vaDovManager::WhenDisabled() {
  VPPauseMenuController::onEnteredPauseMenu.Remove(*this, &vaDovManager::HideBlobs);
  VPPauseMenuController::onResumeFromPauseMenu.Remove(*this, &vaDovManager::ShowBlobs);
}

void vaDovManager::SetBlobsActive(bool active) {
  for (Ref<vaDov> goo : _activeGoo) {
    if (goo) goo->GetSceneObject()->SetActive(active);
  }
}

Ref<vaDov> vaDovManager::TrySpawnGoo(Vec3 position, Vec3 velocity, float amount, bool animated,
                                     float delay, Ref<VPRoom> gooRoom) {
  const float now = VPTimeInfo::Now();
  // The back is the oldest of the last four spawns. After spawns at 0.0, 0.2, 0.4 and 0.6, a
  // request at 0.9 is refused, while one at 1.0 passes.
  if (_spawnTimeStamps.size() == maxInInterval &&
      now - _spawnTimeStamps.back() < intervalDuration) {
    return nullptr;
  }
  // A dry pool takes back one returnable blob. If none can be returned, the spawn fails and leaves
  // no time stamp.
  if (_idleGoo.empty()) FreeUpGoo();
  if (_idleGoo.empty()) return nullptr;

  const Ref<vaDov> goo = _idleGoo.front();
  _idleGoo.erase(_idleGoo.begin());
  _activeGoo.push_back(goo);
  goo->Spawn(position, velocity, amount, animated, delay, gooRoom);
  _spawnTimeStamps.insert(_spawnTimeStamps.begin(), now);
  if (_spawnTimeStamps.size() > maxInInterval) _spawnTimeStamps.pop_back();
  return goo;
}

void vaDovManager::EmitAt(Vec3 position, int count, bool useGravity, float gravity) {
  ParticleSystem& particles = *gooVacParticleSystem->ps;
  // EveryFrame switches the object off once no particle is left, so it must be woken and started
  // before it emits.
  if (!particles.GetSceneObject()->IsActiveSelf()) {
    particles.GetSceneObject()->SetActive(true);
    particles.Play();
  }
  particles.GetTransform()->SetPosition(position);
  particles.Emit(count);
  particles.gravity.multiplier = useGravity ? gravity : 0.0f;
}

void vaDovManager::ReturnToPool(vaDov& goo) {
  goo.Reset();
  // A blob placed in the world drops out of both lists here, which keeps the pool to its own
  // blobs.
  if (!goo.startInWorld) ExtensionMethods::SafeAdd(_idleGoo, Ref<vaDov>(goo));
  std::erase(_activeGoo, &goo);
}

void vaDovManager::RequestMerge(vaDov& goo1, vaDov& goo2) {
  if (!goo1.IsReady() || !goo2.IsReady()) return;
  // A tie goes to the first. The smaller's amount is read before MergeInto is called on it.
  const bool firstWins = goo1.GetGooAmount() >= goo2.GetGooAmount();
  vaDov& larger = firstWins ? goo1 : goo2;
  vaDov& smaller = firstWins ? goo2 : goo1;
  larger.RecieveMerge(smaller.GetGooAmount());
  smaller.MergeInto(larger);
}

void vaDovManager::StartedInWorld(vaDov& goo) {
  // Room for this one beside every blob of the pool and every other one placed in the world.
  const size_t most = _activeGoo.size() + _idleGoo.size() + 1;
  if (_activeGoo.capacity() < most) _activeGoo.reserve(std::max(most, 2 * _activeGoo.capacity()));
  _activeGoo.push_back(goo);
}

void vaDovManager::ResetGoo() {
  // ReturnToPool erases from this list, so the walk goes backwards: what shifts down has already
  // been visited.
  for (size_t i = _activeGoo.size(); i-- > 0;) {
    const Ref<vaDov> goo = _activeGoo[i];
    if (goo && !goo->startInWorld) ReturnToPool(*goo);
  }
}

void vaDovManager::FreeUpGoo() {
  const auto found =
      std::ranges::find_if(_activeGoo, [](Ref<vaDov> goo) { return goo && goo->IsReturnable(); });
  if (found != _activeGoo.end()) ReturnToPool(**found);
}

void vaDovManager::EveryFrame() {
  const ParticleSystem& particles = *gooVacParticleSystem->ps;
  if (particles.GetParticleCount() == 0) particles.GetSceneObject()->SetActive(false);

  const float now = VPTimeInfo::Now();
  // Recycling needs more blobs out than idle, such as 6 out and 4 idle. The time is noted even
  // when nothing could be freed, so tries stay over a second apart, and such a frame visits no
  // blob.
  if (_activeGoo.size() > _idleGoo.size() && now - lastGooRecycleCheck > kRecycleInterval) {
    lastGooRecycleCheck = now;
    FreeUpGoo();
  } else if (!_activeGoo.empty()) {
    VisitNextBlob();
  }
}

void vaDovManager::VisitNextBlob() {
  // One raycast a frame, however many blobs are out: with 30, each has its turn about every 30
  // frames.
  if (++checkIdx >= _activeGoo.size()) checkIdx = 0;
  // A copy, because FindMagnetPartner may shift the list while the blob is in use.
  const Ref<vaDov> goo = _activeGoo[checkIdx];
  if (!goo) {
    _activeGoo.erase(_activeGoo.begin() + checkIdx);
    return;
  }
  const Ray down(goo->GetTransform()->GetPosition(), Vec3::Down());
  const RayHit ground = Physics::Raycast(
      down, kGroundReach, LayerMask::Of(GameLayers::kExteriorFixed), Triggers::Ignore);
  goo->SetGoundPosition(ground ? ground.point : down.GetPoint(kNoGroundDepth));
  if (!goo->IsMagnetOn() && goo->IsReady() && !goo->IsGrabbed()) FindMagnetPartner(*goo);
}

void vaDovManager::FindMagnetPartner(vaDov& goo) {
  std::erase(_activeGoo, nullptr);
  const Vec3 position = goo.GetTransform()->GetPosition();
  for (size_t i = _activeGoo.size(); i-- > 0;) {
    vaDov& other = *_activeGoo[i];
    // The first match from the back of the list wins, not the nearest. A blob of 3 may go to one
    // of 2, since 3 <= 1.5 * 2, but one of 3.1 may not.
    if (&other != &goo && other.IsReady() &&
        goo.GetGooAmount() <= kMaxPartnerRatio * other.GetGooAmount() &&
        Distance(position, other.GetTransform()->GetPosition()) < kPartnerRange) {
      goo.StartMagnet(other);
      return;
    }
  }
}

}  // namespace vp
