/*
 * Checks the capture terminal together with its pots, the save data and the worminal hookups that
 * power it. Attaching a larva to a pot writes that pot's slot in the save; the terminal's own pot
 * also loads the larva into the readouts, where its name can be shifted. Detaching or killing the
 * larva clears the slot again. The terminal starts hidden, so tests that build their own call
 * ApplyUnlockedState before using it, while the last test reaches an unlocked one through a saved
 * game.
 */
#include "engine/content/content.h"
#include "engine/ui/text.h"
#include "game/enemies/larvae/body/larvae_body.h"
#include "game/enemies/larvae/brain/enemy_larvae_brain.h"
#include "game/enemies/larvae/capture/larvae_capture_device.h"
#include "game/enemies/larvae/capture/larvae_storage_pot.h"
#include "game/mech/hub/vp_mech.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/shell/save/records/larvae_arena_save_data.h"
#include "game/shell/save/vp_game_data.h"
#include "game/tools/batteries/alligator_clip.h"
#include "game/tools/batteries/battery_port.h"
#include "game/tools/batteries/worminal_assembly.h"
#include "support/game_test.h"
#include "support/saved_admittance.h"

namespace vp {
namespace {

using Rank = LarvaeArenaStats::Rank;
using Progress = RLDArenaAdmittanceSaveData::SaveableProgressState;

class LarvaCaptureTest : public SavedAdmittanceTest {
 protected:
  /// A terminal with its own pot and a storage pot, a name readout and one rank bar, and a larva.
  static void BootTerminal() {
    // The order of larvaeStoragePots matters: a pot's place in the list is its slot in
    // storedLarvaeData, so TerminalPot has slot 0 and StoragePot slot 1. The first is the
    // terminal's own pot.
    BootWith(R"({"name": "CaptureTerminal", "position": [40, 1, 0], "components": {
        "LarvaeCaptureDevice": {"metadata": "@larvae/arena_metadata",
          "larvaeStoragePots": ["../TerminalPot", "../StoragePot"],
          "allTexts": ["Name", "Prefix"], "nameText": "Name", "prefixText": "Prefix",
          "xpBar_eatSpeed": "Bar"}},
        "children": [
          {"name": "Name", "position": [0, 0.5, 0], "components": {"Text": {}}},
          {"name": "Prefix", "position": [0, 0.3, 0], "components": {"Text": {}}},
          {"name": "Bar", "scale": [0.2, 1, 0.2]}]},
      {"name": "TerminalPot", "position": [40, 1, 1], "components": {"LarvaeStoragePot": {
        "potCenter": "."}}},
      {"name": "StoragePot", "position": [40, 1, 2], "components": {"LarvaeStoragePot": {
        "potCenter": "."}}},
      {"name": "PottedLarva", "template": "@templates/enemies/larva", "position": [42, 0.1, 0],
       "components": {"EnemyLarvaeBrain": {"startingBehavior": null, "fullyCharmedBehavior": null,
         "ignoreGrouplessCulling": true}}})");
  }

  // Dereferences the result without a check, so a scene with this terminal must be booted first.
  // It is found while hidden too, which lets a test unlock it through this reference.
  static LarvaeCaptureDevice& Terminal() { return *Find<LarvaeCaptureDevice>("CaptureTerminal"); }
  static Ref<EnemyLarvaeBrain> Larva() { return Find<EnemyLarvaeBrain>("PottedLarva"); }
};

TEST_F(LarvaCaptureTest, TheTerminalStaysHiddenUntilTheArenaAdmittanceHasBegun) {
  BootTerminal();
  const Ref<SceneObject> terminal = Find("CaptureTerminal");
  EXPECT_FALSE(terminal->IsActiveSelf());
  Terminal().ApplyUnlockedState(true);
  EXPECT_TRUE(terminal->IsActiveSelf());
}

