/*
 * Plays dialogue and dialogue actions from a timeline written as JSON, then moves its time, and
 * for the line also pauses it and changes its speed, to see that both follow the timeline's clock.
 */
#include "dialogue_test.h"
#include "engine/animation/timeline/timeline_player.h"
#include "game/dialogue/actions/vp_custom_dialogue_action_handle.h"

namespace vp {
namespace {

using DialogueTimelineTest = DialogueTest;

// The name must equal the functionName in the clips below, or the subscription would hear nothing.
const VPCustomDialogueActionHandle cda_Count("Test_Count", "", IntCdaArg("Number"));

// Sets the track into a 20-second timeline that starts on activation, so callers need no call to
// play it.
Ref<TimelinePlayer> PlayTrack(const std::string& track) {
  Content::AddMemoryFile("cutscene.json", R"({"components": {"TimelinePlayer": {
    "playOnActivation": true, "timeline": {"duration": 20, "tracks": [)" +
                                              track + "]}}}}");
  return Instantiate(Content::Load<TimelinePlayer>("cutscene"));
}

// The line's time is the timeline's plus the clipIn of 1: 0.5 gives 1.5. From 5.0 at double speed,
// half a second leads to 6.0 and so to 7.0 in the line.
TEST_F(DialogueTimelineTest, ALineKeepsInStepWithItsTimeline) {
  const auto player =
      PlayTrack(R"({"class": "VPDialogueTrack", "clips": [{"clipIn": 1, "duration": 8, "asset": {
    "class": "VPDialogueClip", "template": {"_dialogueData": "@dialogue/welcome#welcome_tour"}}}]})");
  RunSeconds(0.5f);
  const auto line = razoze->GetCurrentPlayBackInstance();
  ASSERT_TRUE(line);
  EXPECT_NEAR(line->GetPlaybackTime(), 1.5f, kSlack);

  player->Pause();
  RunSeconds(0.3f);
  EXPECT_EQ(line->playbackState, LineState::Paused);
  player->SetTime(5.0);
  player->speed = 2.0f;
  player->Resume();
  RunSeconds(0.5f);
  EXPECT_NEAR(line->GetPlaybackTime(), 7.0f, 0.15f);
  EXPECT_EQ(line->GetEmitter()->overridePitch, 2.0f);

  // Another 1.1 seconds at double speed take the timeline to 8.2, past the clip's 8, so the line
  // is stopped before its own end.
  RunSeconds(1.1f);
  EXPECT_FALSE(razoze->IsPlaying());
}

TEST_F(DialogueTimelineTest, ActionsThatAFrameJumpsOverFireOnceInOrder) {
  std::string clips;
  for (const int number : {1, 2, 3}) {
    clips +=
        fmt::format(R"({}{{"start": {}, "asset": {{"class": "DialogueActionClip", "Template": {{
      "action": {{"outputType": "CustomString", "functionName": "Test_Count", "int1": {}}}}}}}}})",
                    number > 1 ? "," : "", number, number);
  }
  std::vector<int> fired;
  DgActionSubscriptionGroup subscriptions;
  subscriptions.AddGlobalSubscription(
      cda_Count, false, [&](const VPDialogueAction& action) { fired.push_back(action.int1); });
  const auto player = PlayTrack(R"({"class": "EventControlTrack", "clips": [)" + clips + "]}");
  RunSeconds(1.2f);
  EXPECT_EQ(fired, std::vector{1});
  // One jump passes the starts at 2 and 3; both must fire, and action 1 must not fire again.
  player->SetTime(10.0);
  RunFrames(3);
  EXPECT_EQ(fired, (std::vector{1, 2, 3}));
}

}  // namespace
}  // namespace vp
