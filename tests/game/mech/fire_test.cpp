/*
 * Sets the cockpit's paper box alight and follows the fire from growth to its end, whether by
 * extinguisher, by burning out or by the loss of its object. The manager starts fires and counts
 * them, while each fire keeps its own burnt amount and state. Fires are held through Ref, which
 * turns false once the hazard is destroyed.
 */
#include "engine/physics/rigid_body.h"
#include "game/mech/fire/fire_extinguisher.h"
#include "game/mech/fire/fire_hazard.h"
#include "game/mech/fire/fire_manager.h"
#include "onboard_fixture.h"

namespace vp {
namespace {

class FireTest : public OnboardTest {
 protected:
  void SetUp() override { Board(); }

  static FireManager& Fires() { return *FireManager::GetInstance(); }
  static VPObject& Box() { return *Find<VPObject>("Paper box"); }
};

// The box is the only object the manager will pick, so a second pick finds nothing while it burns.
// A fire grows by 0.2 a second: 0.5 after 2.5 seconds and full after 5.
TEST_F(FireTest, AFireGrowsForFiveSecondsAndTheExtinguisherPutsItOut) {
  const float drag = Box().rb->GetDrag();
  int allClears = 0;
  Fires().OnExtinguish.Add(Fires(), [&] { ++allClears; });
  ASSERT_EQ(Fires().SetRandomObjectOnFire().Get(), &Box());
  EXPECT_FALSE(Fires().SetRandomObjectOnFire());
  EXPECT_FALSE(Box().IsInfestable());

  const Ref<FireHazard> fire = Box().fireScript;
  RunSeconds(2.5f);
  EXPECT_NEAR(fire->GetBurntAmount(), 0.5f, 0.01f);
  EXPECT_EQ(Reads("Fire count/Number"), "01");
  EXPECT_TRUE(IsShown("Fire warning"));
  RunSeconds(2.55f);
  EXPECT_EQ(fire->GetBurntAmount(), 1.0f);

  // On its shelf, the extinguisher points at the box.
  const FireExtinguisher& extinguisher = *Find<FireExtinguisher>("Extinguisher");
  const Vec3 tank = extinguisher.extinguisherObject->GetTransform()->GetPosition();
  // Makes the box a taller target, raised to match, for the spray from the shelf.
  Box().GetTransform()->SetLocalScale({1.0f, 2.0f, 1.0f});
  Box().GetTransform()->Translate(Vec3::Up() * 0.15f);
  // Puts the head 0.6 beside the tank, within reach of it, without changing the rig's height.
  Root().Translate((tank - Vec3(0.6f, 0.0f, 0.0f) - HeadPosition()).WithY(0.0f));
  Reach(Side::Right, tank + Vec3(-0.3f, 0.0f, 0.0f));
  TakeHold(Side::Right, tank + Vec3(-0.13f, 0.0f, 0.0f));
  ASSERT_TRUE(extinguisher.extinguisherObject->IsGrabbedByPlayer());

  Device().SetTrigger(Side::Right, 1.0f);
  // A short burst is not enough. The fire is still active after 0.33 seconds, is dying at 1.05 and
  // is out by 1.2, when the box gets its old drag back and the all-clear sounds once.
  RunSeconds(0.33f);
  EXPECT_EQ(fire->GetCurrentState(), FireHazard::FireState::ACTIVE);
  RunSeconds(0.72f);
  EXPECT_EQ(fire->GetCurrentState(), FireHazard::FireState::EXTINGUISHING);
  RunSeconds(0.15f);
  EXPECT_FALSE(Box().isBurning);
  EXPECT_EQ(Box().rb->GetDrag(), drag);
  EXPECT_EQ(Reads("Fire count/Number"), "00");
  EXPECT_EQ(allClears, 1);

  PullTrigger(Side::Right, 0.0f);
  // The nozzle is fixed in place again only some time after the spray stops.
  RunSeconds(1.1f);
  EXPECT_TRUE(extinguisher.nozzleObject->rb->IsKinematic());
}

// One touch of spray halts the growth for about half a second. Of the full second, only the other
// half adds to the fire: 0.5 * 0.2 = 0.1.
TEST_F(FireTest, AFireFlaresUpWhenTheSprayPauses) {
  const Ref<FireHazard> fire = Fires().StartFireAtObject(Box());
  RunSeconds(2.5f);
  fire->Extinguish(true);
  const float size = fire->GetBurntAmount();
  RunSeconds(0.45f);
  EXPECT_EQ(fire->GetBurntAmount(), size);
  RunSeconds(0.55f);
  EXPECT_NEAR(fire->GetBurntAmount(), size + 0.1f, 0.01f);
}

// The second argument makes the fire burn out unaided, a little under 11 seconds in. The hazard
// itself lingers for its fading and is gone about three seconds later.
TEST_F(FireTest, ABatteryFireDiesByItself) {
  const Ref<FireHazard> fire = Fires().StartFireAtObject(Box(), true);
  RunSeconds(10.6f);
  EXPECT_TRUE(Box().isBurning);
  RunSeconds(0.25f);
  EXPECT_FALSE(Box().isBurning);
  RunSeconds(3.1f);
  EXPECT_FALSE(fire);
}

// Whichever way a fire ends, the manager's count has to return to zero. A destroyed box must also
// drop out of the objects that can be picked next.
TEST_F(FireTest, AFireEndsWithItsObjectsResetOrDestruction) {
  Fires().StartFireAtObject(Box());
  Box().DoReset();
  EXPECT_EQ(Fires().GetNumObjectsBurning(), 0);

  Fires().StartFireAtObject(Box());
  Fires().StartFireAtObject(*Find<VPObject>("Tank"));
  Fires().ExtinguishAll();
  EXPECT_EQ(Fires().GetNumObjectsBurning(), 0);

  Fires().StartFireAtObject(Box());
  Destroy(Box().GetSceneObject());
  RunFrames(2);
  EXPECT_EQ(Fires().GetNumObjectsBurning(), 0);
  EXPECT_FALSE(Fires().SetRandomObjectOnFire());
}

}  // namespace
}  // namespace vp
