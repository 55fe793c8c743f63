/*
 * Checks steam at three levels: pool surfaces that share one compute buffer and kernel, the volume
 * simulation run by itself, and the strength of a jet over time. The surface tests boot scenes and
 * change which objects are active, while the volume test drives SteamVolume directly, completing
 * each scheduled step before it reads the points.
 */
#include "engine/content/content.h"
#include "engine/render/compute.h"
#include "engine/scene/prelude.h"
#include "game/render/steam/spa_steam_fx_jet.h"
#include "game/render/steam/steam_surface.h"
#include "game/tools/shop_vac/shop_vac_tool.h"
#include "support/arms_test.h"

namespace vp {
namespace {

using SteamTest = ArmsTest;

// Relies on Content::Load handing back the same program that the game dispatches, and on a
// dispatch having taken place.
std::string LastKernel() {
  const auto program = Content::Load<ComputeProgram>("shaders/steam.compute");
  return program->GetKernelName(program->GetLastDispatch().kernel);
}

TEST_F(SteamTest, SurfacesShareTheBufferAndASmallerOneFillsAGapAtItsFront) {
  BootOnFoot(R"(
    {"name": "First", "template": "@templates/effects/steam_pool"},
    {"name": "Second", "template": "@templates/effects/steam_pool"},
    {"name": "Small", "template": "@templates/effects/steam_pool", "active": false, "components":
     {"SteamSurface": {"xResolution": 2, "zResolution": 1, "defHeightPercents": [0, 0]}}})");
  const auto second = Find<SteamSurface>("Second");
  // The first pool's 144 points fill 0 to 143, so the second starts at 144. Adding a surface again
  // returns the start it already has.
  EXPECT_EQ(second->GetComputeBufferStartInd(), 144);
  EXPECT_EQ(SteamSurfaceComputeManager::AddSurface(*second), 144);

  // The order matters: First frees 0 to 143, Small takes two points at the front, and the 142 left
  // are too few for First, which goes behind Second at 144 + 144 = 288.
  Find("First")->SetActive(false);
  Find("Small")->SetActive(true);
  Find("First")->SetActive(true);
  EXPECT_EQ(Find<SteamSurface>("Small")->GetComputeBufferStartInd(), 0);
  EXPECT_EQ(Find<SteamSurface>("Small")->GetInitialSurfacePoints()[0].defVolMult, 0.0f);
  EXPECT_EQ(Find<SteamSurface>("First")->GetComputeBufferStartInd(), 288);
}

TEST_F(SteamTest, TheKernelFollowsTheDisplacersAndTheVac) {
  std::string objects = R"({"name": "Pool", "template": "@templates/effects/steam_pool",
                            "components": {"SteamSurface": {"DisableCPUSim": false}}})";
  // One crate more than the five that the expected kernel name counts.
  for (int i = 0; i < 6; ++i) {
    objects += fmt::format(R"(, {{"name": "Crate {0}", "template": "@templates/objects/crate",
                                 "position": [{0}, 0.15, -4]}})",
                           i);
  }
  Possess(objects);
  EXPECT_EQ(LastKernel(), "SteamSurface5Displacers");
  for (int i = 0; i < 6; ++i) Find(fmt::format("Crate {}", i))->SetActive(false);
  // Taken before the vac is mounted, to show that the change of kernel keeps the average volume.
  const float average = Find<SteamSurface>("Pool")->GetAvgVolPerPt();
  Mount(Mech().vacuumTool);
  EXPECT_EQ(LastKernel(), "SteamSurfaceVac1Displacer");
  EXPECT_NEAR(Find<SteamSurface>("Pool")->GetAvgVolPerPt(), average, 1e-3f);
}

TEST_F(SteamTest, TheVacDrainsWhatIsAheadAndDiffusionRefillsIt) {
  SteamVolume steam;
  steam.Reset(std::vector<SteamVolume::Point>(5, {1.0f, 1.0f}), 5, Vec3::Zero(), Vec2::One());
  steam.ScheduleDiffusion(1.0f, 0.5f);  // every point is at its target
  steam.Complete();
  EXPECT_EQ(steam.GetTotal(), 5.0f);

  // The nozzle stands in the middle column, which it therefore leaves alone.
  SteamVolume::Vac vac{{2, 0.25f, 0}, Vec3::Right(), -1.0f, 2.0f, 0.5f, 1.0f};
  steam.ScheduleVac(vac);
  steam.Complete();
  // Only point 3 loses volume, 0.5 of it; the total of 5 - 0.5 shows that point 4 keeps all of its
  // own.
  EXPECT_EQ(steam.GetTotal(), 4.5f);
  EXPECT_EQ(steam.GetPoints()[3].volume, 0.5f);

  steam.ScheduleDiffusion(1.0f, 0.5f);
  steam.Complete();
  // The step closes half the gap to the target: 0.5 + 0.5 * 0.5 = 0.75.
  EXPECT_EQ(steam.GetPoints()[3].volume, 0.75f);

  // A large positive rate fills instead of draining. No volume passes 1, and a total of 5 means
  // that all five points are full.
  vac.rate = 100.0f;
  steam.ScheduleVac(vac);
  steam.Complete();
  EXPECT_EQ(steam.GetLargest(), 1.0f);
  EXPECT_EQ(steam.GetTotal(), 5.0f);
}

TEST_F(SteamTest, AShorterTriggerDoesNotCutAJetShort) {
  BootWith(R"({"name": "Vent", "template": "@templates/effects/steam_jet"})");
  const auto jet = Find<SpaSteamFXJet>("Vent");
  jet->Trigger(2.0f);
  RunSeconds(0.5f);
  jet->Trigger(1.0f);
  // The first trigger runs to 2 s and the second would end at 1.5 s. The later end wins, 1.5 s
  // from here, and then the strength takes 0.5 s to fade to zero.
  EXPECT_NEAR(SecondsUntil([&] { return jet->GetStrength() < 1.0f; }), 1.5f, 0.05f);
  EXPECT_NEAR(SecondsUntil([&] { return jet->GetStrength() == 0.0f; }), 0.5f, 0.05f);
}

}  // namespace
}  // namespace vp