TEST_F(LarvaCaptureTest, PotsSaveTheirLarvaAndTheTerminalsOwnLoadsItsName) {
  BootTerminal();
  LarvaeCaptureDevice& terminal = Terminal();
  terminal.ApplyUnlockedState(true);
  RunFrames(2);
  const Ref<EnemyLarvaeBrain> larva = Larva();
  // The rank is set before the larva is attached because loading copies the stats to the readouts.
  larva->body->arenaStats.eatSpeed = Rank::A;
  int loaded = 0;
  terminal.onLarvaeLoaded.Add(terminal, [&](LarvaeBody&) { ++loaded; });

  Find<LarvaeStoragePot>("StoragePot")->AttachLarvae(larva);
  const std::shared_ptr<LarvaeArenaSaveData> save = VPGameData::LARVAEARENADATA;
  ASSERT_TRUE(save->storedLarvaeData[1]);
  EXPECT_FALSE(save->storedLarvaeData[0]);
  EXPECT_EQ(loaded, 0) << "a storage pot only stores";
  Find<LarvaeStoragePot>("StoragePot")->DetachLarvae();
  EXPECT_FALSE(save->storedLarvaeData[1]);

  Find<LarvaeStoragePot>("TerminalPot")->AttachLarvae(larva);
  ASSERT_TRUE(save->storedLarvaeData[0]);
  EXPECT_EQ(loaded, 1);
  EXPECT_EQ(terminal.GetActiveLarvae(), larva->body);
  EXPECT_EQ(Find<Text>("CaptureTerminal/Name")->GetText(), larva->body->arenaStats.GetArenaName());
  // The bar was authored with a y scale of 1, so 0.75 shows that the terminal resized it for rank
  // A.
  EXPECT_FLOAT_EQ(Find("CaptureTerminal/Bar")->GetTransform()->GetLocalScale().y, 0.75f);

  // Six candidates: six presses come back to the first; two within 0.25 s count once.
  const int first = larva->body->arenaStats.namePrefixLocalIndex;
  // Both calls fall at the same moment, so only the first moves the index. The loop then waits 0.3
  // s before each press, longer than the 0.25 s limit, and all five count. Starting from 4, the
  // index goes to 5 and then 0, 1, 2, 3, 4.
  terminal.ShiftLarvaeName(1, true);
  terminal.ShiftLarvaeName(1, true);
  EXPECT_EQ(larva->body->arenaStats.namePrefixLocalIndex, (first + 1) % 6);
  for (int i = 0; i < 5; ++i) {
    RunSeconds(0.3f);
    terminal.ShiftLarvaeName(1, true);
  }
  EXPECT_EQ(larva->body->arenaStats.namePrefixLocalIndex, first);
  // The save has to follow each rename while the larva stays in the pot, without a new attach.
  EXPECT_EQ(save->storedLarvaeData[0]->namePrefixLocalIndex, first);

  // A potted larva that dies empties its pot and its slot.
  larva->body->Kill(false, false);
  EXPECT_FALSE(Find<LarvaeStoragePot>("TerminalPot")->GetAttachedLarvae());
  EXPECT_FALSE(save->storedLarvaeData[0]);
  EXPECT_FALSE(terminal.GetActiveLarvae());
}

