#pragma once

#include "engine/math/color.h"
#include "engine/physics/collision.h"
#include "game/objects/object/vp_object_behavior.h"
#include "game/render/particles/particle_types.h"

namespace vp {

class MaterialGroup;
class Renderer;
class VPAudioEvent;

/// Counts hard hits and shows their damage, until it shatters into prepared pieces. A reset of its
/// object makes it whole and breakable again.
class SmashObject final : public VPObjectBehavior {
 public:
  /// Whether hits alone can shatter it.
  enum class SmashResponse { hit = 0, shatter = 1 };

  using OnHitEvent = Event<const Collision&>;

  /// First of all, for each hit that counts.
  OnHitEvent OnSmash;
  /// Last of all, except for the hit that reaches `hitsUntilShatter`.
  OnHitEvent OnHit;
  Event<SmashObject&> OnObjBroken;
  Event<> OnObjBrokenOvelEvent;

  bool IsBroken() const { return broke; }
  /// The next hit that counts shatters it, whatever its response.
  void QueueForShatter() { queuedForShatter = true; }
  /// Whether hits count at all.
  void CanBreakNow(bool can) { canBreak = can; }
  void Initialize();
  /// The pieces that it shatters into, in place of those set in content.
  void SetSmashPieces(std::vector<Ref<VPObject>> pieces) { smashPieces = std::move(pieces); }
  void ResetDamageObjects();
  /// The pieces get no push.
  void Break() { Shatter(std::nullopt); }
  void Break(const Collision& collision);

  void OnVacuumSuck(ShopVacTool& tool, float distToTool) override;
  void OnDoReset() override;

 private:
  VP_DESCRIBED(SmashObject);

  void WhenStarted() override { Initialize(); }
  void EveryFrame() override;
  void WhenCollisionEntered(const Collision& collision) override;
  bool CountsAsHit(const Collision& collision) const;
  void ShowHit(const ContactPoint& contact);
  void ShowDamageStage(size_t stage);
  void Shatter(std::optional<Vec3> impactVelocity);
  void EndCooldown();

  /// The first to start makes it, and so decides the colour for all.
  static inline std::shared_ptr<MaterialGroup> smashObjectMaterialGroup;

  bool breakOnVacuum = false;
  bool canBreak = true;
  std::vector<Ref<Renderer>> _HitFlickerRenderers;
  std::vector<Ref<SceneObject>> DamageObjects;  // one shows, from whole to nearly broken
  ParticleTypes hitParticle = ParticleTypes::DeathCubes;
  SmashResponse hitResponse = SmashResponse::hit;
  int hitsUntilShatter = 0;
  std::vector<Ref<VPObject>> smashPieces;
  Ref<VPAudioEvent> hitAudio;
  bool playHitAudioOnSelf = true;
  float smashVelocityMin = 10.0f;  // metres a second
  bool _requireBreakByGloveTool = false;
  float timeBetweenSmashes = 0.0f;
  Color DamageColor;

  bool broke = false;
  int timesHit = 0;
  bool canHit = true;
  float timeBetweenSmashTimer = 0.0f;
  size_t currentDamageObjectIndex = 0;
  bool queuedForShatter = false;
};
VP_ENUM(SmashObject::SmashResponse, hit, shatter);

}  // namespace vp
