/*
 * Checks how a breakable prop takes a hit, hides, waits and returns, using a small receiver that
 * counts its shatters and returns. Hits arrive by a direct call or through a moving trigger
 * volume, and a lookup leads from a collider to the receiver that owns it. Props are placed
 * relative to the mech, because its distance decides whether a shattered prop may come back.
 */
#include <gtest/gtest.h>

#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/prelude.h"
#include "game/enemies/bosses/boardmech/parts/board_mech_hit_receiver.h"
#include "game/mech/hub/vp_mech.h"
#include "game/shell/globals/vp_globals.h"
#include "support/game_test.h"

namespace vp {
namespace {

/// A receiver that, like the arena's props, ends its shatter by switching its own object off.
class FadingProp final : public IBoardMechHitReceiver {
 public:
  int shatters = 0;
  int returns = 0;

  Routine C_ExecuteShatter() override {
    ++shatters;
    co_yield Wait::NextFrame();
    // Switching off the object that carries the receiver is the hard case: the wait for the return
    // has to outlast it.
    GetSceneObject()->SetActive(false);
  }
  Routine RespawnTweenIn() override {
    ++returns;
    co_yield Wait::NextFrame();
  }

 private:
  VP_DESCRIBED(FadingProp);
};
VP_DESCRIBE(FadingProp, IBoardMechHitReceiver) {}

class BoardMechHitReceiverTest : public GameTest {
 protected:
  void SetUp() override { BootWith(); }

  static Ref<FadingProp> MakeProp(Vec3 position) {
    const Ref<SceneObject> object = SceneObject::Create("BoardMechPropUnderTest");
    object->GetTransform()->SetPosition(position);
    const Ref<SceneObject> piece =
        SceneObject::Create("BoardMechPropPiece", object->GetTransform());
    // The arena's static layer, which the mech stands on.
    piece->SetLayer(10);
    // The piece and its collider must exist before the receiver is added, since the tests read the
    // first entry of its collider list without running a frame in between.
    piece->AddComponent<BoxCollider>();
    const Ref<FadingProp> prop = object->AddComponent<FadingProp>();
    // A short wait keeps the tests quick; their time limits are chosen to fit it.
    prop->respawnDuration = 1.0f;
    return prop;
  }

  static Vec3 MechPosition() { return VPGlobals::GetMech()->GetRootPosition(); }
};

TEST_F(BoardMechHitReceiverTest, AHitShattersOnceAndThePropComesBackAfterItsOwnShatterHidIt) {
  // At 300 m the prop is well beyond the 50 m limit, so the player's presence does not delay its
  // return.
  const Ref<FadingProp> prop = MakeProp(MechPosition() + Vec3(300, 0, 0));
  const Ref<Collider> piece = prop->colliders.at(0);
  Ref<IBoardMechHitReceiver> found;
  ASSERT_TRUE(IBoardMechHitReceiver::TryGetFromCollider(piece, found));
  EXPECT_EQ(found, prop);
  // Adding the component has already initialized it, so a second attempt reports false.
  EXPECT_FALSE(prop->TryInitialize());

  RunSeconds(0.2f);
  EXPECT_TRUE(prop->ReceiveHit(nullptr, BoardMechPart::Mallet, Vec3::Forward()));
  // No frame runs between these two hits, so the first call itself must mark the prop as
  // shattered, before its routine has finished.
  EXPECT_FALSE(prop->ReceiveHit(nullptr, BoardMechPart::Treads, Vec3::Forward()));
  RunSeconds(0.15f);
  // Still shattered, so a later hit is refused as well.
  EXPECT_FALSE(prop->ReceiveHit(nullptr, BoardMechPart::Head, Vec3::Forward()));
  EXPECT_TRUE(prop->IsShattered());
  EXPECT_EQ(prop->shatters, 1);
  EXPECT_FALSE(prop->GetSceneObject()->IsActiveSelf());

  ASSERT_TRUE(RunUntil([&] { return prop->returns == 1; }, 3.0f));
  EXPECT_TRUE(prop->GetSceneObject()->IsActiveSelf());
  EXPECT_FALSE(prop->IsShattered());
  // The colliders stayed in the lookup while it was away.
  EXPECT_TRUE(IBoardMechHitReceiver::TryGetFromCollider(piece, found));
}

TEST_F(BoardMechHitReceiverTest, AShatteredPropWaitsUntilThePlayerIsFarAway) {
  const Ref<FadingProp> prop = MakeProp(MechPosition() + Vec3(20, 0, 0));
  prop->Shatter(std::nullopt);
  // Six seconds cover the 1 s wait and at least one 4 s interval between distance tests, yet at 20
  // m the prop must stay away.
  RunSeconds(6);
  EXPECT_EQ(prop->returns, 0);
  EXPECT_TRUE(prop->IsShattered());

  // The player keeps it away until it stands 50 m off, tested every 4 s.
  prop->GetTransform()->SetPosition(MechPosition() + Vec3(60, 0, 0));
  // The limit of 4.5 s is longer than one whole interval, so a distance test falls inside it
  // wherever in the cycle the prop was moved.
  ASSERT_TRUE(RunUntil([&] { return prop->returns == 1; }, 4.5f));
  EXPECT_FALSE(prop->IsShattered());
}

TEST_F(BoardMechHitReceiverTest, ADestroyedPropLeavesTheLookupAndItsReturnStops) {
  const Ref<FadingProp> prop = MakeProp(MechPosition() + Vec3(300, 0, 0));
  const Ref<Collider> piece = prop->colliders.at(0);
  prop->Shatter(Vec3::Forward());
  // This lets the prop hide itself first, so it is destroyed while its return is still pending.
  // The 2 s run afterwards goes past the moment when that return would have come due.
  RunSeconds(0.1f);
  Destroy(prop->GetSceneObject());
  RunSeconds(2);
  Ref<IBoardMechHitReceiver> found;
  EXPECT_FALSE(IBoardMechHitReceiver::TryGetFromCollider(piece, found));
}

TEST_F(BoardMechHitReceiverTest, AHitterTriggerHitsWhatEntersItAlongItsForward) {
  const Vec3 at = MechPosition() + Vec3(300, 0, 0);
  const Ref<FadingProp> prop = MakeProp(at + Vec3(0, 0, 5));
  const Ref<SceneObject> volume = SceneObject::Create("BoardMechHitterUnderTest");
  volume->GetTransform()->SetPosition(at);
  const Ref<BoxCollider> box = volume->AddComponent<BoxCollider>();
  box->SetTrigger(true);
  // The box reaches 2 m to each side of its centre, short of the prop 5 m ahead, so the first run
  // must count no hit. Moving the volume onto the prop then makes the two overlap.
  box->SetSize(Vec3(4, 4, 4));
  // The boss moves its volumes on a kinematic body.
  volume->AddComponent<RigidBody>()->SetKinematic(true);
  volume->AddComponent<BoardMechHitterTrigger>()->part = BoardMechPart::Treads;
  RunSeconds(0.2f);
  EXPECT_EQ(prop->shatters, 0);
  volume->GetTransform()->SetPosition(at + Vec3(0, 0, 5));
  ASSERT_TRUE(RunUntil([&] { return prop->shatters == 1; }, 1.0f));
}

}  // namespace
}  // namespace vp
