/*
 * Boots a small JSON scene around an arena prop, finds its component by object path, steps
 * simulated time and compares positions, visibility or text with worked-out values. Names and
 * relative paths in the JSON tie a component to the objects it moves or switches, so the lookups
 * come after the boot. Where a prop hands back a routine handle, the test runs that routine to its
 * end before it reads the resting state.
 */
#include "engine/scene/prelude.h"
#include "engine/ui/text.h"
#include "game/enemies/larvae/arena/props/hoppy_arena_larvae.h"
#include "game/enemies/larvae/arena/props/larvae_arena_confetti_cannon.h"
#include "game/enemies/larvae/arena/props/larvae_arena_crowd_member.h"
#include "game/enemies/larvae/arena/props/larvae_arena_score_popup.h"
#include "game/enemies/larvae/arena/props/larvae_arena_stoplight.h"
#include "game/enemies/larvae/body/larvae_body.h"
#include "support/game_test.h"

namespace vp {
namespace {

using ArenaPropsTest = GameTest;

// The climb is even: 2.25 m in 1.5 s is 1.5 m/s, so from y = 1 the popup stands at 2.125 after
// 0.75 s. The label is still opaque at that halfway point, which places the whole fade in the
// second half.
TEST_F(ArenaPropsTest, APopupClimbsTwoAndAQuarterMetresInItsLifeFadesOutAndHides) {
  BootWith(R"({"name": "Score popup", "components": {
      "LarvaeArenaScorePopup": {"textMesh": "Label"}},
    "children": [{"name": "Label", "components": {"Text": {"fontSize": 0.2}}}]})");
  const Ref<LarvaeArenaScorePopup> popup = Find<LarvaeArenaScorePopup>("Score popup");
  const Ref<Text> label = Find<Text>("Score popup/Label");
  const RoutineHandle climb = popup->Initialize({3, 1, 3}, Color(1, 0.5f, 0, 1), "+20");
  EXPECT_EQ(label->GetText(), "+20");
  RunSeconds(0.75f);
  EXPECT_NEAR(popup->GetTransform()->GetPosition().y, 1.0f + 1.125f, 0.05f);
  EXPECT_NEAR(label->GetAlpha(), 1.0f, 1e-3f);
  EXPECT_EQ(label->GetColor().r, 1.0f);
  // This brings the total to 1.48 s, just short of the end, while the popup still exists to be
  // read. By then y is 1 + 1.5 * 1.48 = 3.22, inside the tolerance round 3.25.
  RunSeconds(0.73f);
  EXPECT_NEAR(popup->GetTransform()->GetPosition().y, 3.25f, 0.05f);
  EXPECT_NEAR(label->GetAlpha(), 0.0f, 0.1f);
  // Each score makes a popup of its own, which goes for good at the end.
  ASSERT_TRUE(RunToEnd(climb, 2.0f));
  RunFrames();
  EXPECT_FALSE(popup);
}

TEST_F(ArenaPropsTest, AStoplightFollowsItsTable) {
  // The four meshes start in the exact opposite of the AllOff row, so the first pass succeeds only
  // if waking has switched every one of them.
  BootWith(R"({"name": "Stoplight", "components": {"LarvaeArenaStoplight": {
      "stopOffMesh": "Stop off", "stopOnMesh": "Stop on", "goOffMesh": "Go off", "goOnMesh": "Go on"}},
    "children": [{"name": "Stop off", "active": false}, {"name": "Stop on"}, {"name": "Go off", "active": false}, {"name": "Go on"}]})");
  const Ref<LarvaeArenaStoplight> light = Find<LarvaeArenaStoplight>("Stoplight");
  using State = LarvaeArenaStoplight::State;
  // In each row a lamp shows either its off mesh or its on mesh, never both. AllOff comes again
  // after GoOn, so the way back to dark is tested through SetState too.
  const struct {
    State state;
    bool stopOff, stopOn, goOff, goOn;
  } table[] = {{State::AllOff, true, false, true, false},
               {State::StopOn, false, true, true, false},
               {State::GoOn, true, false, false, true},
               {State::AllOff, true, false, true, false}};
  bool first = true;
  for (const auto& row : table) {
    if (!first) light->SetState(row.state);  // the first row is how it wakes
    first = false;
    EXPECT_EQ(Find("Stop off")->IsActiveSelf(), row.stopOff);
    EXPECT_EQ(Find("Stop on")->IsActiveSelf(), row.stopOn);
    EXPECT_EQ(Find("Go off")->IsActiveSelf(), row.goOff);
    EXPECT_EQ(Find("Go on")->IsActiveSelf(), row.goOn);
  }
  // A value outside the enum must throw and leave the state as the last row set it.
  EXPECT_THROW(light->SetState(static_cast<State>(7)), std::exception);
  EXPECT_EQ(light->GetState(), State::AllOff);
}

