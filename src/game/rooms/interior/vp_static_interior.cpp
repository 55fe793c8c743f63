/*
 * Lets the contents of an interior stay at fixed coordinates while shaders, lights and camera
 * treat them as carried by a moving root. Tables indexed by space hold the instance, transform and
 * matrix of each space, and the static calls work through them. Waking registers an instance and
 * tags its renderers with the index of its space; after each frame the current matrix goes to the
 * shaders. SetPlayerSpace takes the player's renderers and the camera along into another space,
 * and SwapTransformSpace does the same for other objects. A space nested in another is represented
 * by a surrogate transform under its parent's.
 */
#include "game/rooms/interior/vp_static_interior.h"

#include <array>

#include "engine/render/light.h"
#include "engine/render/lod_group.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/shader_values.h"
#include "engine/scene/prelude.h"
#include "game/core/collections/collection_helpers.h"
#include "game/core/game_layers.h"
#include "game/core/math/math_helpers.h"
#include "game/core/scene/hierarchy_helpers.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/player/vp_player.h"
#include "game/mech/transition/base_mind_body_transitioner.h"
#include "game/render/camera/vp_camera_access.h"
#include "game/render/environment/environment_properties.h"
#include "game/render/materials/vp_material_manager.h"
#include "game/rooms/interior/vp_static_interior_synced.h"
#include "game/rooms/manager/vp_room_manager.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/shell/time/vp_time_info.h"

