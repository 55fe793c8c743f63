/*
 * Runs the blend of the outside environment around the jump into the loading space. Both routines
 * of the fading transition share _propsOverrideAmount: the first counts it up in seconds, the
 * second counts it down from there. A post process registered on the space turns that amount into
 * a blend, and stays registered between the two routines.
 */
#include "game/shell/loading/loading_space_transitions.h"

#include "engine/scene/prelude.h"
#include "game/render/environment/environment_properties.h"
#include "game/rooms/manager/vp_room_manager.h"

namespace vp {

VP_DESCRIBE(VPLoadingSpaceTransition) { VP_FIELDS(_duration); }

std::shared_ptr<VPLoadingSpaceTransition> VPLoadingSpaceTransition::Instant() {
  return std::make_shared<VPLoadingSpaceTransition>();
}

Routine VPLoadingSpaceTransition::BeforeTeleportTransition(Ref<Component>) { co_return; }
Routine VPLoadingSpaceTransition::PostTeleportTransition(Ref<Component>) { co_return; }

VP_DESCRIBE(WorldToBlackVPLoadingSpaceTransition, VPLoadingSpaceTransition) {
  VP_FIELDS(_outdoorLoadingProps);
}

namespace {

constexpr const char* kPostProcessName = "WorldToBlack";
constexpr int kPostProcessOrder = 100;

}  // namespace

Routine WorldToBlackVPLoadingSpaceTransition::BeforeTeleportTransition(Ref<Component> space) {
  _propsOverrideAmount = 0.0f;
  if (const Ref<VPRoomManager> rooms = VPRoomManager::GetInstance()) {
    // The pin keeps this transition alive as long as the callback exists. shared_from_this needs
    // an object that a shared_ptr owns, as Instant makes them.
    const auto blend = [this, pin = shared_from_this()](auto&, EnvironmentProperties& outside) {
      // With a duration of 2, an amount of 0.5 blends a quarter; a duration of 0 blends fully.
      const float share = GetDuration() > 0.0f ? _propsOverrideAmount / GetDuration() : 1.0f;
      outside.Blend(outside, *_outdoorLoadingProps, share);
    };
    rooms->AddPostProcessToStack(*space, kPostProcessName, blend, kPostProcessOrder);
  }
  // Waits at least one frame, even with a duration of 0.
  while (_propsOverrideAmount <= GetDuration()) {
    _propsOverrideAmount += Time::Delta();
    co_yield Wait::NextFrame();
  }
}

Routine WorldToBlackVPLoadingSpaceTransition::PostTeleportTransition(Ref<Component> space) {
  while (_propsOverrideAmount >= 0.0f) {
    _propsOverrideAmount -= Time::Delta();
    co_yield Wait::NextFrame();
  }
  if (const Ref<VPRoomManager> rooms = VPRoomManager::GetInstance()) {
    // The space and the name have to be those used when it was added.
    rooms->RemovePostProcessFromStack(*space, kPostProcessName);
  }
}

}  // namespace vp
