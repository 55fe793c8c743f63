/*
 * Finds the transform that a story moment should act on at the time it asks. The sources are a
 * fixed reference, a part of the player, a character from the directory or the next entry of a
 * list. The player and character lookups fall back to the provider's own transform when they find
 * nothing, whereas a fixed reference or an empty list can give null.
 */
#include "game/story/moments/transform_provider.h"

#include "engine/math/random.h"
#include "engine/scene/prelude.h"
#include "game/mech/player/vp_player.h"
#include "game/npc/body/vp_npc.h"
#include "game/objects/hands/mind_hand_tool.h"
#include "game/render/camera/vp_camera_access.h"
#include "game/shell/globals/vp_directory.h"
#include "game/shell/globals/vp_player_globals.h"

namespace vp {

VP_DESCRIBE(TransformProvider, Component) {}

VP_DESCRIBE(InspectorReferenceTransformProvider, TransformProvider) { VP_FIELDS(_transform); }

VP_DESCRIBE(PlayerTransformProvider, TransformProvider) { VP_FIELDS(_playerTarget); }

Ref<Transform> PlayerTransformProvider::ProvideTransform() {
  Ref<Transform> part;
  switch (_playerTarget) {
    case PlayerTarget::LeftHand:
    case PlayerTarget::RightHand:
      // The returned flag is not needed: on failure `part` is null and the fallback at the end
      // takes over.
      GetHand(_playerTarget == PlayerTarget::LeftHand, part);
      break;
    case PlayerTarget::Head:
      part = VPCameraAccess::Get().GetMainCameraTransform();
      if (!part) Log::Info("Couldn't Find Camera");
      break;
    case PlayerTarget::Root:
      if (VPPlayerGlobals::I) part = VPPlayerGlobals::I->playerRoot;
      if (!part) Log::Info("Couldn't find player root");
      break;
  }
  return part ? part : GetTransform();
}

// The output is cleared first, so a result of false comes with null and not with an old hand.
bool PlayerTransformProvider::GetHand(bool leftHand, Ref<Transform>& handTransform) {
  handTransform = nullptr;
  const Ref<VPPlayer> player = VPPlayerGlobals::I ? VPPlayerGlobals::I->player : nullptr;
  if (!player) return false;
  handTransform = (leftHand ? player->leftMindHand : player->rightMindHand)->GetTransform();
  return true;
}

VP_DESCRIBE(NpcTransformProvider, TransformProvider) { VP_FIELDS(_identity); }

Ref<Transform> NpcTransformProvider::ProvideTransform() {
  Ref<VPNpc> npc;
  if (VPDirectory::GetReference(_identity, npc)) return npc->GetTransform();
  Log::Info("Couldn't find NPC with identity {}", _identity);
  return GetTransform();
}

VP_DESCRIBE(MultiTransformProvider, TransformProvider) {
  VP_FIELDS(_randomOrder, _useEachFirst, _transforms);
}

Ref<Transform> MultiTransformProvider::ProvideTransform() {
  // Begins a new round once the list is used up. Without `_useEachFirst` nothing is removed, so
  // the list is filled once and later changes to `_transforms` go unseen.
  if (_unusedTransforms.empty()) {
    _unusedTransforms = _transforms;
    _mostRecentIndex = -1;
  }
  const int count = static_cast<int>(_unusedTransforms.size());
  // Still empty after the refill, so there is nothing to give. This must come before the modulo,
  // which would divide by zero.
  if (count == 0) return nullptr;

  // With three entries in order and none removed, the index runs 0, 1, 2 and then 0 again.
  _mostRecentIndex = _randomOrder ? Random::Index(count) : (_mostRecentIndex + 1) % count;
  const Ref<Transform> chosen = _unusedTransforms[_mostRecentIndex];
  if (_useEachFirst) {
    _unusedTransforms.erase(_unusedTransforms.begin() + _mostRecentIndex);
    // The erase moved the next entry to the front, and -1 leads to index 0. From A, B and C the
    // ordered calls give A, B, C and, after the refill, A. In random order the last of one round
    // may also be the first of the next.
    _mostRecentIndex = -1;
  }
  return chosen;
}

}  // namespace vp
