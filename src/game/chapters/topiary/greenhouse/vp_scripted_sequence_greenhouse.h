#pragma once

#include <vector>

#include "engine/scene/component.h"
#include "game/dialogue/dialogue_fwd.h"

namespace vp {

class CrabSectionManager;
class GreenhousePotObjBehavior;
class GreenhouseSeedObjBehavior;
class MechCollisionTrigger;
class PotBulbResetter;
class VPAudioEvent;
class VPBarkContainer;
class VPLocalizedStringAsset;
class VPNpc;
class WaterCanObjBehavior;

/// Guides the greenhouse's growing puzzle: a hologram of Vuzi plays an instruction for each step
/// and reminds the player when a step takes long, each first success chimes, the crab gate's
/// questboard learns of it, and once a larva has grown the player is pointed to the crabs. Nothing
/// here is saved.
class VPScriptedSequenceGreenhouse final : public Component {
 public:
  enum class GreenhouseHologramTag { Introduction = 0, Pot = 1, Water = 2, Success = 3 };

  static constexpr float reminderInterval = 25.0f;

  /// An instruction never cuts short one of equal or later rank.
  void PlayInstruction(GreenhouseHologramTag tag);
  void OnSuccess();
  void TryPlayCrabSeenConvo();
  void OnExitArea();

  bool instructionPlaying() const;
  GreenhouseHologramTag GetCurrentInstruction() const { return currentInstruction; }
  bool HasFinished() const { return hasFinished; }
  float GetReminderTimer() const { return instructionReminderTimer; }

 private:
  VP_DESCRIBED(VPScriptedSequenceGreenhouse);

  void WhenStarted() override;
  void EveryFrame() override;

  void OnSeedPlanted();
  void OnLarvaePlanted();
  void OnPotGrabbed();
  void OnSeedWatered();
  void PlaySeenCrabConversation();
  Routine C_Instruction(GreenhouseHologramTag tag);
  Routine C_Success();

  std::vector<Ref<GreenhousePotObjBehavior>> allPots;
  std::vector<Ref<GreenhouseSeedObjBehavior>> allSeeds;
  std::vector<Ref<WaterCanObjBehavior>> allCans;
  std::vector<Ref<VPConversationBeatData>> instructions;
  std::vector<Ref<VPBarkContainer>> instructionReminders;
  Ref<VPConversationBeatData> seenCrabConversation;
  Ref<VPAudioEvent> successChime;
  Ref<VPNpc> fakeBush;
  Ref<CrabSectionManager> crabManager;
  Ref<PotBulbResetter> potResetter;
  Ref<MechCollisionTrigger> insideGreenhouseSnitch;
  Ref<VPLocalizedStringAsset> potVennspop;

  std::vector<BarkInstancePtr> instructionReminderInstances;
  GreenhouseHologramTag currentInstruction = GreenhouseHologramTag::Introduction;
  BeatInstancePtr currentInstructionInstance;
  float instructionReminderTimer = 0.0f;
  bool hasGrabbedPot = false;
  bool hasPlantedSeed = false;
  bool hasWateredSeed = false;
  bool hasFinished = false;
  bool playedSeenCrabConvo = false;
};
VP_ENUM(VPScriptedSequenceGreenhouse::GreenhouseHologramTag, Introduction, Pot, Water, Success);

}  // namespace vp
