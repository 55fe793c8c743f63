/*
 * Throws tumbling debris into a ring round a centre point and recycles what leaves the arena.
 * EveryFrame tops up the active list on a random timer, while a coroutine started in WhenStarted
 * looks at one active piece per frame and moves those out of bounds to a parked list.
 * SpawnDetritus takes its pieces from TakeCopy, which tries the parked list before it instantiates
 * a template. A piece that dies leaves the active list through onDie and is not parked.
 */
#include "game/enemies/bosses/dataeater/topiary/data_boss_detritus_manager.h"

#include <algorithm>
#include <cmath>

#include "engine/math/random.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/prelude.h"
#include "game/core/math/min_max_range.h"
#include "game/core/math/vp_transform.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/objects/object/vp_object.h"
#include "game/rooms/vp_spaces.h"
#include "game/shell/scenes/vp_scene_manager.h"

namespace vp {
namespace {

constexpr float kMaxAimScatterRadians = Math::kPi / 3;  // off the line to the centre
constexpr MinMaxRange kSpinRange{0.1f, 1.2f};           // radians per second

}  // namespace

VP_DESCRIBE(DataBossDetritusManager, Component) {
  VP_FIELDS(detritusTemplates, detritusSpawnCenter, spawnRadii, spawnUpperHeightRange,
            spawnLowerHeightRange, despawnRadius, despawnFloor, detritusStartVelRange, maxDetritus,
            preloadedDetritus, detritusSpawnInterval);
  VP_OPERATIONS(SpawnDetritus);
}

void DataBossDetritusManager::WhenStarted() {
  for (const Ref<SceneObject>& source : detritusTemplates) {
    if (source->GetScene()) source->SetActive(false);  // placed in the level, not an asset
  }
  for (int i = 0; i < preloadedDetritus; ++i) SpawnDetritus();
  nextSpawnTimestamp = Time::Now() + detritusSpawnInterval.RandomInRange();
  GlobalCoroutineContainer::AddThread(C_DespawnCheck(), this);
}

void DataBossDetritusManager::EveryFrame() {
  if (Time::Now() <= nextSpawnTimestamp) return;
  if (static_cast<int>(activeDetritus.size()) < maxDetritus) SpawnDetritus();
  // The next time is drawn even when the list was full, so a slot freed just afterwards waits out
  // the new interval (2 to 5 seconds by default) before it is filled.
  nextSpawnTimestamp = Time::Now() + detritusSpawnInterval.RandomInRange();
}

void DataBossDetritusManager::SpawnDetritus() {
  const float radius = spawnRadii.RandomInRange();
  const float lower = spawnLowerHeightRange.RandomInRange();
  const float upper = spawnUpperHeightRange.RandomInRange();
  // Both ranges hold positive distances; the lower one is negated here. With lower 20 and upper 25
  // the height falls between -20 and 25.
  const float height = Random::Range(-lower, upper);
  const float angle = Random::Range(0.0f, 2 * Math::kPi);
  const Vec3 centre = detritusSpawnCenter->GetPosition();
  // The radius is horizontal, so the true distance is larger: radius 40 and height 30 give 50,
  // well inside the default despawnRadius of 90. Wider spawn ranges need despawn limits to match,
  // or new pieces are cleared at once.
  const Vec3 position =
      centre + Vec3(std::cos(angle), 0, std::sin(angle)) * radius + Vec3(0, height, 0);

  const Ref<VPObject> detritus = TakeCopy(position, Random::Rotation());
  const Vec3 toCentre = (centre - position).Normalized();
  // The aim turns from the centre towards a random direction by at most 60 degrees. As cos 60 is
  // 0.5, at least half of the speed still points inward.
  const Vec3 direction = RotateTowards(toCentre, Random::UnitVector(),
                                       Random::Range(0.0f, kMaxAimScatterRadians), 0.0f);
  detritus->rb->SetVelocity(direction * detritusStartVelRange.RandomInRange());
  detritus->rb->SetAngularVelocity(Random::UnitVector() *
                                   Random::Range(kSpinRange.min, kSpinRange.max));
  RegisterDetritus(detritus);
}

Ref<VPObject> DataBossDetritusManager::TakeCopy(Vec3 position, Quat rotation) {
  while (!parkedDetritus.empty()) {
    const Ref<VPObject> parked = parkedDetritus.back();
    parkedDetritus.pop_back();
    // A parked copy may have been destroyed or switched on elsewhere since; such entries are
    // dropped and the next one is tried.
    if (!parked || parked->GetSceneObject()->IsActiveSelf()) continue;
    parked->GetTransform()->SetPosition(position);
    parked->GetTransform()->SetRotation(rotation);
    parked->GetSceneObject()->SetActive(true);
    return parked;
  }
  const Ref<SceneObject> source =
      detritusTemplates.at(Random::Range(0, static_cast<int>(detritusTemplates.size())));
  const Ref<SceneObject> copy = VPSceneManager::Instantiate(
      *GetSceneObject(), source, GetTransform(), VPTransform(position, rotation), VPSpaces::World);
  const Ref<VPObject> detritus = copy->FindComponent<VPObject>();
  // A template placed in the level was switched off in WhenStarted, so its copy may start
  // inactive.
  copy->SetActive(true);
  return detritus;
}

void DataBossDetritusManager::RegisterDetritus(Ref<VPObject> newDetritus) {
  // maxDetritus is tested in EveryFrame, not here, so preloaded pieces and outside registrations
  // count towards the limit but are not refused by it.
  activeDetritus.push_back(newDetritus);
  newDetritus->onDie.RemoveAll(*this);  // a reused copy kept its subscription
  newDetritus->onDie.Add(*this, &DataBossDetritusManager::OnDetritusDie);
}

void DataBossDetritusManager::OnDetritusDie(VPObject& deadDetritus) {
  std::erase(activeDetritus, Ref<VPObject>(&deadDetritus));
}

Routine DataBossDetritusManager::C_DespawnCheck() {
  int i = -1;
  while (true) {
    if (!activeDetritus.empty()) {
      // The size is read afresh because deaths shorten the list between frames: with i at 5 and
      // four pieces left, (5 + 1) % 4 gives 2, a valid index.
      i = (i + 1) % static_cast<int>(activeDetritus.size());
      const Ref<VPObject> detritus = activeDetritus[i];
      const Vec3 centre = detritusSpawnCenter->GetPosition();
      const Vec3 position = detritus->GetTransform()->GetPosition();
      if (position.y < centre.y + despawnFloor ||
          DistanceSquared(position, centre) > despawnRadius * despawnRadius) {
        detritus->GetSceneObject()->SetActive(false);
        activeDetritus.erase(activeDetritus.begin() + i);
        parkedDetritus.push_back(detritus);
        // The next piece has slid into this slot, so stepping back lets the next frame check it.
        // Erasing slot 0 gives -1, which the increment turns into 0 again.
        --i;
      }
    }
    co_yield Wait::NextFrame();
  }
}

}  // namespace vp
