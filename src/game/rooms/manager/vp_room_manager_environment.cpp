/*
 * Fills two sets of environment properties, one for the inside and one for the outside, then lets
 * registered callbacks change both. UpdateEnvironmentProperties drives it: BlendEnvironments takes
 * the blend of the player's room and then that of the current room on the other side, with
 * targetProperties as scratch space, and RunPostProcessStack calls the callbacks in ascending
 * order. SetupInternalEnvProps must have created the three property components, and
 * localPlayerRoom must be set, before a blend runs.
 */
#include "engine/base/block_pool.h"
#include "engine/scene/prelude.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/transition/base_mind_body_transitioner.h"
#include "game/render/environment/environment_properties.h"
#include "game/render/environment/environment_properties_controller.h"
#include "game/rooms/manager/vp_room_manager.h"
#include "game/rooms/vp_room.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/scenes/vp_scene_root_settings.h"

namespace vp {
namespace {

/// How far into taking over the mech the player counts as wholly outside.
constexpr float kOutsideAtBodyLerp = 0.25f;

/// Taking over the mech puts the player outside.
float ApplyBodyMode(float outsideFactor) {
  const Ref<VPMech> mech = VPGlobals::GetMech();
  // During a transition the factor climbs from its own value to 1 over the first quarter of the
  // body mode lerp: from 0.2, a lerp of 0.125 is halfway and gives 0.6.
  if (mech && mech->transitioner && mech->transitioner->IsPlayingTransition()) {
    return Math::Lerp(outsideFactor, 1.0f,
                      mech->transitioner->GetBodyModeLerp() / kOutsideAtBodyLerp);
  }
  return VPGlobals::GetBodyMode() == BodyMode::Mech ? 1.0f : outsideFactor;
}

/// A room looks brighter or darker the more the eye is used to the other side.
float GetExposure(const VPRoom& room, float unfamiliarity) {
  const float hdr =
      room.outside ? VPSceneRootSettings::ExteriorHDR : VPSceneRootSettings::InteriorHDR;
  return Math::Lerp(1.0f, hdr, unfamiliarity);
}

}  // namespace

void VPRoomManager::SetupInternalEnvProps() {
  for (auto properties : FindComponents<EnvironmentProperties>()) DestroyImmediately(properties);
  insideProperties = AddComponent<EnvironmentProperties>();
  outsideProps = AddComponent<EnvironmentProperties>();
  targetProperties = AddComponent<EnvironmentProperties>();
}

void VPRoomManager::UpdateEnvironmentProperties() {
  if (!EnvironmentPropertiesController::instance) return;
  if (DisableEnvironmentProperties || BlendEnvironments()) RunPostProcessStack();
}

bool VPRoomManager::BlendEnvironments() {
  EnvironmentPropertiesController& controller = *EnvironmentPropertiesController::instance;
  if (controller.insideProps != insideProperties) {
    controller.insideProps = insideProperties;
    controller.outsideProps = outsideProps;
  }
  VPRoom& room = *localPlayerRoom;
  if (room.roomProperties && room.roomProperties->reflectionMap) {
    const auto side = localPlayerRoom == currentInsideRoom ? insideProperties : outsideProps;
    side->reflectionMap = room.roomProperties->reflectionMap;
  }

  float outsideFactor = 0.0f;
  room.GetBlendedEnvironment(std::nullopt, 1.0f);
  if (!room.MergeBlendedEnvironment(*targetProperties, outsideFactor)) {
    // pFoundNull stays true through a run of failures, so the warning is logged once per run and
    // again only after a blend has succeeded in between.
    if (!std::exchange(pFoundNull, true)) {
      Log::Warning(
          "Found null environment properties while getting blended environment for room {}! "
          "Skipping property blend.",
          room.GetName());
    }
    return false;
  }
  pFoundNull = false;
  localPlayerOutsideFactor = ApplyBodyMode(outsideFactor);

  const float awayFactor =
      room.outside ? 1.0f - localPlayerOutsideFactor : localPlayerOutsideFactor;
  targetProperties->AdjustExposure(GetExposure(room, awayFactor));
  // Copied out now, because targetProperties is filled again below for the other room.
  targetProperties->CopyTo(room.outside ? *outsideProps : *insideProperties);

  const Ref<VPRoom> other = room.outside ? currentInsideRoom : currentOutsideRoom;
  if (other && other->roomProperties) {
    other->GetBlendedEnvironment(std::nullopt, 1.0f);
    other->MergeBlendedEnvironment(*targetProperties, outsideFactor);
    // The two exposures use complementary shares: at an awayFactor of 0.25 the player's room moves
    // a quarter of the way to its HDR value and the other room three quarters.
    targetProperties->AdjustExposure(GetExposure(*other, 1.0f - awayFactor));
  }
  // Without another room that has properties, targetProperties still holds the player's room, so
  // both sides end up alike.
  targetProperties->CopyTo(room.outside ? *insideProperties : *outsideProps);
  return true;
}

// A callback may add and remove entries, so the next one is looked for anew each time.
void VPRoomManager::RunPostProcessStack() {
  std::erase_if(envPostProcessStack, [](const PostProcessEntry& entry) { return !entry.owner; });
  for (PostProcessEntry& entry : envPostProcessStack) entry.hasRun = false;
  while (true) {
    const auto next = std::ranges::find(envPostProcessStack, false, &PostProcessEntry::hasRun);
    if (next == envPostProcessStack.end()) return;
    // Marked before the call, because the callback may change the stack and leave next invalid.
    next->hasRun = true;
    // An earlier callback in this pass may have destroyed the owner.
    if (!next->owner) continue;
    // Copying the shared pointer keeps the callback alive even if it removes its own entry while
    // running.
    const auto callback = next->callback;
    Guarded(next->owner.Get(), "an environment post-process",
            [&] { (*callback)(*insideProperties, *outsideProps); });
  }
}

void VPRoomManager::AddPostProcessToStack(const Object& owner, std::string name,
                                          PostProcess callback, int order) {
  const auto isSame = [&](const PostProcessEntry& e) {
    return e.owner == &owner && e.name == name;
  };
  // A second add with the same owner and name changes nothing: the first callback and its order
  // stay until they are removed.
  if (std::ranges::any_of(envPostProcessStack, isSame)) return;
  // Keeps the stack sorted by order, with equals in the order they were added: into 0, 10, 10, 20
  // a new 10 goes at index 3.
  const auto place =
      std::ranges::upper_bound(envPostProcessStack, order, {}, &PostProcessEntry::order);
  // hasRun starts true so that an entry added by a running callback waits for the next pass, which
  // resets the flag.
  envPostProcessStack.insert(
      place, {owner, std::move(name), MakePooledShared<PostProcess>(std::move(callback)), order,
              /*hasRun=*/true});
}

void VPRoomManager::RemovePostProcessFromStack(const Object& owner, std::string_view name) {
  std::erase_if(envPostProcessStack,
                [&](const PostProcessEntry& e) { return e.owner == &owner && e.name == name; });
}

std::string VPRoomManager::GetPostProcessStackDebug() const {
  if (envPostProcessStack.empty()) return "No Post Stack";
  const PostProcessEntry& last = envPostProcessStack.back();
  if (!last.owner || last.name.empty()) return "Anonymous Lambda - PostProcessing Stack null";
  return fmt::format("PostProcessing Stack Index:{0} is: {1}.{2}", envPostProcessStack.size() - 1,
                     last.owner->GetClassName(), last.name);
}

}  // namespace vp
