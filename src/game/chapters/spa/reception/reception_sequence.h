#pragma once

#include <string>
#include <vector>

#include "game/dialogue/dialogue_fwd.h"
#include "game/story/sequences/vp_sequence_big_coroutine.h"

namespace vp {

class ASMRSoundbank;
class BaseInfiniteGridBiome;
class InfiniteGridController;
class LoadMilestoneAction;
class RestrictionController;
class RoroRat;
class SpaSteamHazard;
class VPConversationBeatData;
class VPDialogueData;
class VPHurryUpDialogueUnit;
class VPMusicEvent;
class VPNpc;

/// The walk over the endless heap to the wellness warehouse: vents burst ahead of the mech and
/// Rezovudov whispers from them, the warehouse texts, Rezovudov's voice sets the mech on fire and
/// the player learns the extinguisher while the mech is locked, a hologram greets the mech at the
/// reception, and the spa is loaded.
class ReceptionSequence final : public VPSequenceBigCoroutine {
 public:
  /// How far the mech walks between two vents, and how far ahead they burst.
  static constexpr float k_ventSpacing = 10.0f;  // metres
  static constexpr float k_ventAhead = 25.0f;    // metres
  static constexpr float k_steamFxAhead = 5.0f;  // metres
  /// Rezovudov may whisper once the reminders have run this long, and at every third vent.
  static constexpr float k_asmrDelay = 10.0f;  // seconds
  static constexpr int k_asmrEveryNthVent = 3;

  void SwitchedToRezovudovBiome() { reachedRezovudovBiome = true; }
  void EnterFireArea() { inFireRange = true; }
  void ReachReception() { reachedReception = true; }
  void NearHologram(bool b) { nearHologram = b; }
  void FireSteamVent();
  void StartFire();
  void FireExtinguished() { fireExtinguished = true; }
  void FireIsBeingExtinguished() { extinguisherUsed = true; }

  void CleanUpSequence() override;

  bool IsMechLocked() const { return mechLocked; }
  bool CanPlayASMR() const { return playASMR; }
  int GetCurrentMessageIndex() const { return currentMessageIndex; }
  int GetVentIndex() const { return index; }

 protected:
  Routine SequenceBody() override;

 private:
  VP_DESCRIBED(ReceptionSequence);

  void EveryFrame() override;
  void WhenDestroyed() override;

  void Initialize();
  Routine C_PlaceVents();
  void PlaceNextVent(int placement);
  void SendNextMessage();
  void LockMech();
  void UnlockMech();
  Routine C_RestrictSwapOnceInDataBody();
  Routine C_NoSteamWhileLocked();
  bool IsFireDealtWith() const;
  RoutineHandle Speak(const Ref<VPNpc>& speaker, Ref<VPDialogueData> line);
  static void SendMessage(const std::string& text, int avatar);

  Ref<VPDialogueData> daverud_backToPlaza;
  Ref<VPDialogueData> DG_ZozivoReactSteam;
  Ref<VPDialogueData> DG_RezovudovStartsFire;
  Ref<VPDialogueData> DG_DaverudFireStarted;
  Ref<VPDialogueData> extinguishSuccess;
  Ref<VPConversationBeatData> reception_Intro;
  Ref<VPConversationBeatData> reception_Detoxify;
  Ref<VPHurryUpDialogueUnit> environmentalCommentary;
  Ref<VPHurryUpDialogueUnit> grabExtinguisherHurry;
  Ref<VPHurryUpDialogueUnit> useExtinguisherHurry;
  std::vector<std::string> wellnessWarehouseMessages;
  std::vector<float> warehouseMessageTiming;
  std::string zorMessage =
      "Are you a vennport influencer? Post your last moments unfiltered and we will amplify "
      "#nofilter  #Party-ageddon";
  std::string derudMessage =
      "Derud again. Didn\u2019t hear from u\u2026. U okay? Im trapped but safe -- so far. ";
  Ref<VPMusicEvent> spaMusic;
  Ref<VPNpc> rezovudovASMR;
  Ref<Transform> holoRezovudov;
  Ref<SpaSteamHazard> steamParticleFX;
  std::vector<Ref<SpaSteamHazard>> steamHazardPool;
  int index = 0;
  Ref<ASMRSoundbank> asmrPool;
  Ref<InfiniteGridController> GridController;
  Ref<BaseInfiniteGridBiome> FinalBiome;
  Ref<LoadMilestoneAction> levelLoader;

  Ref<VPNpc> daverud;
  Ref<VPNpc> zozivo;
  Ref<RoroRat> zozivoScript;
  HurryUpInstancePtr environmentReminders;
  HurryUpInstancePtr grabExtinguisherInstance;
  HurryUpInstancePtr useExtinguisherInstance;
  Ref<RestrictionController> restrictions;
  bool reachedRezovudovBiome = false;
  bool inFireRange = false;
  bool extinguisherUsed = false;
  bool fireExtinguished = false;
  bool reachedReception = false;
  bool nearHologram = false;
  bool playASMR = false;
  bool mechLocked = false;
  /// Whether the fire of the lesson took hold; none that did counts as put out.
  bool fireStarted = false;
  int currentMessageIndex = 0;
  RoutineHandle swapRestriction;
};

}  // namespace vp
