/*
 * Boots a small generator scene from JSON and checks how spawn templates are listed, drawn by
 * weight and turned into varied copies. BootGenerator has the provider take its child objects as
 * templates, switches these off, then initialises the provider and the info. The first test asks
 * the provider directly, while the second takes a copy from the info's pool and looks at what
 * spawning did to its children. Both lean on one rule: a draw equal to the whole sum falls to the
 * last entry.
 */
#include <vector>

#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/prelude.h"
#include "game/enemies/bosses/generator/base_collection.h"
#include "game/enemies/bosses/generator/generator_system_info.h"
#include "game/enemies/bosses/generator/spawn_object_provider.h"
#include "game/enemies/bosses/generator/spawn_object_template.h"
#include "support/game_test.h"

namespace vp {
namespace {

using Category = SpawnObjectTemplate::Category;

/// A generator info with a provider of templates, and a colour collection of red and blue that
/// have no weight.
class GeneratorTemplatesTest : public GameTest {
 protected:
  static Ref<GeneratorSystemInfo> BootGenerator(std::string_view templates) {
    // The scene text goes through fmt::format, so its own braces are doubled. The templates are an
    // argument and are not parsed again, so callers write them with single braces.
    BootWith(fmt::format(
        R"({{"name": "Test generator", "position": [10, 0, 10], "components": {{
            "GeneratorSystemInfo": {{"_rootObjectProvider": "Provider", "_collections": ["Colours"]}}}},
          "children": [
            {{"name": "Colours", "components": {{"ColorCollection": {{
              "_values": ["#ff0000", "#0000ff"], "_weights": [0, 0]}}}}}},
            {{"name": "Provider", "components": {{"SpawnObjectProvider": {{}}}},
             "children": [{}]}}]}})",
        templates));
    RunFrames(1);
    const Ref<GeneratorSystemInfo> info = Find<GeneratorSystemInfo>("Test generator");
    const Ref<SpawnObjectProvider> provider = info->GetObjectProvider();
    provider->RepopulateWithChildTemplates();
    // As a provider that lists them keeps them from its wake on.
    for (const auto& listed : provider->GetPotentialSpawns(SpawnObjectProvider::kEveryCategory)) {
      listed->GetSceneObject()->SetActive(false);
    }
    provider->Init();
    info->Init();
    return info;
  }
};

TEST_F(GeneratorTemplatesTest, TemplatesAreListedOnceByTheirLowestAskedFlagAndDrawnByWeight) {
  const Ref<GeneratorSystemInfo> info = BootGenerator(R"(
      {"name": "Big rock", "components": {"SpawnObjectTemplate": {"_category": ["General", "Large"], "_weight": 100}}},
      {"name": "Small rock", "components": {"SpawnObjectTemplate": {"_category": "Small", "_weight": 100}}},
      {"name": "Weightless rock", "components": {"SpawnObjectTemplate": {"_category": "Large", "_weight": 0}}})");
  const Ref<SpawnObjectProvider> provider = info->GetObjectProvider();
  const auto names = [](const std::vector<Ref<SpawnObjectTemplate>>& list) {
    std::vector<std::string> out;
    for (const auto& t : list) out.push_back(t->GetSceneObject()->GetName());
    return out;
  };
  // Big rock carries both asked flags and still comes once; Small rock has neither and is left
  // out.
  EXPECT_EQ(names(provider->GetPotentialSpawns(Category::General | Category::Large)),
            (std::vector<std::string>{"Big rock", "Weightless rock"}));
  EXPECT_EQ(names(provider->GetPotentialSpawns(SpawnObjectProvider::kEveryCategory)),
            (std::vector<std::string>{"Big rock", "Small rock", "Weightless rock"}));
  EXPECT_FALSE(Find("Provider/Big rock")->IsActiveSelf()) << "templates are kept inactive";

  // The expected error is announced before the call that raises it. No template can match an empty
  // category, so the draw has nothing to choose from and returns null.
  ExpectError("No potential spawns! Dorv Check Ur Flags!");
  EXPECT_EQ(provider->GetRandomTemplate(Category(0)), nullptr);

  // The last entry takes the draw of the whole sum, so a weightless last template still comes.
  int weightless = 0;
  // The weights add up to 100 + 100 + 0 = 200, and a draw from 0 to 200 inclusive has 201
  // outcomes, of which one picks the weightless rock. That gives about 20 in 4000 draws with a
  // spread near 4.5, so the bounds of 4 and 60 leave wide room for chance.
  for (int i = 0; i < 4000; ++i) {
    if (provider->GetRandomTemplate(SpawnObjectProvider::kEveryCategory)->GetWeight() == 0) {
      ++weightless;
    }
  }
  EXPECT_GT(weightless, 4);
  EXPECT_LT(weightless, 60);  // about 4000 / 201

  WeightedSpawnObjTemplate direct;
  direct._weight = 3;
  // 3 * 0.5 is 1.5, and the fraction is cut off; rounding to the nearest would give 2.
  EXPECT_EQ(direct.WeightModified(0.5f), 1);
}

