/*
 * Runs the debugging rigs inside a booted game: a cannon, a dummy grabber, a conversation beat
 * player and a generator utility. Each test places its rig with a scene text, lets time pass or
 * calls the rig directly, and then looks at the objects, events or texts that result. The timings
 * and the order of calls matter, since later checks build on what earlier steps left behind.
 */
#include "engine/ui/text.h"
#include "game/devtools/rigs/debug_conversation_beat_player.h"
#include "game/devtools/rigs/debug_dummy_grabber.h"
#include "game/devtools/rigs/debug_generator_system_root_util.h"
#include "game/devtools/rigs/debug_projectile_cannon.h"
#include "game/enemies/bosses/generator/generator_system_root.h"
#include "game/npc/body/vp_npc.h"
#include "game/objects/object/vp_object.h"
#include "game/shell/globals/vp_directory.h"
#include "support/game_test.h"

namespace vp {
namespace {

using RigsTest = GameTest;

TEST_F(RigsTest, ACannonFiresOnItsIntervalAndItsShotsGoAfterTheirTime) {
  BootWith(R"({"name": "Cannon", "position": [0, 3, 0], "components": {"DebugProjectileCannon": {
    "projectileFab": "@templates/objects/crate", "shootOrigin": ".", "shootInterval": 1.5,
    "destroyAfterShootDuration": 2}}})");
  // Counts the living shots by name across the scenes, so a shot that was destroyed drops out of
  // the count.
  const auto shots = [] {
    return static_cast<int>(
        std::ranges::count_if(FindAllInScenes<Transform>(),
                              [](const Ref<Transform>& t) { return t->GetName() == "Crate"; }));
  };
  // The level has run for a while as the game booted.
  ASSERT_TRUE(RunUntil([&] { return shots() == 1; }, 2.0f));
  // Stops just short of the 1.5 s interval; the 0.1 s that follows carries the time past it.
  RunSeconds(1.45f);
  EXPECT_EQ(shots(), 1);
  RunSeconds(0.1f);
  EXPECT_EQ(shots(), 2);
  // The first shot has lived its two seconds.
  RunSeconds(0.5f);
  // About 2.05 s after the first shot, it is gone, the second is still there and the third is not
  // due before 3 s.
  EXPECT_EQ(shots(), 1);
}

TEST_F(RigsTest, TheDummyGrabberHoldsWhatLetsItAndRaisesItsEvents) {
  BootWith(R"({"name": "Grabber", "position": [0, 1.5, 0], "components": {"DebugDummyGrabber": {
    "editorAssignedGrabTarget": "../Crate:VPObject"}}},
    {"name": "Crate", "template": "@templates/objects/crate", "position": [0, 1.5, 0.3]},
    {"name": "Picky crate", "template": "@templates/objects/crate", "position": [2, 1.5, 0],
     "components": {"VPObject": {"permittedGrabberTypes": ["MindHandTool"]}}})");
  const Ref<DebugDummyGrabber> grabber = Find<DebugDummyGrabber>("Grabber");
  int grabs = 0;
  grabber->OnGrab.Add(*grabber, [&grabs] { ++grabs; });
  // This crate admits a single type of grabber, and the dummy is not of that type: nothing is held
  // and no event is raised.
  grabber->Grab(*Find<VPObject>("Picky crate"), Vec3::Zero(), false);
  EXPECT_EQ(grabs, 0);
  EXPECT_FALSE(grabber->GetGrabbedObject());
  // Without an object in hand, the toggle takes the assigned target; the same call further down
  // lets it go.
  grabber->ToggleGrab();
  EXPECT_EQ(grabs, 1);
  RunSeconds(1.0f);
  EXPECT_EQ(grabber->GetGrabbedObject(), Find<VPObject>("Crate"));
  // The crate is still up near its starting height of 1.5 after a second in the grip.
  EXPECT_GT(Find("Crate")->GetTransform()->GetPosition().y, 1.0f);
  grabber->ToggleGrab();
  EXPECT_FALSE(grabber->GetGrabbedObject());
}

TEST_F(RigsTest, TheBeatPlayerStandsInForEveryCharacterAndPlaysItsBeat) {
  BootWith(R"({"name": "Beat player", "components": {"DebugConversationBeatPlayer": {
    "beatData": "@dialogue/welcome#welcome_beat", "statusText": ":Text"}, "Text": {}}})");
  RunFrames(3);
  Ref<VPNpc> razoze;
  // The scene text places no character, so the one found here was provided by the beat player.
  ASSERT_TRUE(VPDirectory::GetReference(NpcIdentity::Razoze, razoze));
  EXPECT_EQ(razoze->GetName(), "Razoze NPC");
  // Compares just the beginning, as more text may follow the beat's name.
  EXPECT_TRUE(
      Find<Text>("Beat player")->GetText().starts_with("\nBeat Information:\nwelcome_beat"));
}

TEST_F(RigsTest, TheGeneratorUtilityKeepsWhatItPlacedAndClearsIt) {
  BootWith(R"({"name": "Area", "components": {"DebugGeneratorSystemRootUtil": {},
    "GeneratorSystemRoot": {"_baseGeneratorSystemInfo": ".", "_baseObjectSpawners": ["Base spawner"],
      "_generateOnAwake": false},
    "GeneratorSystemInfo": {"_rootObjectProvider": "Blocks"}},
    "children": [
      {"name": "Blocks", "components": {"SpawnObjectProvider": {"_spawnTemplates": ["Block"]}},
       "children": [{"name": "Block", "components": {"SpawnObjectTemplate": {}}}]},
      {"name": "Base spawner", "components": {"TargetObjectSpawner": {"_numberSpawns": 1}}}]})");
  const Ref<DebugGeneratorSystemRootUtil> util = Find<DebugGeneratorSystemRootUtil>("Area");
  // Filling the area before DebugInit reports an error and places nothing.
  ExpectError("Area has no generator root to fill the area with");
  util->DebugGenerateArea();
  EXPECT_TRUE(util->GetDebugSpawnedObjs().empty());

  // The generator's own set-up complains of being run in the game, and goes on.
  ExpectError("Don't Use this Debug method in play mode or release!");
  util->DebugInit();
  util->DebugGenerateArea();
  ASSERT_EQ(util->GetDebugSpawnedObjs().size(), 1u);
  // The reference does not keep the object alive: it turns false once the object is destroyed,
  // which the checks below rely on.
  const Ref<SceneObject> first = util->GetDebugSpawnedObjs().front();
  util->DebugGenerateArea();
  EXPECT_FALSE(first) << "a new fill clears the last one at once";
  ASSERT_EQ(util->GetDebugSpawnedObjs().size(), 1u);
  const Ref<SceneObject> second = util->GetDebugSpawnedObjs().front();

  // The loop is a development routine: in the game the toggle only flips the flag.
  util->ToggleAutoLooping();
  EXPECT_TRUE(util->IsLooping());
  RunSeconds(2.5f);
  // In 2.5 s the block was not replaced, so no loop has refilled the area.
  EXPECT_EQ(util->GetDebugSpawnedObjs().front(), second);
  util->DebugClearGeneratedAreaButton();
  EXPECT_FALSE(second);
  EXPECT_TRUE(util->GetDebugSpawnedObjs().empty());
  // Clearing also resets the loop flag.
  EXPECT_FALSE(util->IsLooping());
}

}  // namespace
}  // namespace vp
