/*
 * Voices the AI's barks, copies the player's comfort settings, and tints the cabin through entries
 * on the room manager's stack of post-processes. Each lighting is put on that stack under its own
 * name, and a bool member remembers that it is there. The callbacks read live members such as
 * heatNormalized and slowMoLightBoost, so the light follows those values without being added
 * again. They also capture `this`, so no entry may outlive the AI; RemoveLighting takes all three
 * off.
 */
#include "engine/math/random.h"
#include "engine/render/shader_values.h"
#include "engine/scene/prelude.h"
#include "game/core/math/easing.h"
#include "game/core/math/interpolation.h"
#include "game/dialogue/barks/vp_bark_container.h"
#include "game/dialogue/vp_dialogue_playback_instance.h"
#include "game/mech/onboard_ai/duzu9000.h"
#include "game/render/environment/environment_properties.h"
#include "game/rooms/manager/vp_room_manager.h"
#include "game/shell/menus/settings/settings_manager.h"
#include "game/shell/time/vp_time_info.h"

namespace vp {
namespace {

/// One of the AI's entries on the room manager's stack of lighting changes.
struct Lighting {
  const char* name;
  int order;
};

constexpr Lighting kSteamLighting{"Steam heat", 100};
constexpr Lighting kSlowMoLighting{"Slow motion", 100};
// Has no Lighting of its own because its order, PostProcessOrder, is private to Duzu9000 and out
// of reach here; EmergencyLighting joins the two.
constexpr char kEmergencyLightingName[] = "Emergency light";

// Without a room manager `isAdded` stays false, so a later call can still add the entry.
void AddLighting(const Object& owner, Lighting lighting, bool& isAdded,
                 VPRoomManager::PostProcess apply) {
  const Ref<VPRoomManager> rooms = isAdded ? nullptr : VPRoomManager::GetInstance();
  if (!rooms) return;
  rooms->AddPostProcessToStack(owner, lighting.name, std::move(apply), lighting.order);
  isAdded = true;
}

// Owner and name identify the entry, so the name must equal the one given to AddLighting.
void DropLighting(const Object& owner, std::string_view name, bool& isAdded) {
  const Ref<VPRoomManager> rooms = isAdded ? VPRoomManager::GetInstance() : nullptr;
  if (!rooms) return;
  rooms->RemovePostProcessFromStack(owner, name);
  isAdded = false;
}

}  // namespace

bool Duzu9000::TryPlayBark(Ref<VPBarkContainer> bc, float coolDown, float randomPercent) {
  // A chance of 1 skips the roll; 0.25 lets about one call in four through.
  if (randomPercent != 1.0f && Random::Value() > randomPercent) return false;
  const float now = VPTimeInfo::Now();
  if (coolDown != kNoCooldown && now - lastGlobalRoroBarkTs <= coolDown) return false;

  activeBark = barkPlayer->TryInterrupt(bc);
  if (!activeBark) return false;
  // Stamped only on success, so a refused bark does not hold back the next one.
  lastGlobalRoroBarkTs = now;
  return true;
}

bool Duzu9000::IsPlayingBark() const { return activeBark && activeBark->IsPlayingOrScheduled(); }

// Sets the blink choice directly, not through SetBlinkTeleport, so the scrunch shader values stay
// untouched.
void Duzu9000::ReadSettings() {
  using Vennport::Settings::SettingsManager;
  const SettingsManager& settings = *SettingsManager::Instance;
  _easyMode = settings.GetBoolValue(SettingsManager::Settings::EasyMode);
  _reducedMotion = settings.GetBoolValue(SettingsManager::Settings::ReducedMotion);
  _useBlinkTeleport = settings.GetBoolValue(SettingsManager::Settings::BlinkTeleport);
}

void Duzu9000::SetBlinkTeleport(bool useBlinkTeleport) {
  _useBlinkTeleport = useBlinkTeleport;
  ShaderGlobals::Get().SetFloat("scrunchAmount", 0.0f);
  ShaderGlobals::Get().SetFloat("scrunchDir", 1.0f);
}

void Duzu9000::EmergencyLighting(bool on) {
  JoinResetList();
  if (on) {
    AddLighting(*this, {kEmergencyLightingName, PostProcessOrder}, addedEmergencyLighting,
                [this](auto& inside, auto&) { ApplyEmergencyLighting(inside); });
  } else {
    DropLighting(*this, kEmergencyLightingName, addedEmergencyLighting);
  }
}

void Duzu9000::ApplyEmergencyLighting(EnvironmentProperties& inside) const {
  // Swings from 0 to 1 and back every two seconds: a clock of 1.25 gives 0.75.
  const float swing = Math::PingPong(VPTimeInfo::Now(), 1.0f);
  const float t = ZoUtil::EaseExp(swing, ZoUtil::EasingFunctions::EaseInOut, 1.5f);
  emergencyLighting->sceneLightColor = lightingGradient.Evaluate(t);
  inside.Blend(inside, *emergencyLighting, overrideStrength);
}

void Duzu9000::AddSteamLighting() {
  AddLighting(*this, kSteamLighting, addedSteamLighting,
              [this](auto& inside, auto&) { ApplySteamLighting(inside); });
}

void Duzu9000::ApplySteamLighting(EnvironmentProperties& inside) const {
  const float redness = overheating ? Math::PingPong(timeUntilOverheat, 1.0f) : 0.0f;
  inside.nearHorizonColor = Lerp(steamLighting->nearHorizonColor, Color::Red(), redness);
  inside.Blend(inside, *steamLighting, heatNormalized);
}

void Duzu9000::SetSlowMoLighting(bool on) {
  if (!on) {
    DropLighting(*this, kSlowMoLighting.name, addedSloMoLighting);
    return;
  }
  // At full slow motion the boost is 0.2, so both environments get 0.8; at normal speed they get
  // 1.
  AddLighting(*this, kSlowMoLighting, addedSloMoLighting, [this](auto& inside, auto& outside) {
    outside.AdjustExposure(1.0f - slowMoLightBoost);
    inside.AdjustExposure(1.0f - slowMoLightBoost);
  });
}

void Duzu9000::RemoveLighting() {
  DropLighting(*this, kEmergencyLightingName, addedEmergencyLighting);
  DropLighting(*this, kSteamLighting.name, addedSteamLighting);
  DropLighting(*this, kSlowMoLighting.name, addedSloMoLighting);
}

}  // namespace vp
