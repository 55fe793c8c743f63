/*
 * Stores each object's pose relative to its parent and works out the world pose on demand. Local
 * setters write the fields and call `MarkMoved`, which makes the whole branch stale; world getters
 * call `Refresh` when they meet a stale cache, and that pulls in the parents first. World setters
 * convert into the parent's space and end in the local ones. `MarkMoved` also puts the transform
 * on the list of each `TransformWatch` that watches it, which `TakeMoved` later empties.
 */
#include "engine/scene/transform.h"

#include <algorithm>
#include <bit>

#include "engine/content/describe.h"
#include "engine/scene/kernel.h"

namespace vp {

VP_DESCRIBE(Transform, Component) {
  VP_FIELDS(localPosition, localRotation, localScale);
  VP_OPERATIONS(SetPosition, SetLocalPosition, SetLocalEuler, SetLocalScale);
  VP_OPERATION_AS("SetParent", [](Transform& self, Ref<Transform> to) { self.SetParent(to); });
  VP_READOUT("position", self.GetPosition());
  VP_READOUT("euler", self.GetEuler());
  VP_READOUT("forward", self.GetForward());
}

namespace {

// Each watch owns one bit of the 8-bit `watchedBy` and `reportedTo`, so a higher limit needs wider
// fields and a wider `bit`.
constexpr int kMaxWatches = 8;
constinit TransformWatch* watches[kMaxWatches] = {};
constinit int watchCount = 0;

float Reciprocal(float scale) {
  const float reciprocal = 1.0f / scale;
  // Catches zero, and also values so small that their reciprocal overflows a float, such as 1e-39.
  return std::isfinite(reciprocal) ? reciprocal : 0.0f;
}

Vec3 Reciprocal(Vec3 scale) {
  return {Reciprocal(scale.x), Reciprocal(scale.y), Reciprocal(scale.z)};
}

}  // namespace

void Transform::SetLocalPosition(Vec3 position) {
  if (!Accepts(position.IsFinite())) return;
  localPosition = position;
  MarkMoved();
}

void Transform::SetLocalRotation(Quat rotation) { SetLocalPose(localPosition, rotation); }

void Transform::SetLocalScale(Vec3 scale) {
  if (!Accepts(scale.IsFinite())) return;
  localScale = scale;
  MarkMoved();
}

void Transform::SetLocalPose(Vec3 position, Quat rotation) {
  // Both parts are checked before either is written, so a refused pose changes nothing.
  if (!Accepts(position.IsFinite() && rotation.IsFinite())) return;
  localPosition = position;
  localRotation = rotation.Normalized();
  MarkMoved();
}

Vec3 Transform::GetPosition() const {
  // Needs only the parent's matrix, so this transform's own cache may stay stale.
  return parent ? parent->TransformPoint(localPosition) : localPosition;
}

Quat Transform::GetRotation() const {
  if (isStale) Refresh();
  return worldRotation;
}

Vec3 Transform::GetLossyScale() const {
  if (!parent) return localScale;
  // Must come before `worldRotation` is read, as it refreshes that too. Each matrix column is then
  // measured along the matching rotated axis: under a parent scaled (2, 1, 1), a child of scale
  // one turned 90 degrees about z gets (1, 2, 1).
  const Mat4& world = GetLocalToWorld();
  const Mat4 axes = Mat4::Rotation(worldRotation);
  const auto along = [&](int i) { return Dot(axes.columns[i].XYZ(), world.columns[i].XYZ()); };
  return {along(0), along(1), along(2)};
}

void Transform::SetPosition(Vec3 position) {
  SetLocalPosition(parent ? parent->InverseTransformPoint(position) : position);
}

void Transform::SetRotation(Quat rotation) {
  // The world rotation is the parent's times the local one, so the parent's inverse goes on the
  // left.
  SetLocalRotation(parent ? parent->GetRotation().Inverse() * rotation.Normalized() : rotation);
}

void Transform::SetPose(Vec3 position, Quat rotation) {
  if (!parent) return SetLocalPose(position, rotation);
  SetLocalPose(parent->InverseTransformPoint(position),
               parent->GetRotation().Inverse() * rotation.Normalized());
}

void Transform::SetForward(Vec3 direction) { SetRotation(Quat::LookRotation(direction)); }
void Transform::SetRight(Vec3 direction) { SetRotation(Quat::FromTo(Vec3::Right(), direction)); }
void Transform::SetUp(Vec3 direction) { SetRotation(Quat::FromTo(Vec3::Up(), direction)); }

void Transform::LookAt(Vec3 point, Vec3 up) {
  const Vec3 direction = point - GetPosition();
  // A point at the transform's own position gives no direction, and the rotation stays as it is.
  if (direction != Vec3::Zero()) SetRotation(Quat::LookRotation(direction, up));
}

void Transform::RotateAround(Vec3 point, Vec3 axis, float degrees) {
  const Quat turn = Quat::AngleAxis(degrees, axis);
  SetPose(point + turn * (GetPosition() - point), turn * GetRotation());
}

const Mat4& Transform::GetLocalToWorld() const {
  if (isStale) Refresh();
  return localToWorld;
}

Mat4 Transform::GetWorldToLocal() const {
  // Undoes translation, rotation and scale in the reverse of the order in which `Mat4::TRS`
  // applies them. The result is not cached: each call walks up to the root.
  const Mat4 inverse = Mat4::Scaling(Reciprocal(localScale)) *
                       Mat4::Rotation(localRotation.Inverse()) * Mat4::Translation(-localPosition);
  return parent ? inverse * parent->GetWorldToLocal() : inverse;
}

Vec3 Transform::InverseTransformPoint(Vec3 point) const {
  // The parents are undone first, from the root down. With a parent at x = 10 and this at local x
  // = 2 with scale 2, world x = 16 becomes 6, then (6 - 2) / 2 = 2.
  if (parent) point = parent->InverseTransformPoint(point);
  return Scale(localRotation.Inverse() * (point - localPosition), Reciprocal(localScale));
}

Vec3 Transform::InverseTransformVector(Vec3 vector) const {
  if (parent) vector = parent->InverseTransformVector(vector);
  return Scale(localRotation.Inverse() * vector, Reciprocal(localScale));
}

Vec3 Transform::InverseTransformDirection(Vec3 direction) const {
  return GetRotation().Inverse() * direction;
}

Ref<Transform> Transform::GetRoot() const {
  const Transform* root = this;
  while (root->parent) root = root->parent;
  return root;
}

void Transform::SetParent(Ref<Transform> newParent, Keep keep) {
  if (newParent == parent) return;
  SceneObject& object = *GetSceneObject();
  Kernel::Reparent(object, newParent.Get(), object.GetScene().Get(), keep);
}

bool Transform::IsChildOf(Ref<Transform> ancestor) const {
  for (const Transform* node = this; node; node = node->parent) {
    if (ancestor == node) return true;
  }
  return false;
}

Ref<Transform> Transform::GetChild(int index) const {
  if (index < 0 || index >= GetChildCount()) Fail("{} has no child {}", GetName(), index);
  return children[index];
}

std::vector<Ref<Transform>> Transform::GetChildren() const {
  return {children.begin(), children.end()};
}

Ref<Transform> Transform::FindChild(std::string_view path) const {
  const size_t slash = path.find('/');
  for (const Transform* child : children) {
    // Without a slash, `slash` is `npos` and the whole path is compared. When a matching child
    // lacks the rest of the path, the search goes on, so a second "Arm" may still supply
    // "Arm/Hand".
    if (child->GetName() != path.substr(0, slash)) continue;
    if (slash == path.npos) return child;
    if (const Ref<Transform> found = child->FindChild(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

int Transform::GetSiblingIndex() const {
  if (parent) return std::ranges::find(parent->children, this) - parent->children.begin();
  const Ref<Scene> scene = GetSceneObject()->GetScene();
  if (!scene) return 0;
  const std::vector<Ref<SceneObject>> tops = scene->GetTopObjects();
  return std::ranges::find(tops, GetSceneObject()) - tops.begin();
}

void Transform::SetSiblingIndex(int index) {
  if (!parent) return;
  std::vector<Transform*>& siblings = parent->children;
  std::erase(siblings, this);
  // The size is taken after the erase, so the index counts among the other siblings: of three
  // children, index 5 is clamped to 2, the last place.
  siblings.insert(siblings.begin() + std::clamp<int>(index, 0, siblings.size()), this);
}

void Transform::WhenFieldsChanged() {
  localRotation = localRotation.Normalized();
  MarkMoved();
}

bool Transform::Accepts(bool isFinite) const {
  if (!isFinite) [[unlikely]] {
    Log::Error("{}: refused a pose that is not finite", GetLabel());
  }
  return isFinite;
}

void Transform::MarkMoved() {
  isStale = true;
  hasChanged = true;
  ++version;
  // Visits just the watches that do not have this transform on their list yet, dropping the lowest
  // set bit each round. With `watchedBy` 0b101 and `reportedTo` 0b001, only watch 2 gets an entry.
  for (unsigned unaware = watchedBy & ~reportedTo; unaware != 0; unaware &= unaware - 1) {
    watches[std::countr_zero(unaware)]->moved.push_back(this);
  }
  reportedTo |= watchedBy;
  // Goes down even into children that are already stale, since their versions and change flags
  // must record this move too.
  for (Transform* child : children) child->MarkMoved();
}

void Transform::Refresh() const {
  localToWorld = Mat4::TRS(localPosition, localRotation, localScale);
  worldRotation = localRotation;
  if (parent) {
    // Refreshes the parent if needed, which is why its `worldRotation` can be read directly on the
    // next line.
    localToWorld = parent->GetLocalToWorld() * localToWorld;
    worldRotation = parent->worldRotation * localRotation;
  }
  isStale = false;
}

TransformWatch::TransformWatch() : bit(1 << watchCount) {
  if (watchCount == kMaxWatches) Fail("there are too many transform watches");
  // The index stored here matches the shift that set `bit`. The table keeps this address and never
  // lets it go, so a watch must stay in place for as long as transforms report to it.
  watches[watchCount++] = this;
}

void TransformWatch::TakeMoved(FunctionRef<void(Transform&)> visit) {
  // By index: a visit may move more transforms, and those wait for the next call.
  const size_t count = moved.size();
  for (size_t i = 0; i < count; ++i) {
    Transform* transform = moved[i].Get();
    if (!transform) continue;
    // Cleared before the visit, so that a move made during it puts the transform on the list
    // again.
    transform->reportedTo &= ~bit;
    // `Remove` leaves the entry on the list, so the bit is checked again here.
    if (transform->watchedBy & bit) visit(*transform);
  }
  moved.erase(moved.begin(), moved.begin() + count);
}

}  // namespace vp
