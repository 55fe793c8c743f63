#pragma once

#include <vector>

#include "engine/scene/component.h"

namespace vp {

class SpaSteamHazard;
class VPAudioEvent;
namespace VPAudio {
class VPAudioEmitter;
}

/// Plays the loop of at most `maxConcurantSteamLoops` steam vents at once; when all slots are
/// taken, a nearer vent takes the slot of the farthest one.
class SteamEventPool final : public Component {
 public:
  /// True when a loop was started for the vent.
  bool StartSteamLoop(SpaSteamHazard& hazard);
  /// `overwritten`: the vent lost its slot to a nearer one, and ends without the end sound.
  void StopSteamLoop(SpaSteamHazard& hazard, bool overwritten);

  bool EmitterArrayContains(const SpaSteamHazard& hazard) const;
  bool PoolHasSpace() const;
  /// The first empty slot, or 0 when there is none.
  int FindNextNullEmitterIndex() const;
  int CountPlaying() const;

 private:
  VP_DESCRIBED(SteamEventPool);

  void WhenWoken() override;

  Ref<VPAudioEvent> steamLoop;
  Ref<VPAudioEvent> steamEndSFX;
  int maxConcurantSteamLoops = 5;

  std::vector<Ref<SpaSteamHazard>> currentlyPlayingSteamVents;
  std::vector<Ref<VPAudio::VPAudioEmitter>> steamEventEmitters;
};

}  // namespace vp
