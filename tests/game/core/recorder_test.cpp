/*
 * Exercises the frame recorder through the shared state object that the log functions write to.
 * Each log call finds or creates a channel and adds to that channel's current frame, and the tests
 * then read the channels back. They cover console output, channel order, the frame limit, saving
 * and loading, and logged raycasts.
 */
#include <filesystem>

#include "game/core/components/recorder/wren_physics.h"
#include "game/core/components/recorder/wren_recording.h"
#include "game/core/files/vp_file_system_util.h"
#include "support/world_test.h"

namespace vp {
namespace {

using namespace WrenLogger;

class RecorderTest : public WorldTest {
 protected:
  // The state member is initialized before this body runs, so recording is on before a test logs
  // anything.
  RecorderTest() { state->isRecording = true; }
  const std::vector<WrenChannel>& Channels() const { return state->data.GetChannels(); }

  Ref<WrenLoggerState> state = GetState();
};

TEST_F(RecorderTest, WritesToTheConsoleOnlyWhenAsked) {
  LogError("Stage Manager", "quiet");
  LogWarning(*Spawn<BoxCollider>("Crate"), "loose", true);
  EXPECT_EQ(CountLogged("Warning at t = 0.000 Crate (BoxCollider): loose"), 1);
  WREN_LOG(LogMessage("Any", "recorded"));
  // The count includes the two calls above, so neither of them may add a channel. WREN_LOG drops
  // its argument when logging is disabled, which leaves 0.
  EXPECT_EQ(Channels().size(), kIsEnabled ? 1u : 0u);
}

TEST_F(RecorderTest, ListsChannelsBySortOrderAndTellsNamesakesApart) {
  // Renaming a channel that doesn't exist yet has no effect: the one created next is still listed
  // as First.
  RenameChannel("First", "Too early");
  LogMessage("First", "a");
  LogMessage({"Stage", -1000}, "b");
  LogMessage({*SceneObject::Create("Twin"), 1000}, "c");
  LogMessage(*SceneObject::Create("Twin"), "d");
  LogMessage("First", "e");
  std::string listing;
  for (const WrenChannel& channel : Channels())
    listing += fmt::format("{}{} ", channel.displayName, channel.index);
  // Channels go by sort order (-1000, 0, 0, 1000) and, where that is equal, by index. Both twins
  // have the same name but are separate objects, so they get separate channels.
  EXPECT_EQ(listing, "Stage1 First0 Twin3 Twin2 ");
  EXPECT_EQ(Channels().at(1).frames.at(0).messsageLogs.size(), 2u);
}

TEST_F(RecorderTest, StopsOneFrameAfterItsLimit) {
  state->maxFrameCaptures = 2;
  for (int frame = 0; frame < 5; ++frame) {
    LogPoint("Dots", {}, 1, Color::Red());
    LogPoint("Dots", {}, 2, Color::Red());
    RunFrames();
  }
  ASSERT_EQ(Channels().at(0).frames.size(), 3u);
  // The first point of the third frame still gets in; recording then stops, so the second one is
  // lost.
  EXPECT_EQ(Channels()[0].frames[2].pointLogs.size(), 1u);
}

TEST_F(RecorderTest, RoundTripsAndKeepsItsDataWhenALoadFails) {
  LogCapsule("Shapes", {}, {0, 0, 2}, 0.5f, Color::Red(), "arm");
  ASSERT_TRUE(state->SaveToFile());
  const std::string path =
      std::filesystem::directory_iterator(WrenLoggerState::GetDefaultSaveLocation())->path();
  EXPECT_NE(VPFileSystemUtil::LoadTextFromDisk(path)->find(R"("capsuleLogs":[{"center":{"x":0)"),
            std::string::npos);
  // Emptied so that the capsule checked below can come from nowhere but the file.
  state->data.Reset();
  ASSERT_TRUE(state->LoadFromFile(path));

  ExpectError("Failed to save wren logger data to path");
  EXPECT_FALSE(state->SaveToFile(path + "/below-a-file"));
  ExpectError("Failed to load wren logger data");
  // The text in place of a number makes the load fail after the file has been opened; the data
  // held before must survive it.
  VPFileSystemUtil::WriteStringToFile(R"({"channels": [], "totalFrameCount": "many"})", path);
  EXPECT_FALSE(state->LoadFromFile(path));
  // From z = 0 to z = 2 plus a radius of 0.5 at both ends gives a height of 3.
  EXPECT_EQ(Channels().at(0).frames.at(0).capsuleLogs.at(0).height, 3.0f);

  state->shouldClearOnPlay = true;
  // Moving the start back by ten seconds makes the data look like an earlier run, so the next log
  // call clears it and leaves a single channel.
  state->data.startTimestampMs -= 10'000;
  LogMessage("Later run", "hello");
  EXPECT_EQ(Channels().size(), 1u);
}

TEST_F(RecorderTest, LoggedRaysAlwaysIgnoreTriggers) {
  LoadObjects(
      R"({"name": "Mist", "position": [0, 0, 2], "components": {"BoxCollider": {"isTrigger": true}}},
    {"name": "Wall", "position": [0, 0, 5], "components": {"BoxCollider": {}}})");
  RayHit hit;
  EXPECT_TRUE(PerformAndLogRaycast("Rays", {}, Vec3::Forward(), hit, 10, LayerMask::All()));
  // The trigger at z = 2 lies in the ray's path and the mask admits every layer, yet the wall
  // behind it is the hit.
  EXPECT_EQ(hit.collider, Find<Collider>("Wall"));
}

}  // namespace
}  // namespace vp
