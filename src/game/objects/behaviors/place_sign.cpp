#include "game/objects/behaviors/place_sign.h"

#include <algorithm>

#include "engine/math/bounds.h"
#include "engine/math/geometry.h"
#include "engine/scene/prelude.h"
#include "engine/ui/text.h"
#include "game/rooms/interior/vp_static_interior.h"

namespace vp {

VP_DESCRIBE(PlaceSign, Component) { VP_FIELDS(_name, _detail, _backName, _backDetail, _board); }

void PlaceSign::WhenWoken() {
  _backName->SetText(_name->GetText());
  _backDetail->SetText(_detail->GetText());
}

void PlaceSign::WhenEnabled() {
  if (std::ranges::find(_enabled, Ref<PlaceSign>(this)) == _enabled.end()) {
    _enabled.emplace_back(this);
  }
  // The mech's rooms share the world's coordinates: a sign in them is never in the way outside.
  if (!_board || GetSpace() != VPSpaces::World) return;
  if (std::ranges::find(_shown, Ref<PlaceSign>(this)) == _shown.end()) _shown.emplace_back(this);
}

VPSpaces PlaceSign::GetSpace() const {
  if (FindInParents<VPStaticInterior>(Search::IncludeInactive)) return VPSpaces::MechInterior;
  return VPStaticInterior::GetSpaceFromTransform(_board);
}

void PlaceSign::WhenDisabled() {
  std::erase(_shown, Ref<PlaceSign>(this));
  std::erase(_enabled, Ref<PlaceSign>(this));
}

std::vector<Ref<Transform>> PlaceSign::GetBoardsIn(VPSpaces space) {
  std::vector<Ref<Transform>> boards;
  for (const Ref<PlaceSign>& sign : _enabled) {
    if (!sign || !sign->_board || !sign->_board->GetSceneObject()->IsActiveInHierarchy()) continue;
    if (sign->GetSpace() == space) boards.push_back(sign->_board);
  }
  return boards;
}

std::optional<float> PlaceSign::FindBoardAlong(const Ray& line, float length, float radius) {
  std::optional<float> nearest;
  for (const Ref<PlaceSign>& sign : _shown) {
    if (!sign || !sign->_board->GetSceneObject()->IsActiveInHierarchy()) continue;
    const Transform& board = *sign->_board;
    // In the board's own space it is the unit box, grown on each side by the ball's radius.
    const Vec3 scale = board.GetLossyScale();
    Bounds box = Bounds::FromCenterSize(Vec3::Zero(), Vec3::One());
    box.extents += Vec3(radius / Math::Max(Math::Abs(scale.x), 1e-4f),
                        radius / Math::Max(Math::Abs(scale.y), 1e-4f),
                        radius / Math::Max(Math::Abs(scale.z), 1e-4f));
    const Vec3 start = board.InverseTransformPoint(line.origin);
    const Vec3 end = board.InverseTransformPoint(line.GetPoint(length));
    float entry = 0.0f;
    // A board that the line starts in, as while the mech walks through it, is passed over.
    if (!box.IntersectsRay(Ray(start, end - start), entry) || entry < 0.0f) continue;
    const float share = entry / Math::Max(Distance(start, end), 1e-6f);
    if (share > 1.0f) continue;
    const float along = share * length;
    if (!nearest || along < *nearest) nearest = along;
  }
  return nearest;
}

}  // namespace vp
