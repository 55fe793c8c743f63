/*
 * Tests Derud himself without the hub or a sequence: how he guards his locker, takes, eats or
 * throws back a cone, hands over the access card, and moves lid and tentacle. The brain's flags
 * hiding, talking and wantsDoorOpen decide what he does, and the tests set or read them directly.
 * His longer actions are coroutines, started through the global container and run to their end or
 * stopped at a moment in between to look at the state there.
 */
#include "engine/physics/rigid_body.h"
#include "engine/render/line_renderer.h"
#include "game/chapters/spa/derud/derud_controller.h"
#include "game/chapters/spa/derud/derud_spa_brain.h"
#include "game/chapters/spa/derud/ice_cream.h"
#include "game/chapters/spa/lockers/locker_behaviour.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/objects/object/vp_object.h"
#include "game/rooms/splines/bezier_spline.h"
#include "support/player_test.h"

namespace vp {
namespace {

// The cone is kinematic so that it hangs in front of the locker, 1.2 units ahead and 1.4 up, until
// Derud takes it. The scoop starts well away from it.
constexpr char kDerud[] = R"(
  {"name": "Derud's", "template": "@templates/spa/derud", "position": [6, 0, 6]},
  {"name": "Empty cone", "template": "@templates/spa/ice_cream_cone", "position": [6, 1.4, 7.2],
   "components": {"RigidBody": {"isKinematic": true}}},
  {"name": "Scoop", "template": "@templates/spa/ice_cream_scoop", "position": [9, 1, 9]})";

class SpaDerudTest : public PlayerTest {
 protected:
  static DerudSpaBrain& Brain() { return *DerudSpaBrain::i; }
  static LockerBehaviour& Locker() { return *Brain().DerudLocker(); }
  static Ref<IceCreamCone> EmptyCone() { return Find<IceCreamCone>("Empty cone"); }
};

TEST_F(SpaDerudTest, DerudPullsHisLockerShutUnlessHeHoldsItOpenHimself) {
  BootWith(kDerud);
  ASSERT_TRUE(DerudSpaBrain::i);
  EXPECT_TRUE(Brain().hiding);

  Brain().TryOpenLocker();
  EXPECT_TRUE(Brain().playerFoundDerud);
  RunSeconds(1.0f);
  EXPECT_TRUE(Locker().IsOpen()) << "the swing, the reach and the grip come first";
  RunSeconds(1.0f);
  EXPECT_FALSE(Locker().IsOpen()) << "then the door swings shut";
  const Vec3 lid = Find<Transform>("Lid")->GetLocalEuler();
  // Compares rotations and not raw angles, because one rotation can be written in several ways,
  // such as -90 and 270 degrees.
  EXPECT_TRUE(IsNear(Quat::Euler(lid), Quat::Euler(DerudController::k_lidClosed), 1.0f));

  Brain().wantsDoorOpen = true;
  Brain().TryOpenLocker();
  RunSeconds(2.0f);
  EXPECT_TRUE(Locker().IsOpen()) << "held open by Derud";

  // Resets the state by hand and gives the door 0.6 s to close. wantsDoorOpen is still true, so a
  // door that did open would not be pulled shut again and the check would catch it.
  Brain().hiding = false;
  Brain().playerFoundDerud = false;
  Locker().CloseLocker();
  RunSeconds(0.6f);
  Brain().TryOpenLocker();
  RunSeconds(0.6f);
  EXPECT_FALSE(Locker().IsOpen()) << "only while he hides";
  EXPECT_FALSE(Brain().playerFoundDerud);
}

TEST_F(SpaDerudTest, DerudTakesAnEmptyConeAndThrowsItBackAndNeedsACone) {
  BootWith(kDerud);
  RunFrames(2);
  const RoutineHandle none =
      GlobalCoroutineContainer::AddThread(Brain().TakeIceCream(nullptr), DerudSpaBrain::i);
  // The handle is already inactive when AddThread returns: the routine logs its message and ends
  // on its first step, without touching wantsDoorOpen.
  EXPECT_FALSE(none.IsActive()) << "no cone given and none taken before: nothing to do";
  EXPECT_EQ(CountLogged("Derud was asked to take a cone, and has none"), 1);
  EXPECT_FALSE(Brain().wantsDoorOpen);

  const Ref<VPObject> cone = EmptyCone()->GetBaseObjSafe();
  const RoutineHandle take =
      GlobalCoroutineContainer::AddThread(Brain().TakeIceCream(EmptyCone()), DerudSpaBrain::i);
  RunFrames(2);
  EXPECT_TRUE(Brain().wantsDoorOpen);
  EXPECT_FALSE(Brain().hiding);
  EXPECT_TRUE(Brain().lookAtIceCream);
  RunSeconds(1.5f);
  EXPECT_TRUE(Brain().talking);
  EXPECT_TRUE(cone->ungrabbable) << "in his tentacle";
  ASSERT_TRUE(RunToEnd(take, 5.0f));
  EXPECT_FALSE(cone->ungrabbable);
  // The scene made the cone kinematic. It has to be released along with the ungrabbable flag, or
  // the throw could not move it and the player could not pick it up.
  EXPECT_FALSE(cone->rb->IsKinematic());
  EXPECT_FALSE(Brain().lookAtIceCream);
  EXPECT_FALSE(Brain().wantsDoorOpen);
  EXPECT_TRUE(Brain().talking) << "until he opens the hallway door";
  RunSeconds(0.2f);
  EXPECT_GT(cone->rb->GetVelocity().y, 0.0f) << "thrown up and forward";

  // Called on purpose while talking is still true. Hiding comes back only through OpenHallwayDoor,
  // which clears talking and leaves the access card active and free to grab.
  Brain().PlayerLeaveLocker();
  EXPECT_FALSE(Brain().hiding) << "nothing while talking";
  const RoutineHandle card =
      GlobalCoroutineContainer::AddThread(Brain().OpenHallwayDoor(), DerudSpaBrain::i);
  ASSERT_TRUE(RunToEnd(card, 5.0f));
  EXPECT_FALSE(Brain().talking);
  EXPECT_TRUE(Brain().hiding);
  const Ref<SceneObject> accessCard = Find("Access Card");
  EXPECT_TRUE(accessCard->IsActiveSelf());
  EXPECT_FALSE(accessCard->FindComponent<VPObject>()->ungrabbable);
}

TEST_F(SpaDerudTest, DerudEatsTheScoopsOfACone) {
  BootWith(kDerud);
  RunSeconds(1.1f);
  const Ref<IceCream> scoop = Find<IceCream>("Scoop");
  scoop->AttachToCone(EmptyCone());
  // An ASSERT, because the empty list expected at the end would prove nothing if the scoop had
  // never been attached.
  ASSERT_EQ(EmptyCone()->scoops.size(), 1u);
  const RoutineHandle take =
      GlobalCoroutineContainer::AddThread(Brain().TakeIceCream(EmptyCone()), DerudSpaBrain::i);
  ASSERT_TRUE(RunToEnd(take, 5.0f));
  EXPECT_TRUE(EmptyCone()->scoops.empty());
  // Cone and scoop refer to each other, so eating has to clear both sides: the cone's list and the
  // scoop's own link.
  EXPECT_FALSE(scoop->attachedToCone);
}

}  // namespace
}  // namespace vp