namespace vp {
namespace {

constexpr int kOrder = 200;  // after all that may move the motion root
constexpr float kGiantLodSize = 1e8f;
constexpr std::string_view kPostProcessName = "EnvPostProcess";
constexpr size_t kSpaceCount = std::size(VPStaticInterior::AllSpaces);

const PropertyId kSpaceIndex("_SpaceIndex");
const PropertyId kSpaceTransforms("_SpaceTransforms");
const PropertyId kWorldToInterior("_WorldToInteriorMatrix");
const PropertyId kCamPos("_IntSpaceCamPos");
const PropertyId kCamRight("_IntSpaceCamRight");
const PropertyId kCamUp("_IntSpaceCamUp");
const PropertyId kCamForward("_IntSpaceCamForward");

// Holds the MotionRoot of a space, or its surrogate while the space is nested. An entry is not
// cleared when its interior is destroyed, so read it through GetSpaceTransform, which checks the
// instance first.
std::array<Ref<Transform>, kSpaceCount> spacesToTransform;
std::array<Ref<VPStaticInterior>, kSpaceCount> spacesToInstances;
std::array<Mat4, kSpaceCount> spaceTransforms;
// No value means not collected yet, which differs from a player without renderers.
std::optional<std::vector<Ref<Renderer>>> playerRenderers;
Ref<VPPlayer> playerRenderersOwner;  // the flat-screen rig takes over after the interior has woken
// A renderer without an entry counts as being in the World space.
std::unordered_map<Ref<Renderer>, VPSpaces> renderersToSpace;

bool CanJoinSpace(Ref<Renderer> r) { return r.As<MeshRenderer>() || r.As<SkinnedMeshRenderer>(); }

std::vector<Ref<Renderer>> FindRenderers(const SceneObject& root) {
  return root.FindAllInChildren<Renderer>(Search::IncludeInactive);
}

/// What a synced object carries moves through the world by itself.
template <class T>
void Collect(const SceneObject& root, std::vector<Ref<T>>& list) {
  for (Ref<T> found : root.FindAllInChildren<T>(Search::IncludeInactive)) {
    if (found->template FindInParents<VPStaticInteriorSynced>(Search::IncludeInactive)) continue;
    ExtensionMethods::SafeAdd(list, found);
  }
}

void CollectPlayerRenderers() {
  const Ref<VPPlayerGlobals> globals = VPGlobals::GetPlayerGlobals();
  if (!globals || !globals->player) return;
  // Searches again only when the player object has changed, since this also runs at each change of
  // the player's space.
  if (playerRenderers && playerRenderersOwner == globals->player) return;
  playerRenderersOwner = globals->player;
  playerRenderers = globals->player->container->FindAllInChildren<Renderer>();
}

}  // namespace

VP_DESCRIBE(VPStaticInterior, Component) {
  VP_FIELDS(spaceLights, spaceRenderers, spaceLODGroups, contentRoots, Space, InDebugMode,
            MotionRoot);
  VP_OPERATIONS(SetParentSpace);
  VP_READOUT("activeSpace", self.GetActiveSpace());
  VP_ORDER(kOrder);
}

Ref<VPStaticInterior> VPStaticInterior::GetSpaceInstance(VPSpaces space) {
  return spacesToInstances.at(ToInt(space));
}

Ref<Transform> VPStaticInterior::GetSpaceTransform(VPSpaces space) {
  return GetSpaceInstance(space) ? spacesToTransform.at(ToInt(space)) : nullptr;
}

float VPStaticInterior::GetSpaceScale(VPSpaces space) {
  const Ref<VPStaticInterior> instance = GetSpaceInstance(space);
  return instance && !instance->InDebugMode ? instance->dynamicScale : 1.0f;
}

// Goes by the object's layer alone, so the answer is either MechInterior or World, whatever other
// spaces exist.
VPSpaces VPStaticInterior::GetSpaceFromTransform(Ref<Transform> t) {
  const bool isInterior = t && interiorLayers.Contains(t->GetSceneObject()->GetLayer());
  return isInterior ? VPSpaces::MechInterior : VPSpaces::World;
}

void VPStaticInterior::WhenWoken() {
  // An enclosing interior may have initialized this one already. A second run would multiply the
  // light ranges by the scale again.
  if (!Initialized) Initialize();
}

void VPStaticInterior::Initialize(Ref<VPStaticInterior> staticParent) {
  StaticRoot = GetTransform();
  // Both entries must stand before the nested interiors are set up, because their SetParentSpace
  // looks up this space's transform and fails without it.
  spacesToTransform.at(ToInt(Space)) = MotionRoot;
  spacesToInstances.at(ToInt(Space)) = this;
  for (Ref<VPStaticInterior> nested : FindAllInChildren<VPStaticInterior>()) {
    if (nested == this) continue;
    if (!nested->Initialized) nested->Initialize(this);
    // Also reaches a nested interior that woke first and so was initialized without a parent.
    nested->SetParentSpace(Space);
  }
  // Takes x for all three axes, so the root is expected to be scaled uniformly. The value is read
  // once here and does not follow later changes of the scale.
  dynamicScale = MotionRoot->GetLocalScale().x;
  CollectPlayerRenderers();
  for (Ref<SceneObject> root : contentRoots) {
    Collect(*root, spaceLights);
    Collect(*root, spaceRenderers);
    Collect(*root, spaceLODGroups);
  }
  AddRenderers(spaceRenderers);
  if (staticParent) SetParentSpace(staticParent->Space);
  VPCameraAccess::OnMainCameraChanged.AddUnique(*this, &VPStaticInterior::OnMainCamChanged);
  SetUpLights();
  for (Ref<LodGroup> group : spaceLODGroups) group->size = kGiantLodSize;
  Initialized = true;
}

// Ranges and near planes are plain lengths, so they are multiplied by hand: a range of 10 at a
// scale of 20 becomes 200.
void VPStaticInterior::SetUpLights() {
  for (Ref<Light> light : spaceLights) {
    light->range *= dynamicScale;
    light->shadowNearPlane *= dynamicScale;
    if (light->GetSceneObject()->GetLayer() != GameLayers::kInteriorFixed) continue;
    // The first step expresses the light's pose relative to the static root, and the second keeps
    // those numbers under the moving root. A light 2 units from the one thus ends 2 local units
    // from the other. Swapping the steps or their modes would leave it behind.
    light->GetTransform()->SetParent(StaticRoot, Keep::WorldPose);
    light->GetTransform()->SetParent(MotionRoot, Keep::LocalPose);
  }
}

void VPStaticInterior::WhenEnabled() {
  MotionRoot->GetSceneObject()->SetActive(true);
  // Disabling cleared the camera offset but left activeSpace alone, so a player who is still in
  // this space gets the offset back.
  if (activeSpace == Space) {
    VPCameraAccess::Get().SetOffsetFromPlayerRoot(GetSpaceTransform(Space), false);
  }
}

void VPStaticInterior::WhenStarted() {
  if (const Ref<VPRoomManager> manager = VPRoomManager::GetInstance()) {
    const auto scaleFog = [this](EnvironmentProperties& inside, EnvironmentProperties&) {
      EnvPostProcess(inside);
    };
    manager->AddPostProcessToStack(*this, std::string(kPostProcessName), scaleFog, 0);
  }
}

void VPStaticInterior::AfterFrame() {
  // First, so that the camera of a nested space does not trail its geometry by a frame.
  if (parentSpace != VPSpaces::World) PlaceSurrogate();
  VPCameraAccess::Get().RefreshCameraOffset();
  // Read after PlaceSurrogate, since for a nested space this transform is the surrogate.
  SetRenderingOffset(GetSpaceTransform(Space)->GetLocalToWorld());
}

void VPStaticInterior::WhenDisabled() {
  // Without this, the shaders' table would keep the last matrix of an interior that has stopped
  // updating.
  SetRenderingOffset(Mat4::Identity());
  ShaderGlobals::Get().SetFloat("_DebugStaticInterior", 0.0f);
  if (MotionRoot) MotionRoot->GetSceneObject()->SetActive(false);
  if (activeSpace == Space) VPCameraAccess::Get().SetOffsetFromPlayerRoot(nullptr, false);
}

void VPStaticInterior::WhenDestroyed() {
  VPCameraAccess::OnMainCameraChanged.RemoveAll(*this);
  if (const Ref<VPRoomManager> manager = VPRoomManager::GetInstance()) {
    manager->RemovePostProcessFromStack(*this, kPostProcessName);
  }
  if (matGroup && matGroup->IsValid()) matGroup->ReturnToPool();
  matGroup = nullptr;
  // The table is shared by all spaces, so the entries of this instance must be taken out one by
  // one.
  for (Ref<Renderer> r : addedRenderers) renderersToSpace.erase(r);
  if (activeSpace == Space) activeSpace = VPSpaces::World;
  activeSpaceInst = nullptr;
  // Makes the next interior search for the player's renderers again, even if the player is the
  // same.
  playerRenderers.reset();
  Initialized = false;
}

// Nests this space in another, or frees it again when given World. While nested, lookups of this
// space return the surrogate, whose world matrix already includes the parent's motion.
void VPStaticInterior::SetParentSpace(VPSpaces space) {
  if (space == VPSpaces::World) {
    parentSpace = space;
    if (parentedSurrogateT) parentedSurrogateT->GetSceneObject()->SetActive(false);
    spacesToTransform.at(ToInt(Space)) = MotionRoot;
    return;
  }
  const Ref<Transform> parent = GetSpaceTransform(space);
  // Checked before any state changes, so a refused call leaves the former nesting in place. The
  // parent needs a live instance, and a space cannot be its own parent.
  if (!parent || space == Space) Fail("{} cannot be nested in the space {}", GetLabel(), space);
  parentSpace = space;
  // The surrogate is created once and afterwards switched off and on, so repeated nesting does not
  // pile up objects.
  if (!parentedSurrogateT) {
    parentedSurrogateT =
        ZoExtensions::EmptyChild(*parent, GetName() + "PARENTED SURROGATE")->GetTransform();
  }
  parentedSurrogateT->GetSceneObject()->SetActive(true);
  parentedSurrogateT->SetParent(parent, Keep::LocalPose);
  spacesToTransform.at(ToInt(Space)) = parentedSurrogateT;
}

void VPStaticInterior::PlaceSurrogate() {
  const Ref<Transform> parent = GetSpaceTransform(parentSpace);
  // The parent's own entry switches between MotionRoot and surrogate as it is nested or freed, so
  // the link is compared anew here.
  if (parentedSurrogateT->GetParent() != parent) parentedSurrogateT->SetParent(parent);
  // The MotionRoot's world pose is in the parent's fixed coordinates, hence it becomes the local
  // pose. With an unrotated, unscaled parent at x = 100 and the MotionRoot at x = 3, the surrogate
  // stands at x = 103.
  parentedSurrogateT->SetLocalPose(MotionRoot->GetPosition(), MotionRoot->GetRotation());
  parentedSurrogateT->SetLocalScale(MotionRoot->GetLossyScale());
}

void VPStaticInterior::SetRenderingOffset(const Mat4& spaceToWorld) {
  // Stored even during a global pause, when the shaders keep their former values. The array is
  // sent whole, so the next interior that publishes also delivers this matrix.
  spaceTransforms.at(ToInt(Space)) = spaceToWorld;
  if (VPTimeInfo::IsGlobalPaused()) return;

  ShaderGlobals& globals = ShaderGlobals::Get();
  // Without a head transform the shaders keep the camera vectors sent before.
  if (const Ref<Transform> head = VPCameraAccess::Get().GetDataBodyHeadTransform()) {
    globals.SetVector(kCamPos, head->GetPosition());
    globals.SetVector(kCamRight, head->GetRight());
    globals.SetVector(kCamUp, head->GetUp());
    globals.SetVector(kCamForward, head->GetForward());
  }
  globals.SetMatrixArray(kSpaceTransforms, spaceTransforms);
  globals.SetMatrix(kWorldToInterior, spaceToWorld.Inverse());
}

void VPStaticInterior::SetPlayerSpace(VPSpaces space, bool keepCameraOffsets) {
  const Ref<VPStaticInterior> entered = GetSpaceInstance(space);
  activeSpace = space;
  const Ref<VPStaticInterior> left = std::exchange(activeSpaceInst, entered);
  // Compares instances and not spaces: going between two spaces that have none changes activeSpace
  // but leaves renderers and camera as they are.
  if (left.Get() == entered.Get()) return;

  // The player may have appeared or been replaced since the interior woke, so the list is brought
  // up to date before use.
  CollectPlayerRenderers();
  if (playerRenderers) {
    if (left) left->RemoveRenderers(*playerRenderers);
    if (entered) entered->AddRenderers(*playerRenderers);
  }
  VPCameraAccess& camera = VPCameraAccess::Get();
  // The old offset is released first, with the caller's choice about keeping it; a target without
  // a transform then simply leaves the camera without one.
  if (camera.OffsetFromPlayerRoot) camera.SetOffsetFromPlayerRoot(nullptr, keepCameraOffsets);
  if (const Ref<Transform> offset = GetSpaceTransform(space)) {
    camera.SetOffsetFromPlayerRoot(offset, false);
  }
}

void VPStaticInterior::OnMainCamChanged(VPCameraAccess& camAccess) {
  const bool carriesPlayer = GetSceneObject()->IsActiveInHierarchy() && activeSpace == Space;
  camAccess.SetOffsetFromPlayerRoot(carriesPlayer ? GetSpaceTransform(Space) : nullptr, false);
}

void VPStaticInterior::EnvPostProcess(EnvironmentProperties& insideProps) const {
  const Ref<VPMech> mech = VPGlobals::GetMech();
  const float possession =
      mech && mech->transitioner ? mech->transitioner->GetBodyModeLerp() : 0.0f;
  // Blends from the interior's scale to 1 as possession rises: a scale of 20 at a possession of
  // 0.25 gives 15.25. Without a mech or transitioner possession is 0, so the full scale applies.
  insideProps.AdjustFogDistance(InDebugMode ? 1.0f : Math::Lerp(dynamicScale, 1.0f, possession));
}

// Returns false for a renderer of an unsupported type or when no material group can be had; in
// both cases nothing has been recorded yet.
bool VPStaticInterior::AddRenderer(Ref<Renderer> r, bool setBounds) {
  if (!CanJoinSpace(r)) return false;
  if (!matGroup || !matGroup->IsValid()) {
    matGroup = VPMaterialManager::GetNewMaterialGroup("StaticInt", false);
    if (!matGroup) return false;
    // The index travels with the group, so one setting tells the shaders the space of its
    // renderers.
    matGroup->SetInt(kSpaceIndex, ToInt(Space));
  }
  // A renderer belongs to one space at a time. The former one gives it up before the new entry is
  // written, because its removal erases the entry in the shared table.
  const Ref<VPStaticInterior> former = GetSpaceInstance(GetRendererSpace(r));
  if (former && former != this) former->RemoveRenderer(r, false);

  ForgetDestroyedRenderers();
  renderersToSpace[r] = Space;
  addedRenderers.insert(r);
  matGroup->AddRenderer(r);
  if (setBounds) SetRendererBounds(r, !InDebugMode);
  return true;
}

bool VPStaticInterior::RemoveRenderer(Ref<Renderer> r, bool resetBounds) {
  // The erase doubles as the membership test, so a renderer held by another space keeps its entry,
  // materials and bounds.
  if (addedRenderers.erase(r) == 0) return false;
  renderersToSpace.erase(r);
  if (matGroup && matGroup->IsValid()) matGroup->RemoveRenderer(r);
  if (resetBounds) SetRendererBounds(r, false);
  return true;
}

/// Sweeps only when the table has doubled, so that adding stays cheap.
void VPStaticInterior::ForgetDestroyedRenderers() {
  // Starts at 0, so the first call that finds entries sweeps. With 100 survivors, the next sweep
  // waits until the table holds more than 200.
  static size_t sizeAfterSweep = 0;
  if (renderersToSpace.size() <= 2 * sizeAfterSweep) return;
  std::erase_if(renderersToSpace, [](const auto& entry) { return !entry.first; });
  for (Ref<VPStaticInterior> instance : spacesToInstances) {
    if (instance) std::erase_if(instance->addedRenderers, [](Ref<Renderer> r) { return !r; });
  }
  ForgetDestroyedBounds();
  sizeAfterSweep = renderersToSpace.size();
}

void VPStaticInterior::AddRenderers(const Transform& root, bool setBounds) {
  AddRenderers(*root.GetSceneObject(), setBounds);
}

void VPStaticInterior::AddRenderers(const SceneObject& root, bool setBounds) {
  AddRenderers(FindRenderers(root), setBounds);
}

void VPStaticInterior::AddRenderers(std::span<const Ref<Renderer>> renderers, bool setBounds) {
  for (Ref<Renderer> r : renderers) AddRenderer(r, setBounds);
}

void VPStaticInterior::RemoveRenderers(const Transform& root, bool resetBounds) {
  RemoveRenderers(*root.GetSceneObject(), resetBounds);
}

void VPStaticInterior::RemoveRenderers(const SceneObject& root, bool resetBounds) {
  RemoveRenderers(FindRenderers(root), resetBounds);
}

void VPStaticInterior::RemoveRenderers(std::span<const Ref<Renderer>> renderers, bool resetBounds) {
  for (Ref<Renderer> r : renderers) RemoveRenderer(r, resetBounds);
}

VPSpaces VPStaticInterior::GetRendererSpace(Ref<Renderer> r) {
  const auto found = renderersToSpace.find(r);
  return found != renderersToSpace.end() ? found->second : VPSpaces::World;
}

void VPStaticInterior::SetRendererSpace(Ref<Renderer> r, VPSpaces space) {
  const VPSpaces current = GetRendererSpace(r);
  if (current == space) return;
  const Ref<VPStaticInterior> from = GetSpaceInstance(current);
  const Ref<VPStaticInterior> to = GetSpaceInstance(space);
  // Bounds are reset only if no instance takes over, as AddRenderer sets them anew. A renderer
  // left without an entry is in World from then on.
  if (current != VPSpaces::World && from) from->RemoveRenderer(r, !to);
  if (to) to->AddRenderer(r);
}

// Goes from the old space's coordinates to world coordinates and from there to the new space's; a
// space without a transform skips its step. From an unrotated space at x = 100 with scale 20 into
// World, a point at x = 2 lands at x = 140 and a scale of 1 becomes 20.
void VPStaticInterior::SwapTransformSpace(Transform& t, Ref<Transform> newParentT,
                                          VPSpaces fromSpace, VPSpaces toSpace, bool swapRenderers,
                                          std::span<const Ref<Renderer>> rendererCache) {
  if (fromSpace == toSpace) return;
  Vec3 position = t.GetPosition();
  Quat rotation = t.GetRotation();
  Vec3 scale = t.GetLossyScale();
  if (const Ref<Transform> from = GetSpaceTransform(fromSpace)) {
    position = from->TransformPoint(position);
    rotation = from->GetRotation() * rotation;
    scale = Scale(scale, from->GetLossyScale());
  }
  if (const Ref<Transform> to = GetSpaceTransform(toSpace)) {
    position = to->InverseTransformPoint(position);
    rotation = to->GetRotation().Inverse() * rotation;
    scale = MathHelpers::PairwiseDivide(scale, to->GetLossyScale());
  }
  // SetLocalScale below runs before the change of parent, so the scale is divided by that of the
  // present parent and not of the new one.
  if (t.GetParent()) scale = MathHelpers::PairwiseDivide(scale, t.GetParent()->GetLossyScale());
  t.SetPose(position, rotation);
  t.SetLocalScale(scale);
  t.SetParent(newParentT);
  if (!swapRenderers) return;

  // Owns the search result that rendererCache then points into, so it must live until the calls at
  // the end. An empty cache from the caller means that the renderers have to be searched for.
  std::vector<Ref<Renderer>> found;
  if (rendererCache.empty()) rendererCache = found = FindRenderers(*t.GetSceneObject());
  const Ref<VPStaticInterior> from = GetSpaceInstance(fromSpace);
  const Ref<VPStaticInterior> to = GetSpaceInstance(toSpace);
  if (from) from->RemoveRenderers(rendererCache, !to);
  if (to) to->AddRenderers(rendererCache);
}

// Walks up until it meets a tag, a cached answer or the top. Whatever it finds holds for the
// transforms passed on the way too, as they lie below and had no tag themselves, except for a
// tagged one that ended the walk.
bool VPStaticInterior::IsEditorOnly(const Component& component) {
  std::vector<Ref<Transform>> passed;
  bool isEditorOnly = false;
  for (Ref<Transform> t = component.GetTransform(); t && !isEditorOnly; t = t->GetParent()) {
    // A cached answer is trusted as it stands, so a later change of tag or parent goes unnoticed
    // while the entry exists.
    if (const auto known = editorOnlyCache.find(t); known != editorOnlyCache.end()) {
      isEditorOnly = known->second;
      break;
    }
    passed.push_back(t);
    isEditorOnly = t->GetSceneObject()->HasTag("EditorOnly");
  }
  for (Ref<Transform> t : passed) editorOnlyCache[t] = isEditorOnly;
  return isEditorOnly;
}

}  // namespace vp
