#pragma once

#include <functional>
#include <vector>

#include "engine/scene/event.h"
#include "engine/scene/transform.h"
#include "game/core/routines/global_coroutine_container.h"

namespace vp {

class AcolyteController;
class VPAudioEvent;
class VPObject;

/// Commands the congregation below it at once: states, looks, first paths, the offering in which
/// the acolyte that the player aims a tool at opens its mouth, and the chant, during which they
/// all sing in phrases and nobody eats.
class AcolyteGroupController final : public Component {
 public:
  void AllAcolytesStomp();
  void AllAcolytesTungueWagStart();
  void AllAcolytesTungueWagClose();
  void AllAcoltesIdle();
  void AllAcolytesLookAt(Ref<Transform> whoToLook);
  /// The seconds are not used.
  void AllAcolytesStompAndTurn(Ref<Transform> aim, float secondsToLook);
  // The arguments are not used.
  void LookAtLeadAcolyte(float seconds);
  void LookAtIceCreamAcolyte(float seconds);
  void LookAtPlayer(float seconds);
  /// Those whose first path has no points stay where they are.
  void AllAcolytesMovetoFirstWayPath();
  void AcolyteHasBeenElevated(AcolyteController& acolyte);
  /// The end of a phrase of the chant.
  void SetSing();
  RoutineHandle WaitSeconds(float sec, std::function<void()> callback);
  static void ShuffleList(std::vector<Ref<AcolyteController>>& list);

  Ref<Transform> LeadAcolyte;
  Ref<Transform> IceCreamAcolyte;
  /// Empty once every acolyte has been elevated.
  std::vector<Ref<AcolyteController>> notElevatedAcolytes;
  /// The acolyte under the latest aim ray, if any.
  std::vector<Ref<AcolyteController>> acolytesRayAim;
  Ref<VPAudioEvent> chant;
  /// While set, the aim ray is cast every physics step.
  bool startAim = false;
  bool allSing = false;
  Event<> AcolyteGotHitByIceCream;
  Event<> AcolyteGotHitByPlayer;
  /// Every acolyte sent along its first path, once per sending.
  std::vector<Ref<AcolyteController>> acolyteMoving;

 private:
  VP_DESCRIBED(AcolyteGroupController);

  static constexpr float k_aimRange = 50.0f;     // metres
  static constexpr float k_phraseLength = 3.0f;  // seconds

  void WhenEnabled() override;
  void WhenDisabled() override;
  void WhenStarted() override;
  void EveryFrame() override;
  void EveryPhysicsStep() override;
  void AcolyteGotHit(AcolyteController& acolyte, Ref<VPObject> object);
  void StartPhrase();
  void CastAimRay();
  void OpenAimedMouth();
  void LookAllAt(Ref<Transform> target);
  Routine C_Wait(float sec, std::function<void()> callback);

  std::vector<Ref<AcolyteController>> acolytes;
  Ref<VPAudioEvent> holySound;
  Ref<VPAudioEvent> slurp;
  RoutineHandle phraseRoutine;
};

}  // namespace vp
