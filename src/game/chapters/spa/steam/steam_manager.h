#pragma once

#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/event.h"

namespace vp {

class EnvironmentProperties;
class MechSteamJet;
class VPAudioEvent;

/// Knows whether the mech stands in steam. It then heats the mech and thickens the world's fog. It
/// also holds the steam jets of the mech's main room.
class SteamManager final : public Component {
 public:
  using SteamHitMech = Event<>;

  static inline Ref<SteamManager> i;

  /// Shared by every source of steam: leaving one clears it.
  bool insideFogHazard = false;
  float fogLevelModifier = 0.0f;  ///< Added to the blend toward the steam's look.
  bool overheating = false;       ///< A copy of the onboard AI's.
  SteamHitMech OnSteamHitMech;
  Ref<VPAudioEvent> kettleHiss, kettleHissEnd;  ///< For others to play.

  void OnPlayerEnterSteam();
  void FireJets();
  /// Takes the first jet off the main room's list, and fires it.
  void FireSteamJet();
  void StopAllSteam();
  /// Deliberately without effect.
  void SteamSourceVacuumed() {}
  /// The blend toward the steam's look, 0 to 1.
  float GetTimeInSteam() const { return timeInSteam; }

 private:
  VP_DESCRIBED(SteamManager);

  void WhenWoken() override { i = this; }
  void WhenStarted() override;
  void EveryFrame() override;
  void WhenDestroyed() override;

  void UpdateFogLevels(EnvironmentProperties& outside);

  Ref<EnvironmentProperties> insideSteamLighting;
  float envLerpSpeed = 5.0f;  // per second
  std::vector<Ref<MechSteamJet>> mainRoomSteamJets;

  float timeInSteam = 0.0f;  // 0..1
  std::vector<Ref<MechSteamJet>> activeJets;
  bool addedPostProcess = false;
};

}  // namespace vp
