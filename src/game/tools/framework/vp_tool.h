#pragma once

#include "engine/base/function_ref.h"
#include "game/core/math/vp_transform.h"
#include "game/objects/object/haptic_thing.h"
#include "game/objects/object/infestable.h"
#include "game/render/materials/vp_shader_variant_requester.h"
#include "game/shell/input/vp_input.h"
#include "game/shell/restrictions/vp_restrictable_ability.h"

namespace vp {

class MaterialGroup;

/// What a mech arm can carry. The tool manager equips it and ticks it with the hand that drives it.
class VPTool : public Component,
               public IHandleTriggeredHapticThing,
               public IInfestable,
               public IAbilityRestricter,
               public IVPShaderVariantRequesterBase {
 public:
  /// Where the arm stows it during a swap.
  enum class HolsterLocations { High = 0, Mid = 1, Low = 2 };
  enum class GrabTool { None = -1, MindHand = 1, Claw = 2 };

  std::vector<Ref<Collider>> infestableColliders;
  std::vector<Ref<Renderer>> infestableRenderers;  ///< These also show a shock.
  Ref<Transform> wristSocketOrigin;                ///< Where it meets the wrist; may be absent.
  HolsterLocations holsterLocation = HolsterLocations::High;
  Vec3 anchorPoint;  ///< Its local position while equipped.
  GrabTool toolType = GrabTool::None;
  bool isMechOwnedTool = true;

  // Written by the tool manager and the hand manager.
  VPInput::Hand mechArmSide = VPInput::Hand::left;
  bool isEquipped = false;
  bool isSwapping = false;
  bool isReceivingHandInputs = false;

  virtual std::string_view GetToolName() const { return ""; }
  virtual void EquipTool();
  virtual void UnequipTool();
  /// Once a frame while a hand drives it.
  virtual void Tick(VPInput::Hand hand);
  /// As of the last `EquipTool`.
  const VPTransform& GetHandInSocketSpace() const { return HandInSocketSpace; }
  const VPTransform& GetSocketInHandSpace() const { return SocketInHandSpace; }

  virtual bool CanBeShocked() const;
  virtual bool IsBeingShocked() const { return _isBeingShocked; }
  virtual void SetIsBeingShocked(bool shocked);
  /// True when a shock began.
  virtual bool TryShockTool(float /*shockTime*/, float /*damageMultiplier*/) { return false; }
  /// A shock freezes the choice of tool on its arm.
  bool IsPermitted(VPRestrictableAbility ability) const override;

  /// The object that it holds hit something. True when the tool dealt with that.
  virtual bool HandleHeldCollisionEnter(const Collision& /*collision*/) { return false; }
  /// The tool itself hit something; a hard hit knocks its larvae off.
  virtual void HandleSelfCollisionEnter(const Collision& collision);

  /// Handlers last the whole run.
  virtual void SetHapticsHandler(IHapticsHandler& handler) { HapticsHandler = &handler; }
  virtual IHapticsHandler& GetHapticsHandler() const { return *HapticsHandler; }
  void ClearHapticsHandler() { HapticsHandler = &NoOpHapticsHandler::I; }
  void HandleTriggeredHapticThing(float intensity) override;
  virtual void HandleTriggeredHapticThing(float intensity, HapticsPriority priority);

  const std::vector<Ref<LarvaeBody>>& GetInfestedEnemies() const { return infestedEnemies; }
  Ref<Component> GetMb() const override { return this; }
  const std::vector<Ref<Collider>>& GetInfestableColliders() const override {
    return infestableColliders;
  }
  bool IsInfestable() const override { return !isSwapping; }
  void AddEnemy(Ref<LarvaeBody> larva) override;
  void RemoveEnemy(Ref<LarvaeBody> larva, bool isRudeEviction) override;
  void RemoveAllEnemies(bool isRudeEviction) override;
  void TickInfest(float eatDelta, float lifeRemainingDestroyThreshold) override;

  std::vector<Ref<Renderer>> GetRenderers(int /*group*/) override { return infestableRenderers; }
  std::vector<VPFeatureCombination> GetFeatureCombinations(int group) override;

 protected:
  void WhenWoken() override;
  void WhenEnabled() override;
  void WhenDisabled() override;
  void WhenDestroyed() override;

  /// Puts the tool and these renderers of its arm into the shocked look, or takes them out.
  void ShowShock(bool shocked, const std::vector<Ref<Renderer>>& armRenderers);

  /// Starts the standard shock unless it is cooling down. The burst comes from `emitter`, and the
  /// cool-down outlasts the shock by `extraCoolDown` seconds.
  bool TryBeginShock(float shockTime, float damageMultiplier, float extraCoolDown,
                     Ref<Transform> emitter);
  /// Aimed from the emitter at the mech's eye.
  void PlayShockBurstFrom(const Transform& emitter);
  // A tool's own additions to the standard shock.
  virtual void OnShockBegun() {}
  virtual void OnShockSpark() {}
  virtual void OnShockOver() {}

  VPInput::Hand lastTickedHand = VPInput::Hand::left;
  float shockCoolDownUntil = -999.0f;  // pause-friendly seconds
  RoutineHandle shockRoutine;          // empty unless a shock runs
  bool _isBeingShocked = false;

 private:
  VP_DESCRIBED(VPTool);

  void VisitToolAndArmRenderers(FunctionRef<void(Ref<Renderer>)> visit) const;
  void SetBlockLerpAndScale(float blockLerp, float blockScale);
  Routine C_FadeInfestation();
  Routine C_StandardShock(float onTime, float damageMultiplier, Ref<Transform> emitter);

  VPTransform HandInSocketSpace;
  VPTransform SocketInHandSpace;
  IHapticsHandler* HapticsHandler = &NoOpHapticsHandler::I;

  std::vector<Ref<LarvaeBody>> infestedEnemies;
  std::shared_ptr<MaterialGroup> infestationMatGroup;
  std::string infestationGroupName;
  float infestFxLerp = 0.0f;
  uint32_t lastInfestTickFrame = 0;
};
VP_ENUM(VPTool::HolsterLocations, High, Mid, Low);
VP_ENUM(VPTool::GrabTool, None, MindHand, Claw);

}  // namespace vp
