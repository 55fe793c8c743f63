/*
 * Holds the parts that subtitles are built from: a text line that measures itself and counts down
 * its life, an arrow that slides round the edge of the text block toward a speaker out of view,
 * and a follower that keeps the root at the camera. Lines and arrows are filled by `Populate` and
 * then ticked from outside. The follower drives itself after each frame, late in the order, so
 * that it reads where the camera ended up.
 */
#include "game/dialogue/subtitles/subtitle_widgets.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/vehicles/headset/flight/pilotable_headset.h"

#include "engine/scene/prelude.h"
#include "engine/ui/text.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/locomotion/mech_locomotion.h"
#include "game/render/camera/vp_camera_access.h"
#include "game/rooms/interior/vp_static_interior.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/input/flat_screen/vp_2d_input.h"
#include "game/shell/input/vp_input.h"

namespace vp {
namespace {

constexpr float kMaxLineHeight = 1000.0f;
constexpr float kArrowReach = 0.1f;
/// Degrees a physics step; while the mech turns faster, the subtitles do not lag.
constexpr float kSnapTurnSpeed = 0.25f;
/// After whatever moves the camera.
constexpr int kFollowerOrder = 20000;

// The seat's own subtitle root comes first, then the mech's motion root in the data body, and the
// world's up otherwise. A headset without such a root falls through to the later cases.
Vec3 GetPlayerUp() {
  const Ref<VPPlayerGlobals> globals = VPGlobals::GetPlayerGlobals();
  if (globals && globals->IsInHeadset()) {
    if (const Ref<Transform> seat = globals->pilotableHeadset->SubtitlesRoot())
      return seat->GetUp();
  }
  const Ref<VPMech> mech = VPGlobals::GetMech();
  const bool isDataBody = mech && VPGlobals::GetBodyMode() == BodyMode::Data;
  return isDataBody ? mech->motionRoot->GetUp() : Vec3::Up();
}

}  // namespace

VP_DESCRIBE(SubtitleDisplayObject, Component) { VP_FIELDS(_text, _rect); }

void SubtitleDisplayObject::Populate(std::string_view text, Color color, float life) {
  _text->SetText(text);
  _text->SetColor(color);
  // Measured once, with the text wrapped at the rect's width, so `GetHeight` stays the same until
  // the next `Populate`.
  _height = std::min(_text->GetPreferredSize(text, GetMaxWidth()).y, kMaxLineHeight);
  _life = life;
}

bool SubtitleDisplayObject::TickLife() {
  _life -= Time::Delta();
  // Stays true on later ticks too, until `Populate` gives a new life.
  return _life <= 0.0f;
}

float SubtitleDisplayObject::GetMaxWidth() const { return _rect->size.x; }

const std::string& SubtitleDisplayObject::GetText() const { return _text->GetText(); }

VP_DESCRIBE(SubtitleDirectionalArrow, Component) {
  VP_FIELDS(_subtitleControllerRoot, _arrowIconRoot, _arrowIcon, _rectAdjustSpeed, _cornerRadius,
            _showThreshold);
}

void SubtitleDirectionalArrow::Populate(Ref<Transform> follow, Color color, Vec3 blockCentre,
                                        Vec2 blockSize) {
  // Set outright and not eased, so an arrow that is used again does not slide over from its former
  // block.
  _currentArrowRect = blockSize * 0.5f;
  _currentArrowCenter = blockCentre;
  _follow = follow;
  _arrowIcon->SetColor(color);
}

void SubtitleDirectionalArrow::Tick(Vec3 blockCentre, Vec2 blockSize) {
  if (!_follow) return;
  // The share of the remaining way covered this frame: at speed 3 and 60 frames a second, 0.05.
  const float catchUp = Time::Delta() * _rectAdjustSpeed;
  _currentArrowCenter = Lerp(_currentArrowCenter, blockCentre, catchUp);
  _currentArrowRect = Lerp(_currentArrowRect, blockSize * 0.5f, catchUp);

  Vec3 speaker = _follow->GetPosition();
  // While the active space has a transform, the speaker's position is taken as local to that space
  // and brought out of it before it is compared with the view.
  if (const auto space = VPStaticInterior::GetSpaceTransform(VPStaticInterior::GetActiveSpace())) {
    speaker = space->TransformPoint(speaker);
  }
  const Vec3 toSpeaker = (speaker - _subtitleControllerRoot->GetPosition()).Normalized();
  // At a threshold of 0.3 a speaker counts as in view up to about 72 degrees from the forward.
  const bool isInView = Dot(toSpeaker, _subtitleControllerRoot->GetForward()) > _showThreshold;
  _arrowIcon->GetSceneObject()->SetActive(!isInView);
  // The easing has already run by now, so the rectangle keeps up with the block even while the
  // icon is hidden.
  if (isInView) return;

  // Flattened onto the plane of the text, so that the icon turns only within it.
  const Vec3 localSpeaker = GetTransform()->InverseTransformPoint(speaker).WithZ(0.0f);
  _arrowIconRoot->SetLocalPose(_currentArrowCenter + Vec3(GetPointOnEdge(localSpeaker)),
                               Quat::FromTo(Vec3::Right(), localSpeaker));
}

// Takes a short step toward the speaker, clamps it to the block, and pushes a point still inside
// out to the side it is relatively nearest. With half extents (0.2, 0.3) and a direction of (0.8,
// 0.6), the step is (0.08, 0.06); 0.4 of the width beats 0.2 of the height, so x becomes 0.2 and
// the point (0.2, 0.06).
Vec2 SubtitleDirectionalArrow::GetPointOnEdge(Vec3 localSpeaker) const {
  const Vec2 half = _currentArrowRect;
  const Vec3 reach = (localSpeaker + _currentArrowCenter).Normalized() * kArrowReach;
  Vec2 point(Math::Clamp(reach.x, -half.x, half.x), Math::Clamp(reach.y, -half.y, half.y));
  if (std::abs(point.x) < half.x && std::abs(point.y) < half.y) {
    if (std::abs(point.x) / half.x > std::abs(point.y) / half.y) {
      point.x = point.x > 0.0f ? half.x : -half.x;
    } else {
      point.y = point.y > 0.0f ? half.y : -half.y;
    }
  }
  // Caps the distance from the centre, which cuts off the far corners of a large block.
  return ClampLength(point, _cornerRadius);
}

VP_DESCRIBE(SubtitleCameraFollower, Component) {
  VP_FIELDS(_subtitleRoot, _catchUpSpeed);
  VP_ORDER(kFollowerOrder);
}

void SubtitleCameraFollower::WhenEnabled() {
  VPCameraAccess::OnMainCameraChanged.Add(*this, &SubtitleCameraFollower::OnMainCameraChanged);
  // The event tells only of later changes, so the present camera is fetched here.
  OnMainCameraChanged();
}

void SubtitleCameraFollower::WhenDisabled() {
  VPCameraAccess::OnMainCameraChanged.Remove(*this, &SubtitleCameraFollower::OnMainCameraChanged);
}

void SubtitleCameraFollower::OnMainCameraChanged() {
  _cameraTransform = VPCameraAccess::Get().GetMainCameraTransform();
}

void SubtitleCameraFollower::AfterFrame() {
  if (!_cameraTransform) return;
  _subtitleRoot->SetPosition(_cameraTransform->GetPosition());
  _subtitleRoot->SetLocalScale(_cameraTransform->GetLossyScale());

  // At a desk the screen is the display: the lines lie level on it, whatever the mech the small
  // body stands in leans by, and stay where they are on it as the view turns, rolls or sways, for
  // lines that lag behind the view tilt across it and run off its edge. In a headset they stand
  // upright to the body and follow the head with a soft lag.
  const bool isAtADesk = VPInput::instance.As<IVP2DInput>() != nullptr;
  const Vec3 up = isAtADesk ? _cameraTransform->GetUp() : GetPlayerUp();
  const Quat goal = Quat::LookRotation(_cameraTransform->GetForward(), up);
  if (isAtADesk) {
    _subtitleRoot->SetRotation(goal);
    return;
  }
  const Ref<VPMech> mech = VPGlobals::GetMech();
  if (mech && mech->locomotion && mech->locomotion->TurnSpeedAppliedThisFrame > kSnapTurnSpeed) {
    // The lerp below then starts at the goal and leaves the rotation there.
    _subtitleRoot->SetRotation(goal);
  }
  _subtitleRoot->SetRotation(
      Lerp(_subtitleRoot->GetRotation(), goal, _catchUpSpeed * Time::Delta()));
}

}  // namespace vp
