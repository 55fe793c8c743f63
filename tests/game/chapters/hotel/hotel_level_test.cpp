#include <algorithm>
#include <string>

#include <fmt/format.h>

#include "engine/input/script/input_script.h"
#include "engine/math/scalar.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/render/shader.h"
#include "engine/scene/prelude.h"
#include "game/chapters/hotel/lobby/answerable_phone.h"
#include "game/chapters/hotel/merge/fx_state_component.h"
#include "game/chapters/hotel/merge/network_merge_connectivity.h"
#include "game/rooms/elevators/new_elevator_controller.h"
#include "support/player_test.h"

namespace vp {
namespace {

/// The merge hotel's own level, possessed at a desk.
class HotelLevelTest : public PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    PossessTheMechAtADesk("scenes/SCN_MergeHotel");
  }
};

/// Nothing lies behind the lobby but the cab and the open plain: a mech that walks into the open
/// cab and on out of its side stays in the cab, where it walked out beside the cab's back onto the
/// plain.
TEST_F(HotelLevelTest, AMechWalkingThroughTheOpenCabsSideStaysInTheHotel) {
  for (const float side : {-6.0f, 6.0f}) {
    SCOPED_TRACE(side);
    const Ref<NewElevatorController> elevator = Find<NewElevatorController>("Elevator");
    elevator->GoToPortInstant(0);
    elevator->OpenDoors();
    InputScript::Parse(fmt::format(R"(mouse aim "Elevator/Inside" over 0.5
press key W
until "Elevator/Inside" MechCollisionTrigger.mechInside == true within 15
release key W
mouse aim Elevator offset {} 1 0 over 0.5
press key W
wait 8
release key W
)",
                                   side))
        .PlayToEnd();
    const Vec3 at = Mech().GetRootPosition();
    EXPECT_FALSE(at.z > 11.3f && Math::Abs(at.x) > 2.2f)
        << "out on the plain at " << at.x << ", " << at.z;
  }
}

/// The merge rooms' lights show their colours as glows over the world's light and fog: the network
/// light's body is black under the glow, and the lights stand in the world, where drawn with the
/// mech interior's dark fog the network light stayed dark through every step, and no throw on green
/// could be timed.
TEST_F(HotelLevelTest, TheMergeRoomsLightsGlowInTheWorldsLight) {
  const Ref<NetworkMergeConnectivity> network = Find<NetworkMergeConnectivity>("Network");
  const Ref<Material> look = network->_signalLight->GetMaterial();
  const auto& declared = look->GetShader()->GetDefaults().entries;
  EXPECT_TRUE(std::ranges::any_of(
      declared, [](const auto& entry) { return entry.id == PropertyId("_Emissive"); }))
      << look->GetShader()->GetPath() << " takes no glow";
  EXPECT_EQ(look->GetColor(), Color(0, 0, 0, 1)) << "nothing of its own under the glow";
  for (const std::string_view lit :
       {"Conference room/Network/Network light", "Conference room/Station/Panel A/Face",
        "Conference room/Station/Machine/Primer light/Bulb",
        "Conference room/Station/Machine/Switch light/Bulb"}) {
    EXPECT_TRUE(Find<Renderer>(lit)->GetMaterial()->IsKeywordEnabled("OUTSIDE")) << lit;
  }
}

/// A receiver that the claw holds as the phone starts to ring, still held from the call before or
/// taken up while the phone was silent, has the caller on the line at once, where the ring went on
/// in the claw and the call came only after the claw let go and took it again.
TEST_F(HotelLevelTest, TheClawHoldingTheReceiverAsThePhoneRingsAnswersTheCall) {
  InputScript::Parse(R"(while @ClawManipulator isEquipped == false within 10
  tap key Q
  wait 1
end
mouse aim Receiver over 0.4
tap key MouseRight
until Receiver VPObject.isGrabbed == true within 3
wait 2
)")
      .PlayToEnd();
  AnswerablePhone& phone = *Find<AnswerablePhone>("Phone");
  ASSERT_FALSE(phone.IsInPhoneCall()) << "taken up while silent, it starts no call";
  phone.SetRinging(true);
  RunFrames(2);
  EXPECT_FALSE(phone.IsPhoneRinging());
  EXPECT_TRUE(phone.IsInPhoneCall());
  EXPECT_FALSE(Find("Phone/Ringing tag")->IsActiveSelf());
}

}  // namespace
/// The conference room is hidden while the lobby alone is shown and shown again once the cab takes
/// the mech down: its network light still glows the pattern's colours, and a panel's status light
/// its state's, where they were drawn with no material of their own and showed none.
TEST_F(HotelLevelTest, TheRoomsLightsShowTheirColoursOnceTheRoomIsShownAgain) {
  Screen::SetSize({128, 128});
  const Ref<SceneObject> room = Find("Conference room");
  const Ref<NetworkMergeConnectivity> network = Find<NetworkMergeConnectivity>("Network");
  const Ref<Camera> eye = Camera::GetMain();
  const Ref<FxStateComponent> panel = Find<FxStateComponent>("Conference room/Station/Panel A");
  // Seen from a step before it, past the plug on its stand before the panel.
  const auto drawnColour = [&](Vec3 light) {
    eye->GetTransform()->SetPosition(light - Vec3(0, 0, 0.8f));
    eye->GetTransform()->LookAt(light);
    const Vec2Int pixel = FloorToInt(eye->WorldToScreen(light).XY());
    return Graphics::Capture().GetPixel(pixel.x, pixel.y).Rgb();
  };
  for (const bool isShownAgain : {false, true}) {
    SCOPED_TRACE(isShownAgain ? "shown again" : "shown once");
    room->SetActive(true);
    RunFrames(3);
    if (isShownAgain) {
      room->SetActive(false);
      RunFrames(3);
      room->SetActive(true);
      RunFrames(3);
    }
    network->PowerUp();
    // On to a green step, whose glow outshines the other two channels.
    ASSERT_TRUE(RunUntil(
        [&] {
          const Color shown = network->GetShownColor();
          return shown.g > 0.5f && shown.r < 0.5f;
        },
        8.0f));
    const Vec3 glow = drawnColour(network->_signalLight->GetTransform()->GetPosition());
    EXPECT_GT(glow.y, Math::Max(glow.x, glow.z) + 0.2f) << glow.x << " " << glow.y << " " << glow.z;
    network->PowerDown();
    panel->SetState(FxStateComponent::State::Success, false, true);
    const Vec3 face =
        drawnColour(Find("Conference room/Station/Panel A/Face")->GetTransform()->GetPosition() -
                    Vec3(0, 0, 0.11f));
    EXPECT_GT(face.y, Math::Max(face.x, face.z) + 0.1f) << face.x << " " << face.y << " " << face.z;
  }
  Graphics::DetachContext();
}

}  // namespace vp