namespace vp {
namespace {

TEST_F(SpaDerudTest, TheLidSwingsBothWaysAndTheTentacleUnrollsAlongItsSpline) {
  BootWith(kDerud);
  RunFrames(2);
  const Ref<DerudController> body = Brain().GetController();
  const Ref<Transform> lid = Find<Transform>("Lid");
  const RoutineHandle open = GlobalCoroutineContainer::AddThread(body->OpenLid(true), body);
  ASSERT_TRUE(RunToEnd(open, 1.0f));
  EXPECT_TRUE(IsNear(lid->GetLocalRotation(), Quat::Euler(DerudController::k_lidOpen), 0.5f));
  const RoutineHandle shut = GlobalCoroutineContainer::AddThread(body->OpenLid(false), body);
  RunSeconds(0.1f);
  // Looks 0.1 s into the swing: a lid that jumped straight to its closed angle would pass the
  // final check but fail this one.
  EXPECT_FALSE(IsNear(lid->GetLocalRotation(), Quat::Euler(DerudController::k_lidClosed), 0.5f));
  ASSERT_TRUE(RunToEnd(shut, 1.0f));
  EXPECT_TRUE(IsNear(lid->GetLocalRotation(), Quat::Euler(DerudController::k_lidClosed), 0.5f));

  // Forward, the tip ends at (n - 1) / n of the spline; backward, every point is at its start.
  const Ref<Curvanta::BezierSpline> spline = Find<Curvanta::BezierSpline>("Locker Spline");
  const Ref<LineRenderer> line = Find<LineRenderer>("Tentacle");
  const int n = line->GetPositionCount();
  const RoutineHandle reach =
      GlobalCoroutineContainer::AddThread(body->DrawTentacleAlongSpline(spline, true, 0.4f), body);
  ASSERT_TRUE(RunToEnd(reach, 1.0f));
  // With n = 10 points the tip stops at 0.9 of the spline, short of its end. The cast keeps the
  // division from being done in integers, which would give 0.
  const float tip = static_cast<float>(n - 1) / static_cast<float>(n);
  EXPECT_TRUE(IsNear(line->GetPosition(n - 1), spline->GetPoint(tip)));
  EXPECT_TRUE(IsNear(Find<Transform>("Sucker")->GetPosition(), spline->GetPoint(tip)));
  const RoutineHandle back =
      GlobalCoroutineContainer::AddThread(body->DrawTentacleAlongSpline(spline, false, 0.3f), body);
  ASSERT_TRUE(RunToEnd(back, 1.0f));
  // Rolled up, the line keeps its number of points and they all lie on the spline's start, so each
  // one is checked and k names the one that strayed.
  for (int k = 0; k < n; ++k) EXPECT_TRUE(IsNear(line->GetPosition(k), spline->GetPoint(0))) << k;
}

}  // namespace
}  // namespace vp
