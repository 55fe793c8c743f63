/*
 * Tests helpers whose result is seen or heard: level-of-detail bounds, flickering materials,
 * lights with sound, localized text and boards that face the camera. The fixture's coroutine
 * container also serves as the object under which the test boxes are created. The timed tests read
 * the state between two expected changes, not at the moment of a change, so that frame rounding
 * can't tip the result.
 */
#include "engine/content/content.h"
#include "engine/render/camera.h"
#include "engine/render/lod_group.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "game/audio/vp_audio_event.h"
#include "game/core/components/aiming/billboards.h"
#include "game/core/components/feedback/emitter_helpers.h"
#include "game/core/components/feedback/renderer_flicker.h"
#include "game/core/components/pools/pool_of_lights.h"
#include "game/core/rendering/mesh_helpers.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/dialogue/localization/vp_localization.h"
#include "game/dialogue/localization/vp_localized_string_asset.h"
#include "game/render/materials/vp_material_manager.h"
#include "support/world_test.h"

namespace vp {
namespace {

class PresentationHelpersTest : public WorldTest {
 protected:
  // Boxes become children of the runner's object, so their local positions are relative to a
  // LodGroup on that same object. The renderer comes back through the reference parameter.
  Ref<MeshRenderer> AddBox() {
    Ref<MeshRenderer> renderer;
    ZoExtensions::CreateEmptyMeshObject(
        *runner->GetSceneObject(), Content::Load<Mesh>("builtin/box"),
        Content::Load<Material>("materials/palette#grey"), renderer, "Box");
    return renderer;
  }

  Ref<GlobalCoroutineContainer> runner = Spawn<GlobalCoroutineContainer>();
};

TEST_F(PresentationHelpersTest, LodBoundsTakeTheSquaredDiagonal) {
  const Ref<LodGroup> group = runner->AddComponent<LodGroup>();
  ZoExtensions::QMRecalculateBounds(*group);
  // A group without levels has nothing to measure and ends up with size 1.
  EXPECT_EQ(group->size, 1.0f);

  const Ref<MeshRenderer> shifted = AddBox();
  shifted->GetTransform()->SetLocalPosition({2, 0, 0});
  // The group is moved and turned so that bounds taken along the world's axes would give a
  // different centre and size from those in the group's own space.
  group->GetTransform()->SetPose({5, 5, 5}, Quat::Euler(0, 40, 0));
  group->SetLevels({{0.5f, {AddBox()}}, {0.1f, {shifted}}});
  ZoExtensions::QMRecalculateBounds(*group);
  EXPECT_TRUE(IsNear(group->center, {1, 0, 0}));
  // Unit boxes at x = 0 and x = 2 span 3 by 1 by 1, so the size is 9 + 1 + 1 = 11, with no square
  // root taken.
  EXPECT_NEAR(group->size, 11.0f, 1e-3f);
}

TEST_F(PresentationHelpersTest, FlickerTogglesEvenlyAndEndsPlain) {
  Spawn<VPMaterialManager>();
  const Ref<MeshRenderer> box = AddBox();
  const Ref<Material> plain = box->GetMaterial();
  const auto group = QuarnTools::GetNewFlickerMatGroup("Hit", Color::Red());
  // From a list that is gone once the call returns: the routine keeps its own.
  const RoutineHandle flicker =
      QuarnTools::FlickerRenderers(std::vector<Ref<Renderer>>{box}, group, 1.0f, 2, runner);
  // Two flickers in one second make four phases of 0.25 seconds. Starting at 0.125 puts each check
  // in the middle of a phase, and the last step ends at 1.125, after the routine is over.
  RunSeconds(0.125f);
  for (const bool isColored : {true, false, true, false}) {
    EXPECT_EQ(box->GetMaterial() != plain, isColored);
    RunSeconds(0.25f);
  }
  EXPECT_TRUE(flicker.HasFinished());
  // The very same material must be back, not a copy that looks like it.
  EXPECT_EQ(box->GetMaterial(), plain);
}

TEST_F(PresentationHelpersTest, LightsComeOnInTurnEachWithASound) {
  LoadObjects(R"({"template": "@templates/audio/audio_managers"},
    {"name": "Row", "components": {
      "VPAudioEvent": {"sound": "@sounds/clang"},
      "PoolOfLights": {"poolOfLights": ["A", "B"], "switchAudio": "."}},
     "children": [{"name": "A", "active": false}, {"name": "B", "active": false}]})");
  const Ref<VPAudioEvent> sound = Find<VPAudioEvent>("Row");
  RunFrames();
  Find<PoolOfLights>("Row")->StartPoolOfLights();
  EXPECT_TRUE(QuarnTools::PlayingThisEvent(sound->GetLastAttachedEmitter(), sound));
  // The two checks, at 0.45 and 0.55 seconds, enclose the moment at which the second light is due.
  RunSeconds(0.45f);
  EXPECT_TRUE(Find("Row/A")->IsActiveSelf() && !Find("Row/B")->IsActiveSelf());
  RunSeconds(0.1f);
  EXPECT_TRUE(Find("Row/B")->IsActiveSelf());
}

TEST_F(PresentationHelpersTest, LocalizedListsKeepTheirGaps) {
  const Ref<VPLocalizedStringAsset> text = Create<VPLocalizedStringAsset>();
  const std::vector<Ref<VPLocalizedStringAsset>> assets{nullptr, text};
  VPLocalization::SetLocalization(LocalizationKey::es_GT);
  // The null entry becomes an empty string instead of being dropped, so each string keeps the
  // index of its asset. The asset with no text filled in yields XOXO.
  EXPECT_EQ(VPLocalizedStringAssetExtensions::GetLocalizedStrings(assets),
            (std::vector<std::string>{"", "XOXO"}));
}

// At a desk the view goes from one camera to another, the small body's and the one behind the
// mech: a board that turns to the camera turns to the one that now draws the view, where it kept
// facing the first and was seen edge on or from behind, mirrored.
TEST_F(PresentationHelpersTest, ABoardTurnedToTheCameraTurnsToTheOneThatNowDrawsTheView) {
  const auto camera = [](std::string name, Vec3 position) {
    const Ref<Camera> made = Spawn<Camera>(name);
    made->GetSceneObject()->SetTag("MainCamera");
    made->GetTransform()->SetPosition(position);
    return made;
  };
  const Ref<Camera> first = camera("First", {0, 0, -10});
  const Ref<BillboardOnY> board = Spawn<BillboardOnY>("Board");
  RunFrames(2);
  EXPECT_LT(Angle(board->GetTransform()->GetForward(), Vec3::Back()), 1.0f);

  // The first camera is switched off before the second exists, so there is one enabled camera with
  // the main tag at a time.
  first->SetEnabled(false);
  // The camera is 5 higher than the board, yet the board must stay upright: tilting up to face it
  // would put the forward axis about 27 degrees off the horizontal.
  camera("Second", {10, 5, 0});
  RunFrames(2);
  EXPECT_LT(Angle(board->GetTransform()->GetForward(), Vec3::Right()), 1.0f);
}

}  // namespace
}  // namespace vp
