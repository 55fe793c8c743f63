#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/scene/component.h"
#include "game/render/materials/vp_shader_variant_requester.h"

namespace vp {

class MaterialGroup;
class Renderer;

/// Dissolves a set of object trees out of sight, root after root, and brings them back. While a
/// dissolve runs each root's renderers sit in a material group of their own whose dissolve amount
/// moves between 0 and 1; once out, the set is either deactivated or held in one group that every
/// controller of the same type shares.
class VPDissolveController final : public Component, public IVPShaderVariantRequesterFull {
 public:
  enum class DissolveTypes { Reset = 0 };

  /// Going out, root i starts `DelayPerRoot` after root i - 1. Nothing happens when the set is
  /// already out or already going out.
  void DissolveOut();
  /// Going in, the last root comes back first.
  void DissolveIn();

  bool IsDissolvedOut() const { return dissolvedOut; }
  bool IsDissolving() const { return dissolving; }
  bool IsDissolvingOut() const { return dissolvingOut; }
  /// The group that holds the fully dissolved renderers of that type; null before the first use.
  static std::shared_ptr<MaterialGroup> GetFullyDissolvedGroup(DissolveTypes type);

  // IVPShaderVariantRequesterFull
  bool IsGlobalEnable() const override { return false; }
  bool FeaturesAreConfigurable() const override { return true; }
  int GetNRendererGroups() const override { return 1; }
  /// Every renderer under the roots, inactive ones too, whatever the group.
  std::vector<Ref<Renderer>> GetRenderers(int group) override;
  std::vector<VPFeatureCombination> GetFeatureCombinations(int group) override;

 private:
  VP_DESCRIBED(VPDissolveController);

  void WhenStarted() override;
  void WhenDestroyed() override;

  void RefreshRoots();
  void SetFullyDissolved(bool fully);
  /// Enabling keeps groups that are already there, so a reversed dissolve goes on from them.
  void SetPerRootMatGroupsEnabled(bool enabled, float initializeValue = 0.0f);
  void ReturnPerRootGroups();
  Routine DissolveRoutine(bool dissolveOut);

  std::vector<Ref<SceneObject>> DissolveRoots;
  float DissolveDuration = 0.0f;  // seconds for one root
  float DelayPerRoot = 0.0f;      // seconds between the starts of neighbouring roots
  DissolveTypes DType = DissolveTypes::Reset;
  bool DisableRootsOnDissolved = false;
  bool StartDissolved = false;

  std::vector<Ref<Renderer>> allRenderers;                // in the order found, each once
  std::vector<std::vector<Ref<Renderer>>> rootRenderers;  // by root index
  RoutineHandle dissolveRoutine;
  bool dissolvedOut = false;
  bool dissolving = false;
  bool dissolvingOut = false;
  std::vector<std::shared_ptr<MaterialGroup>> perRootMatGroups;  // by root index

  /// Shared by every controller for the life of the program; made again once no longer valid.
  static inline std::map<DissolveTypes, std::shared_ptr<MaterialGroup>> fullyDissolvedGroups;
};

VP_ENUM(VPDissolveController::DissolveTypes, Reset);

}  // namespace vp
