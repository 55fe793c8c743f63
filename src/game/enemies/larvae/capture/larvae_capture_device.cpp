/*
 * Runs the capture terminal: it mirrors the larvae in its pots into the save data, switches its
 * look with the power, and shows the larva in pot 0. Pot events are the main path: an attach or
 * detach writes that pot's save slot and, for pot 0, also sets activeLarvae, starts a text sweep
 * and rebuilds the readout. UpdateReadout fills the texts, bars and portrait from activeLarvae and
 * its arenaStats, so a change to either needs a call to it afterwards. Waking records the portrait
 * rest positions that the bounce routines use, and starting subscribes to the pots before
 * restoring their saved larvae.
 */
#include "game/enemies/larvae/capture/larvae_capture_device.h"

#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/scene/prelude.h"
#include "engine/ui/text.h"
#include "game/audio/vp_audio_event.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/core/routines/tweens.h"
#include "game/enemies/larvae/arena/larvae_arena_metadata.h"
#include "game/enemies/larvae/body/larvae_body.h"
#include "game/enemies/larvae/capture/larvae_storage_pot.h"
#include "game/enemies/larvae/invasion/larvae_invasion_manager.h"
#include "game/enemies/larvae/manager/larvae_manager.h"
#include "game/objects/buttons/object_button_real.h"
#include "game/shell/save/records/larvae_arena_save_data.h"
#include "game/shell/save/records/plaza_save_data.h"
#include "game/shell/save/vp_game_data.h"
#include "game/shell/time/vp_time_info.h"
#include "game/tools/batteries/worminal_assembly.h"

