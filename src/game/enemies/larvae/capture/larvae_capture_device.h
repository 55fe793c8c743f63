#pragma once

#include <array>

#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace vp {

class LarvaeArenaMetadata;
class LarvaeBody;
class LarvaeStoragePot;
class Material;
class ObjectButtonReal;
class Renderer;
class Text;
class VPAudioEvent;
class WorminalAssembly;
struct LarvaeArenaStats;

/// The terminal inside the mech that keeps captured larvae in its pots: pot 0 sits on it and
/// loads its larva, whose name, ranks, portrait and sign the readout shows and whose name the two
/// buttons change; pots 1 and 2 only store. It works while all its hookups are connected, and
/// stays hidden until the arena admittance has begun. The pots' larvae are saved by pot.
class LarvaeCaptureDevice final : public Component {
 public:
  static constexpr int kPortraitPieces = 3;

  Event<LarvaeBody&> onLarvaeLoaded;

  /// Shows or hides the terminal and its hookups.
  void ApplyUnlockedState(bool shouldBeUnlocked);
  /// Flips the power, with its effects.
  void TogglePoweredState();
  /// The text sweep in or out.
  void RunTweenFwd();
  void RunTweenBck();
  /// With a loaded larva, at most once in 0.25 s; prefix when `prefixTSuffixF`.
  void ShiftLarvaeName(int direction, bool prefixTSuffixF);

  Ref<LarvaeBody> GetActiveLarvae() const { return activeLarvae; }
  bool AreWorminalsConnected() const { return areWorminalsConnected; }
  const std::vector<Ref<LarvaeStoragePot>>& GetStoragePots() const { return larvaeStoragePots; }
  const std::vector<Ref<WorminalAssembly>>& GetWorminalHookups() const { return worminalHookups; }

 private:
  VP_DESCRIBED(LarvaeCaptureDevice);

  void WhenWoken() override;
  void WhenStarted() override;
  void EveryFrame() override;

  void CheckContentLists() const;

  void ApplyWorminalPoweredState(bool allConnected, bool playEffects);
  void OnHookupConnectednessChange(bool connected);
  void OnPotAttached(int potIndex, LarvaeBody& larva);
  void OnPotDetached(int potIndex, LarvaeBody& larva);
  void RestoreSavedPots();
  void LoadNewLarvae(Ref<LarvaeBody> larva);
  void UnloadLarvae();
  void UpdateReadout();
  void ShowRank(int rank, const std::vector<std::string>& descriptors, Ref<Text> rankText,
                Ref<Text> descriptorText, Ref<Transform> bar) const;
  void SweepText(bool in);
  void ApplyTextFade();
  void StopPortraitBounces();
  Routine C_SweepText(float from, float to);
  Routine C_BouncePortraitPiece(int portrait, int piece);
  static std::shared_ptr<LarvaeArenaStats> CopyStats(const LarvaeBody& larva);

  Ref<LarvaeArenaMetadata> metadata;
  /// By save slot; the first is the terminal's own.
  std::vector<Ref<LarvaeStoragePot>> larvaeStoragePots;
  std::vector<Ref<WorminalAssembly>> worminalHookups;
  std::vector<Ref<SceneObject>> worminalPowerDependentObjs;
  std::vector<Ref<Transform>> poweredDownRoots;
  std::vector<Ref<Transform>> poweredOnRoots;
  std::vector<Ref<Renderer>> wormCableRenderers;
  Ref<Material> connectedWormCableMat;
  Ref<Material> disconnectedWormCableMat;
  Ref<ObjectButtonReal> shiftPrefixButton;
  Ref<ObjectButtonReal> shiftSuffixButton;
  Ref<Material> connectedButtonMat;
  Ref<Material> disconnectedButtonMat;
  std::vector<Ref<Transform>> connectedRoots;
  std::vector<Ref<Transform>> disconnectedRoots;
  std::vector<Ref<Transform>> placeLarvaePromptFrames;
  /// Faded as one block.
  std::vector<Ref<Text>> allTexts;
  Ref<Text> nameText;
  Ref<Text> prefixText;
  Ref<Text> suffixText;
  Ref<Text> astrologicalText;
  Ref<Text> eatSpeedRankText;
  Ref<Text> eatSpeedDescriptorText;
  Ref<Text> agilityRankText;
  Ref<Text> agilityDescriptorText;
  Ref<Text> disciplineRankText;
  Ref<Text> disciplineDescriptorText;
  Ref<Transform> xpBar_eatSpeed;
  Ref<Transform> xpBar_agility;
  Ref<Transform> xpBar_discipline;
  /// Each with three pieces.
  std::vector<Ref<Transform>> portraitRoots;
  Ref<VPAudioEvent> sfx_tweenIn;
  Ref<VPAudioEvent> sfx_tweenOut;
  Ref<VPAudioEvent> sfx_onPowered;
  Ref<VPAudioEvent> sfx_onUnpowered;
  float textTweenDuration = 0.6f;               ///< Seconds.
  float portraitRestDuration = 1.5f;            ///< Seconds.
  float portraitBounceDuration = 0.5f;          ///< Seconds.
  float portraitBounceSeparationDelay = 0.15f;  ///< Seconds.
  float portraitBounceHeight = 0.05f;           ///< Metres.

  Ref<LarvaeBody> activeLarvae;
  bool areWorminalsConnected = false;
  float textFadeTweenY = 0.0f;
  float highestTextY = 0.0f;
  float lowestTextY = 0.0f;
  RoutineHandle textSweep;
  std::array<RoutineHandle, kPortraitPieces> portraitBounces;
  float lastShiftPrefixTs = -1.0f;  ///< Pause-friendly seconds.
  /// Rest world positions, by portrait and piece.
  std::vector<std::array<Vec3, kPortraitPieces>> corePortraitPiecePositions;
};

}  // namespace vp
