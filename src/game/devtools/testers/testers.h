#pragma once

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "game/dialogue/dialogue_fwd.h"
#include "game/render/materials/vp_shader_features.h"

namespace vp {

class LaserCannon;
class LimitedAudioEventPlayer;
class LimitedAudioLoopPlayer;
class Material;
class MaterialGroup;
class Renderer;
class VPAudioEvent;
class VPDialogueData;
class VPDialogueSource;
class WaltzBush;

/// Tries material groups and shader features by hand: the values are changed while the game runs,
/// and each frame applies what changed since the last.
class MatGroupTester final : public Component {
 public:
  struct ColorProp {
    std::string name;
    Color val;
    Color pVal;

    VP_DESCRIBED(ColorProp);
  };

  struct FloatProp {
    std::string name;
    float val = 0.0f;
    float pVal = 0.0f;

    VP_DESCRIBED(FloatProp);
  };

  struct GroupRoot {
    bool Enabled = true;
    bool pEnabled = false;
    Ref<SceneObject> RootObj;

    VP_DESCRIBED(GroupRoot);
  };

  struct Group {
    std::string name;
    bool Enabled = false;
    bool pEnabled = false;
    std::vector<GroupRoot> Roots;
    std::shared_ptr<MaterialGroup> matGroup;
    std::vector<ColorProp> ColorProps;
    std::vector<FloatProp> FloatProps;
    int ShaderFeatures = 0;
    int pShaderFeatures = 0;

    VP_DESCRIBED(Group);
  };

  struct ShaderFeatureGroup {
    std::vector<GroupRoot> Roots;
    VPShaderFeatures ShaderFeatures = VPShaderFeatures::None;
    VPShaderFeatures pShaderFeatures = VPShaderFeatures::None;
    bool EnableFeatures = true;
    bool pEnableFeatures = true;
    std::shared_ptr<MaterialGroup> featureMatGroup;

    VP_DESCRIBED(ShaderFeatureGroup);
  };

  bool InstanceAll = false;
  bool TestEntities = false;
  std::vector<Group> Groups;
  std::vector<ShaderFeatureGroup> ShaderFeatureGroups;

  const std::unordered_map<Ref<Renderer>, std::shared_ptr<MaterialGroup>>& GetEntityGroups() const {
    return entityGroups;
  }

 private:
  VP_DESCRIBED(MatGroupTester);

  void EveryFrame() override;
  /// Every renderer under the roots of all groups and shader-feature groups, each once.
  std::vector<Ref<Renderer>> CollectAllRenderers() const;
  void UpdateInstanceAll();
  void UpdateEntities();
  void UpdateGroup(Group& group);
  void UpdateShaderFeatureGroup(ShaderFeatureGroup& group);

  bool pInstanceAll = false;
  bool pEntities = false;
  std::unordered_map<Ref<Renderer>, Ref<Material>> preInstanceAllMats;
  std::unordered_map<Ref<Renderer>, std::shared_ptr<MaterialGroup>> entityGroups;
};

/// Tries the sound-event limiters by hand: one-shots now and then, and loops kept and stopped.
class AudioLimitTester final : public Component {
 public:
  void PlayOneshot();
  void PlayLoop();
  /// Stops the oldest loop kept.
  void StopALoop();

  Ref<VPAudioEvent> oneshotData;
  Ref<VPAudioEvent> loopData;
  float intervalDuration = 1.0f;
  int maxPerInterval = 4;
  int maxLoopsTotal = 4;
  bool taperAsApproachMax = false;
  bool shouldAutoPlay = false;
  float autoPlayInterval = 0.25f;

 private:
  VP_DESCRIBED(AudioLimitTester);

  void WhenWoken() override;
  void EveryFrame() override;

  std::shared_ptr<LimitedAudioEventPlayer> oneshotPlayer;
  std::shared_ptr<LimitedAudioLoopPlayer> loopPlayer;
  std::vector<int> loopHandles;
  float autoPlayTimer = 0.0f;
};

/// Plays a line on its dialogue source at once, and logs the source's queue every frame.
class AudioTest final : public Component {
 public:
  Ref<VPDialogueSource> source;
  DialogueInstancePtr dialogueInstance;
  Ref<VPDialogueData> dialogueToPlay;

 private:
  VP_DESCRIBED(AudioTest);

  void WhenStarted() override;
  void EveryFrame() override;
};

/// Holds a hand collider at a place, which the first contact of a collision moves to.
class WallTest final : public Component {
 public:
  Ref<Transform> handCol;
  Vec3 pos;

 private:
  VP_DESCRIBED(WallTest);

  void EveryFrame() override;
  void WhenCollisionEntered(const Collision& collision) override;
  void WhenTriggerExited(Collider& other) override;
};

/// The space key turns its waltz bush on the player.
class WaltzBushTest final : public Component {
 public:
  Ref<WaltzBush> bush;

 private:
  VP_DESCRIBED(WaltzBushTest);

  void EveryFrame() override;
};

/// Holds a laser cannon to try by hand; no behaviour.
class LaserTest final : public Component {
 public:
  Ref<LaserCannon> testCannon;

 private:
  VP_DESCRIBED(LaserTest);
};

}  // namespace vp
