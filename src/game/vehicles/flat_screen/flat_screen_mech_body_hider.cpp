#include "game/vehicles/flat_screen/flat_screen_mech_body_hider.h"

#include <algorithm>
#include <array>

#include "engine/math/bounds.h"
#include "engine/math/geometry.h"
#include "engine/render/drawn_surfaces.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/prelude.h"
#include "game/enemies/framework/vp_enemy.h"
#include "game/enemies/framework/vp_enemy_manager.h"
#include "game/mech/hub/vp_mech.h"
#include "game/shell/globals/vp_globals.h"
#include "game/tools/claw/claw_manipulator.h"
#include "game/vehicles/flat_screen/vp_2d_mech_arm_controller.h"

namespace vp {
namespace {

/// A part that is not drawn is drawn again only once the line of sight is this far clear of it, in
/// degrees from the middle of the view all round (some 10 cm at the mech's head), so that a dot
/// led along the edge of the head does not make the head come and go.
constexpr float kShowingMarginDegrees = 1.5f;
constexpr int kMarginLines = 8;
/// Metres from the view within which an enemy that has the mech in its sights is kept in view.
constexpr float kEnemySight = 25.0f;

/// The length of its longest side: a thin antenna is longer than the bead on its tip.
float Span(const Bounds& bounds) {
  const Vec3 size = bounds.GetSize();
  return Math::Max(size.x, Math::Max(size.y, size.z));
}

}  // namespace

VP_DESCRIBE(FlatScreenMechBodyHider, Component) {
  VP_FIELDS(_eye, _body);
  VP_READOUT("isHidingTheBody", self.IsHidingTheBody());
}

bool FlatScreenMechBodyHider::IsHiding(const Renderer& part) const {
  return std::ranges::any_of(_hidden, [&](const Ref<Renderer>& hidden) { return hidden == &part; });
}

void FlatScreenMechBodyHider::AfterFrame() {
  if (!_eye || !_body) return;
  // In a song the notes come down their lanes through the mech's own place, where its hands strike
  // them: the body, seen from behind, would hide the middle lane and the striking hand.
  if (VP2DMechArmController::IsReachingForNotes()) {
    HideAll();
    return;
  }
  _body->FindAllInChildren(_parts);
  const std::vector<Sight> sights = LinesOfSight();
  std::vector<Ref<Renderer>> before;
  for (const Ref<Renderer>& part : _parts) {
    if (!part->IsEnabled() && !IsHiding(*part)) continue;
    if (std::ranges::any_of(sights,
                            [&](const Sight& sight) { return StandsBefore(part, sight); })) {
      before.push_back(part);
    }
  }
  // What is mounted on a part that is not drawn, shorter than it and touching it, as the eye and
  // the ears on the head and the bead on the antenna's tip, goes with it, rather than hang in the
  // air.
  for (size_t i = 0; i < before.size(); ++i) {
    const Bounds host = before[i]->GetBounds();
    for (const Ref<Renderer>& part : _parts) {
      if (!part->IsEnabled() && !IsHiding(*part)) continue;
      if (std::ranges::find(before, part) != before.end()) continue;
      const Bounds mounted = part->GetBounds();
      if (Span(mounted) < Span(host) && mounted.Intersects(host)) before.push_back(part);
    }
  }
  HideOnly(before);
}

void FlatScreenMechBodyHider::WhenDisabled() { Show(); }

std::vector<FlatScreenMechBodyHider::Sight> FlatScreenMechBodyHider::LinesOfSight() const {
  const Vec3 from = _eye->GetPosition();
  std::vector<Sight> sights{{Ray(from, _eye->GetForward()), Math::kInfinity}};
  AddTheLinesToTheEnemies(sights);
  const Ref<VPMech> mech = VPGlobals::GetMech();
  const Ref<ClawManipulator> claw = mech ? mech->clawManipulatorTool : nullptr;
  if (!claw || !claw->isEquipped) return sights;
  // What the claw holds hangs at the end of its leash, often just over the head once reeled in:
  // seeing it is not worth a mech without a head.
  const bool wouldTake = !claw->IsGrabbing() && claw->currentGrabbableStatus ==
                                                    ClawManipulator::grabbableStatus::grabbable;
  if (!wouldTake) return sights;
  const Vec3 toIt = claw->GetGrabLocation() - from;
  const float length = toIt.Length();
  if (length > 0.0f) sights.push_back({Ray(from, toIt / length), length});
  return sights;
}

void FlatScreenMechBodyHider::AddTheLinesToTheEnemies(std::vector<Sight>& sights) const {
  // A drone hovering before the mech at the height of its head, as drones come to fire, stood
  // behind the body from here, and the player who fought it could not see it.
  const Ref<VPEnemyManager> enemies = VPEnemyManager::Find();
  if (!enemies) return;
  const Vec3 from = _eye->GetPosition();
  for (const Ref<VPEnemy>& enemy : enemies->FindAttackingEnemiesNear(from, kEnemySight)) {
    const Vec3 toIt = enemy->GetBodyTrans().position - from;
    const float length = toIt.Length();
    if (length > 0.0f) sights.push_back({Ray(from, toIt / length), length});
  }
}

bool FlatScreenMechBodyHider::StandsBefore(const Ref<Renderer>& part, const Sight& sight) const {
  const Ref<MeshRenderer> shaped = part.As<MeshRenderer>();
  const Ref<Mesh> mesh = shaped ? shaped->GetMesh() : nullptr;
  if (!mesh) return false;
  const Mat4& toScene = part->GetTransform()->GetLocalToWorld();
  const auto meets = [&](const Ray& line) {
    const std::optional<float> at = FindWhereALineMeetsAMesh(*mesh, toScene, line);
    return at && *at < sight.length;
  };
  if (meets(sight.line)) return true;
  if (!IsHiding(*part)) return false;
  // The claw's line lies within a few degrees of the middle: the view's own axes lay the margin.
  const float spread = Math::Tan(kShowingMarginDegrees * Math::kDegToRad);
  for (int i = 0; i < kMarginLines; ++i) {
    const float angle = 2.0f * Math::kPi * static_cast<float>(i) / kMarginLines;
    const Vec3 aside = _eye->GetRight() * Math::Cos(angle) + _eye->GetUp() * Math::Sin(angle);
    if (meets(Ray(sight.line.origin, (sight.line.direction + aside * spread).Normalized()))) {
      return true;
    }
  }
  return false;
}

void FlatScreenMechBodyHider::HideOnly(const std::vector<Ref<Renderer>>& before) {
  if (before.empty()) {
    Show();
    return;
  }
  // What is drawn again, and then what is hidden anew.
  std::erase_if(_hidden, [&](const Ref<Renderer>& part) {
    if (!part) return true;
    const bool isEye = std::ranges::find(_eyeParts, part) != _eyeParts.end();
    if (isEye || std::ranges::find(before, part) != before.end()) return false;
    part->SetEnabled(true);
    return true;
  });
  for (const Ref<Renderer>& part : before) {
    if (!part->IsEnabled()) continue;
    part->SetEnabled(false);
    _hidden.push_back(part);
  }
  // The real mech's eye shows on the driven mech's face, which hides it from behind: with a part
  // of the face gone it would hang in the air.
  const Ref<VPMech> mech = VPGlobals::GetMech();
  if (!mech || !mech->eyeRoot) return;
  mech->eyeRoot->FindAllInChildren(_eyeParts);
  for (const Ref<Renderer>& part : _eyeParts) {
    if (!part->IsEnabled()) continue;
    part->SetEnabled(false);
    _hidden.push_back(part);
  }
}

void FlatScreenMechBodyHider::HideAll() {
  _body->FindAllInChildren(_parts);
  HideOnly(_parts);
}

void FlatScreenMechBodyHider::Show() {
  for (const Ref<Renderer>& part : _hidden) {
    if (part) part->SetEnabled(true);
  }
  _hidden.clear();
  _eyeParts.clear();
}

}  // namespace vp
