/*
 * Turns the flag that the mech stands in steam into heat on the onboard AI and into a blend of the
 * world's look. EveryFrame handles the heat, while the blend advances in a post-process callback
 * registered with the room manager. The jets are a separate concern: they move between a waiting
 * list and a fired list until StopAllSteam joins the two again.
 */
#include "game/chapters/spa/steam/steam_manager.h"

#include <cmath>

#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/mech/interior/mech_steam_jet.h"
#include "game/mech/onboard_ai/duzu9000.h"
#include "game/render/environment/environment_properties.h"
#include "game/rooms/manager/vp_room_manager.h"

namespace vp {
namespace {

constexpr float kSteamHeat = 500.0f;
constexpr int kFogOrder = 1;
constexpr std::string_view kFogPostProcess = "Steam fog";

}  // namespace

VP_DESCRIBE(SteamManager, Component) {
  VP_FIELDS(insideSteamLighting, insideFogHazard, fogLevelModifier, envLerpSpeed, mainRoomSteamJets,
            kettleHiss, kettleHissEnd);
  VP_OPERATIONS(OnPlayerEnterSteam, FireJets, FireSteamJet, StopAllSteam, SteamSourceVacuumed);
  VP_READOUT("insideFogHazard", self.insideFogHazard);
  VP_READOUT("timeInSteam", self.GetTimeInSteam());
}

void SteamManager::WhenStarted() {
  activeJets.clear();
  if (const Ref<VPRoomManager> rooms = VPRoomManager::GetInstance()) {
    // The callback holds a bare `this`, so WhenDestroyed has to take it off the stack under the
    // same owner and name.
    rooms->AddPostProcessToStack(
        *this, std::string(kFogPostProcess),
        [this](auto&, auto& outside) { UpdateFogLevels(outside); }, kFogOrder);
    addedPostProcess = true;
  }
}

void SteamManager::WhenDestroyed() {
  // Cleared only while it still points here, so a newer instance that has replaced this one stays
  // registered.
  if (i == this) i = nullptr;
  if (!addedPostProcess) return;
  if (const Ref<VPRoomManager> rooms = VPRoomManager::GetInstance()) {
    rooms->RemovePostProcessFromStack(*this, kFogPostProcess);
  }
}

void SteamManager::EveryFrame() {
  // Without the onboard AI nothing heats.
  const Ref<Duzu9000> ai = Duzu9000::i;
  if (!ai) return;
  // Inside steam the heat is set afresh every frame. Outside it fades, and the truncation lets it
  // reach zero: with a 0.02 s frame, 99 becomes 97.02 and then 97, and 1 becomes 0.98 and then 0.
  ai->hazardHeat =
      insideFogHazard ? kSteamHeat : std::trunc(Math::Lerp(ai->hazardHeat, 0.0f, Time::Delta()));
  overheating = ai->overheating;
}

void SteamManager::OnPlayerEnterSteam() {
  insideFogHazard = true;
  if (Duzu9000::i) Duzu9000::i->StartOverheatTimer();
}

void SteamManager::FireJets() {
  for (Ref<MechSteamJet> jet : mainRoomSteamJets) jet->Activate();
}

void SteamManager::FireSteamJet() {
  if (mainRoomSteamJets.empty()) return;
  // With jets A, B and C waiting, the first call leaves B and C in the list and A in activeJets,
  // so a later FireJets no longer reaches A.
  activeJets.push_back(mainRoomSteamJets.front());
  mainRoomSteamJets.erase(mainRoomSteamJets.begin());
  activeJets.back()->Activate();
}

void SteamManager::StopAllSteam() {
  // Those that were fired singly return to the list, or nothing could ever stop them.
  mainRoomSteamJets.insert(mainRoomSteamJets.begin(), activeJets.begin(), activeJets.end());
  activeJets.clear();
  for (Ref<MechSteamJet> jet : mainRoomSteamJets) jet->Deactivate();
}

void SteamManager::UpdateFogLevels(EnvironmentProperties& outside) {
  // Advances even without a lighting asset, so GetTimeInSteam stays valid. At a speed of 5 the
  // full change takes 0.2 seconds.
  timeInSteam =
      Math::MoveTowards(timeInSteam, insideFogHazard ? 1.0f : 0.0f, Time::Delta() * envLerpSpeed);
  if (!insideSteamLighting) return;
  // Blend writes into `outside` itself, so the horizon colours are saved first and put back
  // afterwards; steam leaves them unchanged.
  const Color nearHorizon = outside.nearHorizonColor;
  const Color farHorizon = outside.farHorizonColor;
  outside.Blend(outside, *insideSteamLighting, timeInSteam + fogLevelModifier);
  outside.nearHorizonColor = nearHorizon;
  outside.farHorizonColor = farHorizon;
}

}  // namespace vp