TEST_F(GeneratorTemplatesTest, APlacedCopyVariesItsLookByItsElementsFromTheSharedCollections) {
  const Ref<GeneratorSystemInfo> info = BootGenerator(R"(
      {"name": "Crate kit", "components": {"SpawnObjectTemplate": {}}, "children": [
        {"name": "Shifted", "position": [0, 5, 0], "components": {"PositionRandomizedElement": {}}},
        {"name": "Shrunk", "scale": 2, "components": {"ScaleRandomizedElement": {}}},
        {"name": "Turned", "rotation": [0, 90, 0], "components": {"RotationRandomizedElement": {
          "_addRandomToStartingRotation": false}}},
        {"name": "Dressed", "components": {"MaterialRandomizedElement": {"_allSameMaterial": false,
          "_materialCollection": {"class": "MaterialCollection", "_values": ["@materials/outdoor#pink"], "_weights": [1]}}},
         "children": [{"name": "Dress look", "components": {"MeshRenderer": {"mesh": "@builtin/box",
           "materials": ["@materials/outdoor#grey"]}}}]},
        {"name": "Painted", "components": {"VertexColorsRandomizedElement": {}}, "children": [
          {"name": "Paint look", "components": {"MeshRenderer": {"mesh": "@builtin/sphere"}}}]}]})");
  const Ref<SpawnObjectTemplate> kit = Find<SpawnObjectTemplate>("Provider/Crate kit");
  EXPECT_EQ(kit->GetRandomizationElements().size(), 5u) << "found below the inactive template";

  const Ref<SpawnObjectTemplate> copy = info->GetPool()->GetInstance(kit);
  ASSERT_TRUE(copy);
  copy->OnSpawn(info);
  RunFrames(1);
  const Ref<Transform> root = copy->GetTransform();
  // Looks among the copy's direct children, since the template under the provider has children of
  // the same names that a scene-wide search could find instead. Gives a null reference when no
  // name matches.
  const auto childNamed = [&](std::string_view name) {
    for (int i = 0; i < root->GetChildCount(); ++i) {
      if (root->GetChild(i)->GetSceneObject()->GetName() == name) return root->GetChild(i);
    }
    return Ref<Transform>();
  };
  const Vec3 shifted = childNamed("Shifted")->GetLocalPosition() - Vec3(0, 5, 0);
  EXPECT_LE(std::abs(shifted.x), 1);
  EXPECT_LE(std::abs(shifted.y), 1);
  EXPECT_LE(std::abs(shifted.z), 1);
  EXPECT_GT(shifted.LengthSquared(), 0) << "moved";
  EXPECT_EQ(childNamed("Shrunk")->GetLocalScale(), Vec3::Zero()) << "the defaults scale to nothing";
  EXPECT_TRUE(IsNear(childNamed("Turned")->GetForward(), root->GetForward()))
      << "the authored turn is dropped";
  const Ref<Renderer> dressed =
      childNamed("Dressed")->GetChild(0)->GetSceneObject()->FindComponent<MeshRenderer>();
  EXPECT_EQ(dressed->GetMaterials().front()->GetName(), "pink");
  const Ref<Mesh> painted = childNamed("Painted")
                                ->GetChild(0)
                                ->GetSceneObject()
                                ->FindComponent<MeshRenderer>()
                                ->GetMesh();
  // Stops the test here on a mismatch, because the next check reads the first colour and would run
  // past the end of an empty list.
  ASSERT_EQ(painted->GetData().colors.size(), painted->GetData().positions.size());
  // Painted names no collection, so the info's Colours serve. Both weights are 0, so the sum and
  // the draw are 0 and the last value, #0000ff, is taken.
  EXPECT_EQ(painted->GetData().colors[0], Color(0, 0, 1)) << "weightless: the last entry";
}

}  // namespace
}  // namespace vp
