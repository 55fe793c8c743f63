#include "game/vehicles/flat_screen/flat_screen_mech_body_hider.h"

#include <algorithm>

#include "engine/math/bounds.h"
#include "engine/math/geometry.h"
#include "engine/render/renderer.h"
#include "engine/scene/prelude.h"
#include "game/mech/hub/vp_mech.h"
#include "game/shell/globals/vp_globals.h"
#include "game/vehicles/flat_screen/vp_2d_mech_arm_controller.h"

namespace vp {
namespace {

/// Level or looking up, the view passes over the head, whatever the bounds of the arms say.
constexpr float kLeastDownwardLook = 0.1f;  // the sine of the angle below level
/// What lies just past the head's edge is seen too: the body is not drawn once the middle of the
/// view comes this near its bounds, in metres. It is drawn again only once the view is well clear
/// of them, or looks level, so that a dot led along the edge does not make the body come and go.
constexpr float kHidingMargin = 0.08f;
constexpr float kShowingMargin = 0.2f;
constexpr float kLeastDownwardLookToShow = 0.07f;

}  // namespace

VP_DESCRIBE(FlatScreenMechBodyHider, Component) {
  VP_FIELDS(_eye, _body);
  VP_READOUT("isHidingTheBody", self.IsHidingTheBody());
}

void FlatScreenMechBodyHider::AfterFrame() {
  // In a song the notes come down their lanes through the mech's own place, where its hands strike
  // them: the body, seen from behind, would hide the middle lane and the striking hand.
  if (VP2DMechArmController::IsReachingForNotes() || IsTheDotBehindTheBody()) {
    Hide();
  } else {
    Show();
  }
}

void FlatScreenMechBodyHider::WhenDisabled() { Show(); }

bool FlatScreenMechBodyHider::IsTheDotBehindTheBody() {
  if (!_eye || !_body) return false;
  const Ray middle(_eye->GetPosition(), _eye->GetForward());
  const bool hiding = IsHidingTheBody();
  if (-middle.direction.y < (hiding ? kLeastDownwardLookToShow : kLeastDownwardLook)) return false;
  const float margin = hiding ? kShowingMargin : kHidingMargin;
  _body->FindAllInChildren(_parts);
  for (const Ref<Renderer>& part : _parts) {
    if (!part->IsEnabled() && std::ranges::find(_hidden, part) == _hidden.end()) continue;
    Bounds near = part->GetBounds();
    near.Expand(margin * 2.0f);
    if (near.IntersectsRay(middle)) return true;
  }
  return false;
}

void FlatScreenMechBodyHider::Hide() {
  if (!_hidden.empty() || !_body) return;
  _body->FindAllInChildren(_parts);
  HideAll(_parts);
  // The real mech's eye shows on the driven mech's face.
  const Ref<VPMech> mech = VPGlobals::GetMech();
  if (!mech || !mech->eyeRoot) return;
  mech->eyeRoot->FindAllInChildren(_parts);
  HideAll(_parts);
}

void FlatScreenMechBodyHider::HideAll(const std::vector<Ref<Renderer>>& parts) {
  for (const Ref<Renderer>& part : parts) {
    if (!part->IsEnabled()) continue;
    part->SetEnabled(false);
    _hidden.push_back(part);
  }
}

void FlatScreenMechBodyHider::Show() {
  for (const Ref<Renderer>& part : _hidden) {
    if (part) part->SetEnabled(true);
  }
  _hidden.clear();
}

}  // namespace vp
