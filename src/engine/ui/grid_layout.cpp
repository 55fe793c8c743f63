/*
 * Places child rectangles in a grid by setting their local positions and sizes. Enabled grids are
 * held in one shared list, which a frame task goes through in the late phase. `Arrange` passes
 * over the children twice: it first counts the cells, since the margins depend on the number of
 * rows and columns, and then places them.
 */
#include "engine/ui/grid_layout.h"

#include "engine/base/immortal.h"
#include "engine/scene/frame.h"
#include "engine/scene/prelude.h"

namespace vp {
namespace {

struct EnabledGrids {
  std::vector<Ref<GridLayout>> list;
};

void ArrangeAll() {
  for (Ref<GridLayout> grid : Immortal<EnabledGrids>().list) grid->Arrange();
}

const FrameTask kArrange(FramePhase::Late, &ArrangeAll);

Ref<UiRect> FindCell(const Transform& parent, int index) {
  const SceneObject& child = *parent.GetChild(index)->GetSceneObject();
  // An inactive child, or one without a `UiRect`, takes up no cell, so the others close the gap.
  return child.IsActiveSelf() ? child.FindComponent<UiRect>() : nullptr;
}

}  // namespace

VP_DESCRIBE(GridLayout, Component) {
  VP_FIELDS(cellSize, spacing, columns, alignment);
  VP_OPERATIONS(Arrange);
}

void GridLayout::WhenEnabled() { Immortal<EnabledGrids>().list.emplace_back(this); }

void GridLayout::WhenDisabled() {
  std::erase(Immortal<EnabledGrids>().list, Ref<GridLayout>(this));
}

void GridLayout::Arrange() {
  const Transform& parent = *GetTransform();
  int cellCount = 0;
  for (int i = 0; i < parent.GetChildCount(); ++i) cellCount += FindCell(parent, i) ? 1 : 0;
  if (cellCount == 0) return;

  const Ref<UiRect> ownRect = FindComponent<UiRect>();
  const Rect area = ownRect ? ownRect->GetRect() : Rect();
  const Vec2 pitch = cellSize + spacing;
  // The last cell of a row needs no spacing after it, hence the added one: a width of 320 with
  // cells of 100 and spacing of 10 gives 330 / 110 = 3. The small term keeps a quotient that
  // rounds to just under 3 from losing a column.
  const int fitting = Math::FloorToInt((area.width + spacing.x) / pitch.x + 1e-3f);
  // At least one, even when no cell fits, and no more than there are cells, so that a single short
  // row is aligned by its real width.
  const int perRow = Math::Clamp(columns > 0 ? columns : fitting, 1, cellCount);
  // Rounds up: 7 cells at 3 to a row make 3 rows.
  const int rows = (cellCount + perRow - 1) / perRow;
  const Vec2 used = Scale(pitch, {float(perRow), float(rows)}) - spacing;
  const Vec2 margin = Scale(area.GetSize() - used, GetSpareShares(alignment));
  // The lower left corner of the first cell; y points up, so later rows subtract from it.
  const Vec2 firstCorner(area.x + margin.x, area.GetMax().y - margin.y - cellSize.y);

  int placed = 0;
  for (int i = 0; i < parent.GetChildCount(); ++i) {
    const Ref<UiRect> cell = FindCell(parent, i);
    if (!cell) continue;
    const Vec2 corner =
        firstCorner + Scale(pitch, {float(placed % perRow), -float(placed / perRow)});
    Transform& pose = *cell->GetTransform();
    // The position is that of the pivot, so the pivot's share of the cell is added to the corner.
    // The child keeps its own depth.
    const Vec3 position(corner + Scale(cell->pivot, cellSize), pose.GetLocalPosition().z);
    if (!pose.GetLocalPosition().ExactlyEquals(position)) pose.SetLocalPosition(position);
    cell->size = cellSize;
    ++placed;
  }
}

}  // namespace vp