namespace vp {

VP_DESCRIBE(LarvaeCaptureDevice, Component) {
  VP_FIELDS(metadata, larvaeStoragePots, worminalHookups, worminalPowerDependentObjs,
            poweredDownRoots, poweredOnRoots, wormCableRenderers, connectedWormCableMat,
            disconnectedWormCableMat, shiftPrefixButton, shiftSuffixButton, connectedButtonMat,
            disconnectedButtonMat, connectedRoots, disconnectedRoots, placeLarvaePromptFrames,
            allTexts, nameText, prefixText, suffixText, astrologicalText, eatSpeedRankText,
            eatSpeedDescriptorText, agilityRankText, agilityDescriptorText, disciplineRankText,
            disciplineDescriptorText, xpBar_eatSpeed, xpBar_agility, xpBar_discipline,
            portraitRoots, sfx_tweenIn, sfx_tweenOut, sfx_onPowered, sfx_onUnpowered,
            textTweenDuration, portraitRestDuration, portraitBounceDuration,
            portraitBounceSeparationDelay, portraitBounceHeight, onLarvaeLoaded);
  VP_OPERATIONS(ApplyUnlockedState, TogglePoweredState, RunTweenFwd, RunTweenBck);
}

namespace {

using Progress = RLDArenaAdmittanceSaveData::SaveableProgressState;

constexpr float kNameShiftCooldown = 0.25f;  // pause-friendly seconds
constexpr float kPromptFrameSeconds = 1.25f;
constexpr int kCableMaterialSlot = 1;
constexpr int kButtonMaterialSlot = 0;
// The index of S in kRankNames. Bars are scaled by rank / kTopRank, so rank 2 (B) fills half a bar
// and rank 0 (D) leaves it empty.
constexpr float kTopRank = 4.0f;
// Indexed by the integer value of a rank. CheckContentLists takes this size as the minimum for the
// lists by rank, so another rank needs an entry here and in those lists, and a higher kTopRank.
constexpr std::array<const char*, 5> kRankNames{"D", "C", "B", "A", "S"};

// Callers compare the result with > and >=, so they rely on the progress states being declared in
// the order in which they are reached.
Progress AdmittanceProgress() {
  return VPGameData::Restore<PlazaDestroyedSaveData>()->ArenaAdmittanceSaveData->savedProgress;
}

void SetActive(const std::vector<Ref<Transform>>& roots, bool active) {
  for (const Ref<Transform>& root : roots) {
    if (root) root->GetSceneObject()->SetActive(active);
  }
}

/// The entry, or an empty text for an index out of the list.
const std::string& At(const std::vector<std::string>& list, int index) {
  // Static because a reference to it is returned, which has to outlive the call.
  static const std::string kNone;
  return index >= 0 && index < static_cast<int>(list.size()) ? list[index] : kNone;
}

// Gives -1 for an index out of the list. At turns that into an empty text, so the two can be
// chained with no check between them.
int AtIndex(const std::vector<int>& list, int index) {
  return index >= 0 && index < static_cast<int>(list.size()) ? list[index] : -1;
}

}  // namespace

void LarvaeCaptureDevice::WhenWoken() {
  ApplyUnlockedState(AdmittanceProgress() > Progress::NotStarted);
  corePortraitPiecePositions.clear();
  for (const Ref<Transform>& root : portraitRoots) {
    // Zeroed so that a portrait with too few pieces still gets an entry. That keeps this list
    // indexed like portraitRoots, and UpdateReadout starts no bounce for such a portrait.
    std::array<Vec3, kPortraitPieces> rest{};
    for (int k = 0; k < kPortraitPieces && k < root->GetChildCount(); ++k) {
      rest[k] = root->GetChild(k)->GetPosition();
    }
    if (root->GetChildCount() != kPortraitPieces) {
      Log::Error("{}: portrait {} needs {} pieces, not {}", GetName(), root->GetName(),
                 kPortraitPieces, root->GetChildCount());
    }
    corePortraitPiecePositions.push_back(rest);
  }
  CheckContentLists();
}

void LarvaeCaptureDevice::CheckContentLists() const {
  // The readout skips what a list lacks; a list that is there but too short is a content mistake.
  if (!metadata) return;
  if (!portraitRoots.empty() && static_cast<int>(portraitRoots.size()) < metadata->numPortraits) {
    Log::Error("{}: portraitRoots has {} roots for the {} portraits of {}", GetName(),
               portraitRoots.size(), metadata->numPortraits, metadata->GetName());
  }
  const auto checkByRank = [this](size_t count, std::string_view field) {
    // Ranks run from 0 to 4, so a list of four entries is logged; rank 4 would then show an empty
    // descriptor or, for colorsByRank, white.
    if (count < kRankNames.size()) {
      Log::Error("{}: {} of {} needs one entry for each of the {} ranks, not {}", GetName(), field,
                 metadata->GetName(), kRankNames.size(), count);
    }
  };
  checkByRank(metadata->eatSpeedDescriptorsByRank.size(), "eatSpeedDescriptorsByRank");
  checkByRank(metadata->agilityDescriptorsByRank.size(), "agilityDescriptorsByRank");
  checkByRank(metadata->disciplineDescriptorsByRank.size(), "disciplineDescriptorsByRank");
  checkByRank(metadata->colorsByRank.size(), "colorsByRank");
}

void LarvaeCaptureDevice::ApplyUnlockedState(bool shouldBeUnlocked) {
  GetSceneObject()->SetActive(shouldBeUnlocked);
  for (const Ref<WorminalAssembly>& hookup : worminalHookups) {
    if (hookup) hookup->GetSceneObject()->SetActive(shouldBeUnlocked);
  }
}

void LarvaeCaptureDevice::WhenStarted() {
  const bool built = AdmittanceProgress() >= Progress::DeviceBuilt;
  if (built) {
    for (const Ref<WorminalAssembly>& hookup : worminalHookups)
      hookup->InitializeAsAlreadyConnected();
  }
  ApplyWorminalPoweredState(built, /*playEffects=*/false);
  UpdateReadout();
  // Subscribed only after the hookups were initialised and the power applied, so that neither step
  // can reach the handler and play the power effects during loading.
  for (const Ref<WorminalAssembly>& hookup : worminalHookups) {
    hookup->onConnectednessChange.Add(*this, &LarvaeCaptureDevice::OnHookupConnectednessChange);
  }
  if (shiftPrefixButton)
    shiftPrefixButton->OnButtonPress.Add(*this, [this] { ShiftLarvaeName(1, true); });
  if (shiftSuffixButton)
    shiftSuffixButton->OnButtonPress.Add(*this, [this] { ShiftLarvaeName(1, false); });
  // The index is captured by value, as it names the save slot for as long as the handler lives.
  for (int i = 0; i < static_cast<int>(larvaeStoragePots.size()); ++i) {
    larvaeStoragePots[i]->onLarvaeAttached.Add(
        *this, [this, i](LarvaeBody& larva) { OnPotAttached(i, larva); });
    larvaeStoragePots[i]->onLarvaeDetached.Add(
        *this, [this, i](LarvaeBody& larva) { OnPotDetached(i, larva); });
  }
  // The vertical span of the texts bounds every sweep, so it is measured before a restored larva
  // in pot 0 can start one. Alpha 0 hides the texts until the first sweep in.
  if (!allTexts.empty()) {
    lowestTextY = Math::kInfinity;
    highestTextY = -Math::kInfinity;
    for (const Ref<Text>& text : allTexts) {
      const float y = text->GetTransform()->GetPosition().y;
      lowestTextY = std::min(lowestTextY, y);
      highestTextY = std::max(highestTextY, y);
      text->SetAlpha(0.0f);
    }
  }
  RestoreSavedPots();
}

void LarvaeCaptureDevice::RestoreSavedPots() {
  const std::shared_ptr<LarvaeArenaSaveData> save = VPGameData::LARVAEARENADATA;
  const Ref<LarvaeManager> larvae = LarvaeManager::I();
  for (int i = 0; i < LarvaeArenaSaveData::k_maxStoredLarvae; ++i) {
    // The save and the scene may hold different numbers of pots, so the shorter list ends the
    // loop.
    if (i >= static_cast<int>(save->storedLarvaeData.size()) ||
        i >= static_cast<int>(larvaeStoragePots.size())) {
      break;
    }
    // Held by its own pointer, so the record stays alive even if the spawn attaches the larva and
    // OnPotAttached replaces this slot.
    const std::shared_ptr<LarvaeArenaStats> stats = save->storedLarvaeData[i];
    if (!stats || !stats->isValidData) continue;
    if (metadata) metadata->EnsureLarvaeDataIsClean(*stats);
    if (larvae && larvae->invasionManager) {
      larvae->invasionManager->SpawnSavedLarvaeInPot(larvaeStoragePots[i], *stats);
    }
  }
}

// The save gets a separate copy, not the larva's live stats. A later change to the larva reaches
// the save only through another SetLarvaeDataInPot, as in ShiftLarvaeName.
std::shared_ptr<LarvaeArenaStats> LarvaeCaptureDevice::CopyStats(const LarvaeBody& larva) {
  return std::make_shared<LarvaeArenaStats>(larva.arenaStats);
}

void LarvaeCaptureDevice::OnPotAttached(int potIndex, LarvaeBody& larva) {
  VPGameData::LARVAEARENADATA->SetLarvaeDataInPot(potIndex, CopyStats(larva));
  if (potIndex == 0) LoadNewLarvae(&larva);
}

void LarvaeCaptureDevice::OnPotDetached(int potIndex, LarvaeBody& /*larva*/) {
  // An empty slot is what RestoreSavedPots skips, so a larva taken out does not come back in this
  // pot at the next load.
  VPGameData::LARVAEARENADATA->SetLarvaeDataInPot(potIndex, nullptr);
  if (potIndex == 0) UnloadLarvae();
}

// Checks every hookup again instead of using the argument, since one connection says nothing about
// the rest. A null hookup counts as not connected.
void LarvaeCaptureDevice::OnHookupConnectednessChange(bool /*connected*/) {
  const bool all = std::ranges::all_of(worminalHookups, [](const Ref<WorminalAssembly>& hookup) {
    return hookup && hookup->IsConnected();
  });
  // Acts only when the overall state flips: with three hookups, connecting the first two changes
  // nothing and plays no sound.
  if (all != areWorminalsConnected) ApplyWorminalPoweredState(all, /*playEffects=*/true);
}

// Flips the state without touching the hookups, so the next connectedness change compares it with
// the real connections and may flip it back.
void LarvaeCaptureDevice::TogglePoweredState() {
  ApplyWorminalPoweredState(!areWorminalsConnected, /*playEffects=*/true);
}

void LarvaeCaptureDevice::ApplyWorminalPoweredState(bool allConnected, bool playEffects) {
  SetActive(poweredDownRoots, !allConnected);
  SetActive(poweredOnRoots, allConnected);
  areWorminalsConnected = allConnected;
  for (const Ref<SceneObject>& object : worminalPowerDependentObjs) {
    if (object) object->SetActive(allConnected);
  }
  const Ref<Material> cable = allConnected ? connectedWormCableMat : disconnectedWormCableMat;
  for (const Ref<Renderer>& renderer : wormCableRenderers) {
    if (renderer) renderer->SetMaterial(cable, kCableMaterialSlot);
  }
  const Ref<Material> button = allConnected ? connectedButtonMat : disconnectedButtonMat;
  for (const Ref<ObjectButtonReal>& shift : {shiftPrefixButton, shiftSuffixButton}) {
    if (!shift) continue;
    if (const Ref<Renderer> renderer = shift->FindComponent<Renderer>()) {
      renderer->SetMaterial(button, kButtonMaterialSlot);
    }
  }
  if (!playEffects) return;
  const Ref<VPAudioEvent> sound = allConnected ? sfx_onPowered : sfx_onUnpowered;
  if (sound) sound->PlayEvent(GetTransform());
}

void LarvaeCaptureDevice::EveryFrame() {
  if (!areWorminalsConnected || activeLarvae || placeLarvaePromptFrames.empty()) return;
  const int count = static_cast<int>(placeLarvaePromptFrames.size());
  // Each frame shows for 1.25 s and then the next takes over. With three frames at 4.0 s, 4.0 /
  // 1.25 is 3.2, floored to 3, and 3 % 3 shows frame 0 again.
  const int shown = static_cast<int>(std::floor(Time::Now() / kPromptFrameSeconds)) % count;
  for (int i = 0; i < count; ++i) {
    if (const Ref<Transform> frame = placeLarvaePromptFrames[i]) {
      if (frame->GetSceneObject()->IsActiveSelf() != (i == shown)) {
        frame->GetSceneObject()->SetActive(i == shown);
      }
    }
  }
}

// activeLarvae is set first because UpdateReadout reads it; the event comes last, so listeners
// find the readout already filled.
void LarvaeCaptureDevice::LoadNewLarvae(Ref<LarvaeBody> larva) {
  activeLarvae = larva;
  SweepText(true);
  UpdateReadout();
  onLarvaeLoaded.Raise(*larva);
}

void LarvaeCaptureDevice::UnloadLarvae() {
  activeLarvae = nullptr;
  SweepText(false);
  UpdateReadout();
}

void LarvaeCaptureDevice::RunTweenFwd() { SweepText(true); }

void LarvaeCaptureDevice::RunTweenBck() { SweepText(false); }

void LarvaeCaptureDevice::SweepText(bool in) {
  // Two sweeps at once would both write textFadeTweenY and the alphas. The new one starts from its
  // own end of the span, not from where the old one stopped.
  if (ZoExtensions::IsNonNullAndRunningOrPaused(textSweep)) textSweep.Stop();
  // A fifth of the span is the depth of the fade. Starting or ending that far below the lowest
  // text brings this text to alpha 0 as well; ApplyTextFade has to use the same margin.
  const float margin = std::abs(highestTextY - lowestTextY) / 5.0f;
  const Ref<VPAudioEvent> sound = in ? sfx_tweenIn : sfx_tweenOut;
  if (sound && prefixText) sound->PlayEvent(prefixText->GetTransform());
  textSweep = in ? GlobalCoroutineContainer::AddThread(
                       C_SweepText(lowestTextY - margin, highestTextY), this)
                 : GlobalCoroutineContainer::AddThread(
                       C_SweepText(highestTextY, lowestTextY - margin), this);
}

Routine LarvaeCaptureDevice::C_SweepText(float from, float to) {
  for (float elapsed = 0.0f; elapsed < textTweenDuration; elapsed += Time::Delta()) {
    textFadeTweenY = Math::Lerp(from, to, elapsed / textTweenDuration);
    ApplyTextFade();
    co_yield Wait::NextFrame();
  }
  // The loop ends before reaching the target exactly, so the last step sets it. With a duration of
  // zero this is the only step.
  textFadeTweenY = to;
  ApplyTextFade();
}

// A text goes from clear to opaque while the sweep height climbs through the margin below it. With
// texts from y 1.0 to 2.0 the margin is 0.2, and a text at 1.5 fades in between 1.3 and 1.5.
// Sweeping in thus runs from bottom to top, sweeping out from top to bottom.
void LarvaeCaptureDevice::ApplyTextFade() {
  const float margin = std::abs(highestTextY - lowestTextY) / 5.0f;
  for (const Ref<Text>& text : allTexts) {
    const float y = text->GetTransform()->GetPosition().y;
    text->SetAlpha(Math::Clamp01(Math::InverseLerp(y - margin, y, textFadeTweenY)));
  }
}

void LarvaeCaptureDevice::StopPortraitBounces() {
  for (RoutineHandle& bounce : portraitBounces) {
    if (ZoExtensions::IsNonNullAndRunningOrPaused(bounce)) bounce.Stop();
  }
}

void LarvaeCaptureDevice::ShowRank(int rank, const std::vector<std::string>& descriptors,
                                   Ref<Text> rankText, Ref<Text> descriptorText,
                                   Ref<Transform> bar) const {
  const Color colour =
      metadata && rank >= 0 && rank < static_cast<int>(metadata->colorsByRank.size())
          ? metadata->colorsByRank[rank]
          : Color::White();
  if (rankText) {
    rankText->SetText(rank >= 0 && rank < static_cast<int>(kRankNames.size()) ? kRankNames[rank]
                                                                              : "");
    // The sweep owns the alpha, so the current one is kept; taking the alpha of the rank colour
    // would make the text jump in the middle of a fade.
    rankText->SetColor(colour.WithAlpha(rankText->GetAlpha()));
  }
  if (descriptorText) {
    descriptorText->SetText(At(descriptors, rank));
    descriptorText->SetColor(colour.WithAlpha(descriptorText->GetAlpha()));
  }
  if (bar) {
    const Vec3 scale = bar->GetLocalScale();
    bar->SetLocalScale(Vec3(scale.x, static_cast<float>(rank) / kTopRank, scale.z));
  }
}

void LarvaeCaptureDevice::UpdateReadout() {
  SetActive(connectedRoots, static_cast<bool>(activeLarvae));
  SetActive(disconnectedRoots, !activeLarvae);
  // The bounces loop forever, so they are stopped here, before the early return, and started
  // afresh below for the portrait now shown.
  StopPortraitBounces();
  // The old texts are left in place on purpose of the sweep out, which still has to fade them.
  if (!activeLarvae) return;
  const LarvaeArenaStats& stats = activeLarvae->arenaStats;
  static const std::vector<std::string> kNoDescriptors;
  const auto descriptors =
      [&](std::vector<std::string> LarvaeArenaMetadata::* list) -> const std::vector<std::string>& {
    return metadata ? (*metadata).*list : kNoDescriptors;
  };
  ShowRank(static_cast<int>(stats.eatSpeed),
           descriptors(&LarvaeArenaMetadata::eatSpeedDescriptorsByRank), eatSpeedRankText,
           eatSpeedDescriptorText, xpBar_eatSpeed);
  ShowRank(static_cast<int>(stats.agility),
           descriptors(&LarvaeArenaMetadata::agilityDescriptorsByRank), agilityRankText,
           agilityDescriptorText, xpBar_agility);
  ShowRank(static_cast<int>(stats.discipline),
           descriptors(&LarvaeArenaMetadata::disciplineDescriptorsByRank), disciplineRankText,
           disciplineDescriptorText, xpBar_discipline);

  static const std::vector<std::string> kNoNames;
  const std::vector<std::string>& prefixes = metadata ? metadata->larvaeNamePrefixPool : kNoNames;
  const std::vector<std::string>& suffixes = metadata ? metadata->larvaeNameSuffixPool : kNoNames;
  // Two lookups: the local index picks an entry of the larva's own list, and that entry is an
  // index into the shared pool. With the list {12, 40, 7} and local index 1 the prefix is pool
  // entry 40.
  const std::string& prefix =
      At(prefixes, AtIndex(stats.namePrefixPoolIndices, stats.namePrefixLocalIndex));
  const std::string& suffix =
      At(suffixes, AtIndex(stats.nameSuffixPoolIndices, stats.nameSuffixLocalIndex));
  if (nameText) nameText->SetText(prefix + " " + suffix);
  if (prefixText) prefixText->SetText(prefix);
  if (suffixText) suffixText->SetText(suffix);

  // A portrait index beyond the roots shows none.
  for (int i = 0; i < static_cast<int>(portraitRoots.size()); ++i) {
    portraitRoots[i]->GetSceneObject()->SetActive(i == stats.portraitIndex);
  }
  if (stats.portraitIndex >= 0 && stats.portraitIndex < static_cast<int>(portraitRoots.size()) &&
      portraitRoots[stats.portraitIndex]->GetChildCount() >= kPortraitPieces) {
    for (int k = 0; k < kPortraitPieces; ++k) {
      portraitBounces[k] =
          GlobalCoroutineContainer::AddThread(C_BouncePortraitPiece(stats.portraitIndex, k), this);
    }
  }
  if (astrologicalText) {
    static const std::vector<std::string> kNoSigns;
    astrologicalText->SetText(
        At(metadata ? metadata->astrologicalSigns : kNoSigns, stats.astrologicalIndex));
  }
}

// Never ends by itself; StopPortraitBounces has to stop it. Each height is computed from the
// recorded rest position, not the current one, so hops do not add up to a drift.
Routine LarvaeCaptureDevice::C_BouncePortraitPiece(int portrait, int piece) {
  const Ref<Transform> root = portraitRoots[portrait];
  const Ref<Transform> part = root->GetChild(piece);
  const Vec3 rest = corePortraitPiecePositions[portrait][piece];
  // Staggers the pieces once, before the loop. With the default timings piece 2 waits 0.3 s here
  // and 1.5 s in the loop, so its first hop starts after 1.8 s.
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(portraitBounceSeparationDelay * piece,
                                                        this);
  for (;;) {
    co_yield GlobalCoroutineContainer::SafeWaitForSeconds(portraitRestDuration, this);
    for (float elapsed = 0.0f; elapsed < portraitBounceDuration; elapsed += Time::Delta()) {
      const float t = elapsed / portraitBounceDuration;
      // Half a sine wave: zero at the start, the full height at t = 0.5, and back towards zero.
      // The root's up axis keeps the hop aligned with a tilted terminal.
      part->SetPosition(rest + root->GetUp() * std::sin(Math::kPi * t) * portraitBounceHeight);
      co_yield Wait::NextFrame();
    }
    part->SetPosition(rest);
  }
}

void LarvaeCaptureDevice::ShiftLarvaeName(int direction, bool prefixTSuffixF) {
  if (!activeLarvae) return;
  const float now = VPTimeInfo::Now();
  // Both buttons share this timestamp. A negative value means no shift yet, so the first press
  // passes; after one at 10.0 s, a press at 10.2 s is ignored and does not extend the wait.
  if (lastShiftPrefixTs >= 0.0f && now - lastShiftPrefixTs <= kNameShiftCooldown) return;
  lastShiftPrefixTs = now;
  const int count = metadata ? metadata->numAvailableIndicesPerLarvae : 0;
  if (count <= 0) return;
  LarvaeArenaStats& stats = activeLarvae->arenaStats;
  int& index = prefixTSuffixF ? stats.namePrefixLocalIndex : stats.nameSuffixLocalIndex;
  // Wraps both ways, as % keeps the sign in C++. With a count of 3, index 2 and +1 give 0, while
  // index 0 and -1 give -1, then 2.
  index = ((index + direction) % count + count) % count;
  // Slot 0 is right because only pot 0 ever sets activeLarvae.
  VPGameData::LARVAEARENADATA->SetLarvaeDataInPot(0, CopyStats(*activeLarvae));
  UpdateReadout();
}

}  // namespace vp
