/*
 * Tests what a ray through the screen hits on a canvas, how a grid places its children and which
 * part of an image its fill leaves visible. Objects are loaded from JSON text, and a frame is run
 * where layout or drawing order must catch up. Expected places are in the rectangle's own units,
 * with the middle as origin.
 */
#include "engine/ui/canvas.h"

#include "engine/render/camera.h"
#include "engine/ui/grid_layout.h"
#include "engine/ui/image.h"
#include "support/world_test.h"

namespace vp {
namespace {

using CanvasTest = WorldTest;
using Names = std::vector<std::string>;

TEST_F(CanvasTest, RaysHitTheTopmostGraphicFirst) {
  LoadObjects(R"(
    {"name": "Eye", "tag": "MainCamera", "position": [0, 0, -2], "components": {"Camera": {}}},
    {"name": "Panel", "template": "@templates/ui/canvas", "rotation": [0, 30, 0], "children": [
      {"name": "First", "components": {"UiRect": {}, "Image": {}}, "children": [
        {"name": "Caption", "components": {"UiRect": {}, "Text": {"isRaycastTarget": false}}}]},
      {"name": "Second", "components": {"UiRect": {"pivot": [0, 0]}, "Image": {}}},
      {"name": "Hidden", "active": false, "components": {"UiRect": {}, "Image": {}}}]})");
  const auto hitsAt = [](Vec2 local) {
    const Vec3 point = Find("Panel")->GetTransform()->TransformPoint(Vec3(local));
    Names names;
    for (const auto& hit :
         Find<GraphicRayCaster>("Panel")->Raycast(Camera::GetMain()->WorldToScreen(point).XY())) {
      names.push_back(hit.object->GetName());
    }
    return names;
  };
  // First spans -50 to 50 about the middle, while Second with its corner pivot spans 0 to 100, so
  // x = -20 misses it. Later siblings lie on top, parents beneath.
  EXPECT_EQ(hitsAt({20, 20}), (Names{"Second", "First", "Panel"}));
  EXPECT_EQ(hitsAt({-20, 20}), (Names{"First", "Panel"}));
  EXPECT_EQ(hitsAt({410, 0}), Names{});

  Find("First")->GetTransform()->SetSiblingIndex(9);
  RunFrames();
  EXPECT_EQ(hitsAt({20, 20}), (Names{"First", "Second", "Panel"}));
  EXPECT_GT(Find<Image>("First")->sortingOrder, Find<Image>("Second")->sortingOrder);
}

TEST_F(CanvasTest, AGridArrangesActiveChildrenWhileItIsEnabled) {
  LoadObjects(R"({"name": "Grid", "components": {
      "UiRect": {"size": [210, 200]}, "GridLayout": {"cellSize": [100, 40], "spacing": [10, 10]}},
    "children": [
      {"name": "A", "components": {"UiRect": {}}},
      {"name": "Off", "active": false, "components": {"UiRect": {}}},
      {"name": "B", "components": {"UiRect": {}}},
      {"name": "C", "components": {"UiRect": {"pivot": [0, 1]}}}]})");
  const auto placeOf = [](const char* name) {
    return Find(name)->GetTransform()->GetLocalPosition();
  };
  RunFrames();
  // Two columns fit, as 100 + 10 + 100 = 210, and Off takes no cell. A's middle is at -105 + 50 =
  // -55 and 100 - 20 = 80; C, placed by its upper left corner, opens the second row at 100 - 50 =
  // 50.
  EXPECT_TRUE(IsNear(placeOf("A"), {-55, 80, 0}));
  EXPECT_TRUE(IsNear(placeOf("B"), {55, 80, 0}));
  EXPECT_TRUE(IsNear(placeOf("C"), {-105, 50, 0}));

  Find<GridLayout>("Grid")->SetEnabled(false);
  Find("A")->SetActive(false);
  RunFrames();
  // An enabled grid would have moved B into A's cell.
  EXPECT_TRUE(IsNear(placeOf("B"), {55, 80, 0}));
}

TEST_F(CanvasTest, AnImageShowsItsFillAmount) {
  LoadObjects(R"({"name": "Bar", "components": {"UiRect": {}, "Image": {}}})");
  const auto bar = Find<Image>("Bar");
  bar->SetFillAmount(7.0f);
  EXPECT_EQ(bar->GetFillAmount(), 1.0f);
  bar->SetFillAmount(0.25f);
  // A quarter of the 100 units from the left edge: -50 + 25 = -25. The radial quarter below is the
  // upper right one.
  EXPECT_TRUE(IsNear(bar->GetBounds().GetMax(), {-25, 50, 0}));
  bar->SetFill(Image::Fill::Radial);
  EXPECT_TRUE(IsNear(bar->GetBounds().GetMin(), {0, 0, 0}));
  EXPECT_TRUE(IsNear(bar->GetBounds().GetMax(), {50, 50, 0}));
}

}  // namespace
}  // namespace vp