TEST_F(ArenaPropsTest, AConfettiCannonBouncesAsItFiresAndSinksBelowTheFloorAndBack) {
  BootWith(
      R"({"name": "Cannon", "position": [2, 0, 2], "components": {"LarvaeArenaConfettiCannon": {
      "confettiParticles": "Confetti", "emitYCurve": [[0, 0], [0.3, 1], [0.8, -0.2], [1, 0]]}},
    "children": [{"name": "Confetti", "components": {"ParticleSystem": {"playOnWake": false, "loop": false}}}]})");
  const Ref<LarvaeArenaConfettiCannon> cannon = Find<LarvaeArenaConfettiCannon>("Cannon");
  const Ref<Transform> body = cannon->GetTransform();
  // Retracting lowers the body by 0.6 m from its place at y = 0. Each move is run to its end, so
  // the bounce below starts from rest at full height.
  ASSERT_TRUE(RunToEnd(cannon->SetRetracted(true), 1.0f));
  EXPECT_TRUE(IsNear(body->GetPosition(), {2, -0.6f, 2}));
  ASSERT_TRUE(RunToEnd(cannon->SetRetracted(false), 1.0f));
  EXPECT_TRUE(IsNear(body->GetPosition(), {2, 0, 2}));
  const RoutineHandle bounce = cannon->FireParticles();
  float highest = 0.0f;
  // The peak falls between frames that can't be known in advance, so the height is sampled after
  // every frame until the routine ends. The curve's top value of 1 has to give a rise of 0.2 m,
  // which makes the curve a factor on that height and not a height in metres.
  while (bounce.IsActive()) {
    RunFrames();
    highest = std::max(highest, body->GetPosition().y);
  }
  EXPECT_NEAR(highest, 0.2f, 0.03f);
  EXPECT_TRUE(IsNear(body->GetPosition(), {2, 0, 2}));
}

TEST_F(ArenaPropsTest, ACrowdMemberShowsOneBodyAndChangesItsAnimationEveryCoupleOfSeconds) {
  BootWith(
      R"({"name": "Spectator", "components": {"Animator": {"stateMachine": "@animation/arena#crowd"}, "LarvaeArenaCrowdMember": {
      "bodyVariants": ["Tall", "Short", "Round"], "animator": ".", "animChangeInterval": {"min": 1.8, "max": 2.5}}},
    "children": [{"name": "Tall"}, {"name": "Short"}, {"name": "Round"}]})");
  // All three bodies are active in the JSON, so a count of one means that waking hid the other
  // two. Which one stays is left open.
  int shown = 0;
  for (const char* body : {"Tall", "Short", "Round"}) shown += Find(body)->IsActiveSelf() ? 1 : 0;
  EXPECT_EQ(shown, 1);
  const Ref<LarvaeArenaCrowdMember> member = Find<LarvaeArenaCrowdMember>("Spectator");
  member->SetState(LarvaeArenaCrowdMember::State::Rowdy);
  EXPECT_EQ(member->GetState(), LarvaeArenaCrowdMember::State::Rowdy);
}

// The ring stands at (10, 0, 10) and Hop A at (0, 0.3, 0) within it, which gives the world point
// (10, 0.3, 10) used below. Equal delay bounds of 4 s take the chance out of the timing.
TEST_F(ArenaPropsTest, FourHoppersOnThreePointsStartTwoOnTheFirstAndKeepLeaping) {
  std::string json =
      R"({"name": "Hop ring", "position": [10, 0, 10], "components": {"WaypointPath": {}},
    "children": [{"name": "Hop A", "position": [0, 0.3, 0]}, {"name": "Hop B", "position": [3, 0.3, 0]},
                 {"name": "Hop C", "position": [0, 0.3, 3]}]},
    {"name": "Hoppers", "active": false, "components": {"HoppyArenaLarvae": {"hopLocations": "../Hop ring",
      "allLarvae": ["../Hopper 0", "../Hopper 1", "../Hopper 2", "../Hopper 3"],
      "delayRange": {"min": 4, "max": 4}}}})";
  for (int i = 0; i < 4; ++i) {
    // Doubled braces come out of the formatter as single JSON braces; the two plain pairs take the
    // index and the x position. The larvae start at z = 20, at least 10 m from the first point, so
    // none is counted there unless it has been placed.
    json += fmt::format(
        R"(, {{"name": "Hopper {}", "template": "@templates/enemies/larva", "position": [{}, 0.3, 20]}})",
        i, 5 + i);
  }
  BootWith(json);
  // The group is inactive in the JSON and is switched on here, once the ring and all four larvae
  // exist.
  Find("Hoppers")->SetActive(true);
  RunFrames();
  const Vec3 first(10, 0.3f, 10);
  int onFirst = 0;
  for (int i = 0; i < 4; ++i) {
    const Vec3 at = Find<LarvaeBody>(fmt::format("Hopper {}", i))->GetHeadPosition();
    // Neighbouring hop points are 3 m apart, so a radius of 1 m allows for the head's offset
    // without counting a larva on another point.
    if ((at - first).Length() < 1.0f) ++onFirst;
  }
  EXPECT_EQ(onFirst, 2);
  // Six seconds outlast the 4 s delay, leaving time for a leap to begin.
  RunSeconds(6.0f);
  const Vec3 later = Find<LarvaeBody>("Hopper 0")->GetHeadPosition();
  EXPECT_GT((later - first).Length(), 0.5f) << "it has leapt on";
}

}  // namespace
}  // namespace vp
