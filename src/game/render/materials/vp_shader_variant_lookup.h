#pragma once

#include <map>
#include <unordered_map>
#include <unordered_set>

#include "engine/base/enum.h"
#include "engine/render/shader.h"

namespace vp {

class Material;
class Scene;

/// Ceilings on the detail of shaders.
enum class VPShaderLODs { Standard = 100, HD = 500 };
VP_ENUM(VPShaderLODs, Standard, HD);

/// The game runs as the first of these; content may carry collections for the others.
enum class VPTargetPlatform { StandaloneHeadset, Other1, Other2, Other3, Other4, Other5 };
VP_ENUM(VPTargetPlatform, StandaloneHeadset, Other1, Other2, Other3, Other4, Other5);

/// The prepared content that says which shader variants to compile behind the logos and before each
/// scene, and which render queue each keyword set of a shader gets.
class VPShaderVariantLookup final : public Asset {
 public:
  /// Where the tables start numbering keyword sets.
  static constexpr int OpaqueBaseOrder = 2001;
  static constexpr int TransparentBaseOrder = 3101;

  /// A collection of variants in a version for each platform and level of detail.
  struct CollectionContainer {
    struct Entry {
      std::vector<VPTargetPlatform> Platforms;
      VPShaderLODs LOD = VPShaderLODs::Standard;
      Ref<ShaderVariantSet> Collection;

      VP_DESCRIBED(Entry);
    };

    /// Where the active level has none, it warns once and answers an empty collection.
    Ref<ShaderVariantSet> GetActiveCollection();

    std::string name;
    std::vector<Entry> entries;
    std::map<VPShaderLODs, Ref<ShaderVariantSet>> collectionByLOD;

    VP_DESCRIBED(CollectionContainer);
  };

  struct SceneCollectionLookup {
    std::string name;
    std::vector<std::string> validCollectionNames;  ///< In order of preference.
    bool warmedShaders = false;

    VP_DESCRIBED(SceneCollectionLookup);
  };

  struct ShaderMatOrderLookup {
    struct MatOrderLookupEntry {
      std::vector<std::string> verboseMatKey;  ///< Keywords.
      int matKeyOrder = 0;

      VP_DESCRIBED(MatOrderLookupEntry);
    };

    /// A keyword set without an entry gets the asset's order for those that are not batched.
    int GetRenderQueue(uint64_t keywordHash, bool transparent);

    Ref<Shader> shader;
    std::vector<MatOrderLookupEntry> opaqueEntries;
    std::vector<MatOrderLookupEntry> transparentEntries;
    std::unordered_map<uint64_t, int> opaqueOrders;
    std::unordered_map<uint64_t, int> transparentOrders;

    VP_DESCRIBED(ShaderMatOrderLookup);
  };

  // Not to be resized once the lookup is initialised.
  int NoBatchOpaqueOrder = 0;
  int NoBatchTransparentOrder = 0;
  std::vector<SceneCollectionLookup> SceneCollectionLookups;
  std::vector<ShaderMatOrderLookup> ShaderMatOrderLookups;
  std::vector<CollectionContainer> CollectionContainers;
  std::vector<CollectionContainer> SharedCollectionContainers;
  std::vector<Ref<Material>> CustomRenderQueueMats;

  /// Loads the asset on first use.
  static Ref<VPShaderVariantLookup> GetInstance();

  static VPShaderLODs GetActiveShaderLOD() { return activeLOD; }
  /// Marks every scene as not yet warmed.
  static void SetActiveShaderLOD(VPShaderLODs lod);

  static void WarmShaders(std::string_view sceneName);
  static void WarmShaders(const Scene& scene);
  static void WarmSharedCollection(int index);
  static int GetNSharedCollections();

  /// -1, which stands for the shader's own queue, when the shader has no table. The first form goes
  /// by the keywords that are set on the material.
  static int GetMaterialOrder(Ref<Material> material, std::optional<bool> transparent = {});
  static int GetMaterialOrder(Ref<Shader> shader, uint64_t keywordHash, bool transparent);
  static bool HasCustomRenderOrder(Ref<Material> material);

  bool IsInitialized() const { return isInitialized; }
  void Initialize();
  /// Warms the scene's first candidate, unless one of its candidates is warm already.
  void WarmShadersForScene(std::string_view sceneName);
  void WarmShadersForSharedCollection(int index);
  int LookupMaterialOrder(Ref<Shader> shader, uint64_t keywordHash, bool transparent);
  int LookupMaterialOrder(Ref<Material> material, std::optional<bool> transparent = {});

  void WhenLoaded() override;

 private:
  VP_DESCRIBED(VPShaderVariantLookup);

  static inline VPShaderLODs activeLOD = VPShaderLODs::Standard;
  static inline Ref<VPShaderVariantLookup> instance;

  bool isInitialized = false;
  std::unordered_set<Ref<Material>> customRenderQueueHash;
  // Indices into the lists above.
  std::map<std::string, size_t, std::less<>> sceneLookupDict;
  std::unordered_map<Ref<Shader>, size_t> orderLookupDict;
  std::map<std::string, size_t, std::less<>> collectionLookupDict;
};

}  // namespace vp