TEST_F(LarvaCaptureTest, ShortPortraitAndRankListsAreNamedAtWakeAndTheReadoutSkipsWhatTheyLack) {
  Content::AddMemoryFile("larvae/short_metadata.json", R"({"class": "LarvaeArenaMetadata",
    "larvaeNamePrefixPool": ["Sir"], "larvaeNameSuffixPool": ["Grub"],
    "numAvailableIndicesPerLarvae": 1, "numPortraits": 3,
    "eatSpeedDescriptorsByRank": ["Picky", "Peckish"],
    "agilityDescriptorsByRank": ["a", "b", "c", "d", "e"],
    "disciplineDescriptorsByRank": ["a", "b", "c", "d", "e"],
    "colorsByRank": ["#8a8a8a"]})");
  // The errors are raised while the scene wakes, so they must be expected before BootWith. Three
  // lists are short: one portrait root for three portraits, two eat speed descriptors and one
  // colour for five ranks. The agility and discipline lists are complete and raise nothing.
  ExpectError("portraitRoots has 1 roots for the 3 portraits");
  ExpectError(
      "eatSpeedDescriptorsByRank of short_metadata needs one entry for each of the 5 ranks");
  ExpectError("colorsByRank of short_metadata needs one entry for each of the 5 ranks, not 1");
  BootWith(R"({"name": "CaptureTerminal", "components": {"LarvaeCaptureDevice": {
        "metadata": "@larvae/short_metadata", "larvaeStoragePots": ["../TerminalPot"],
        "eatSpeedRankText": "Rank", "eatSpeedDescriptorText": "Descriptor",
        "portraitRoots": ["Portrait"]}},
      "children": [
        {"name": "Rank", "components": {"Text": {}}},
        {"name": "Descriptor", "components": {"Text": {}}},
        {"name": "Portrait", "children": [{"name": "A"}, {"name": "B"}, {"name": "C"}]}]},
    {"name": "TerminalPot", "position": [0, 1, 1], "components": {"LarvaeStoragePot": {
      "potCenter": "."}}},
    {"name": "PottedLarva", "template": "@templates/enemies/larva", "position": [2, 0.1, 0],
     "components": {"EnemyLarvaeBrain": {"startingBehavior": null, "fullyCharmedBehavior": null,
       "ignoreGrouplessCulling": true}}})");
  Terminal().ApplyUnlockedState(true);
  RunFrames(2);
  const Ref<EnemyLarvaeBrain> larva = Larva();
  // Rank S and portrait 2 both point past the end of the short lists. The rank letter does not
  // come from the metadata and still shows, while the descriptor stays blank and the portrait is
  // hidden. The three children of Portrait do not help, since portraits are counted by roots.
  larva->body->arenaStats.eatSpeed = Rank::S;
  larva->body->arenaStats.portraitIndex = 2;
  Find<LarvaeStoragePot>("TerminalPot")->AttachLarvae(larva);
  ASSERT_EQ(Terminal().GetActiveLarvae(), larva->body);
  EXPECT_EQ(Find<Text>("CaptureTerminal/Rank")->GetText(), "S");
  EXPECT_EQ(Find<Text>("CaptureTerminal/Descriptor")->GetText(), "");
  EXPECT_FALSE(Find("CaptureTerminal/Portrait")->IsActiveSelf()) << "no root for that portrait";
  // Running on with the larva loaded takes the short lists through later frames as well as through
  // the load itself.
  RunSeconds(0.5f);
}

TEST_F(LarvaCaptureTest, TheMechsBuiltTerminalComesBackPoweredAndUnpluggingAHookupPowersItDown) {
  // The progress must be saved before the boot, which restores the terminal from it.
  SaveAdmittanceInAnEarlierRun(Progress::DeviceBuilt);
  BootWith();
  LarvaeCaptureDevice& terminal = *VPPlayerGlobals::Mech->larvaeCaptureDevice;
  EXPECT_TRUE(terminal.GetSceneObject()->IsActiveSelf()) << "shown once the admittance has begun";
  ASSERT_EQ(terminal.GetWorminalHookups().size(), 2u);
  EXPECT_TRUE(terminal.AreWorminalsConnected()) << "connected at once in a restored game";

  // One clip lets go of its worm on the vacuum room's post.
  WorminalAssembly& vacuumRoom = *terminal.GetWorminalHookups()[1];
  const Ref<Transform> post = vacuumRoom.GetTransform()->FindChild("Post");
  Ref<AlligatorClip> biting;
  // Clips are scattered over the scenes, so the right one is known by its worm: the terminal it
  // bites must be a direct child of this post. Clips that hold nothing are passed over.
  for (const Ref<AlligatorClip>& clip : FindAllInScenes<AlligatorClip>()) {
    const Ref<BatteryTerminal> worm = clip->GetAttachedTerminal();
    if (worm && worm->GetTransform()->GetParent() == post) biting = clip;
  }
  ASSERT_TRUE(biting);
  biting->Detach();
  EXPECT_FALSE(vacuumRoom.IsConnected());
  // One lost hookup of the two is enough to cut the terminal off, since it needs both connected.
  EXPECT_FALSE(terminal.AreWorminalsConnected());
}

}  // namespace
}  // namespace vp
