#pragma once

#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/routine.h"
#include "game/dialogue/dialogue_fwd.h"

namespace vp {

class InteriorQuestManager;
class RatVent;
class RoroRat;

/// What Zozivo's quest beats in the mech share: his body and the vents he uses, a call for the
/// player's attention from the vent nearest to them, the test that the player has looked at him,
/// a way to make sure he sits in a given vent, and the reset after a beat is ended by force.
class BaseZozivoQuestSequence : public Component {
 public:
  /// Seconds; the longest that a flashback waits for the player while summoning.
  static constexpr float BaseWaitTime = 180.0f;
  /// Seconds without a vent near the player after which Zozivo hides.
  static constexpr float kNoVentPatience = 3.0f;
  /// Metres within which the main room's vent counts as near.
  static constexpr float kMainRoomVentReach = 6.0f;
  /// Metres from a vent's end point within which Zozivo counts as sitting in it.
  static constexpr float kRightVentReach = 5.0f;
  static constexpr int kRightVentAttempts = 5;

  Ref<RoroRat> RatNpc;
  /// Entrance and wires, in this order.
  std::vector<Ref<RatVent>> ScurryingVents;
  /// Battery wall, battery ceiling, main room, in this order.
  std::vector<Ref<RatVent>> HangoutVents;

  static Ref<InteriorQuestManager> GetInteriorQuestManager();

  /// Finds Zozivo and his vents.
  void SetupRat();
  virtual Routine GetPlayerAttention();
  Routine GetPlayerAttention(Ref<VPBarkContainer> attentionBarks, float distanceToInterrupt);
  Ref<RatVent> GetClosestVent() const;
  /// Each frame while an attention call runs.
  void CheckIfPlayerIsLookingAtNpc();
  Routine GuaranteeZozivoIsInTheRightVent(Ref<RatVent> vent);
  bool CheckIfZozivoIsInRightVent(const Ref<RatVent>& vent) const;
  void ForceAbortInternal();
  void ResetToInitialSettings();

  bool LookedAtNpc() const { return _lookedAtNpc; }
  Ref<RatVent> CurrentVent() const { return _currentVent; }

 protected:
  Ref<RatVent> _batteryRoomWallVent;
  Ref<RatVent> _batteryRoomCeilingVent;
  Ref<RatVent> _mainRoomWallVent;
  /// The beat's routine that plays; a forced end stops it.
  RoutineHandle currentRoutine;

 private:
  VP_DESCRIBED(BaseZozivoQuestSequence);

  Ref<VPBarkContainer> _getPlayerAttentionBarks;
  BarkInstancePtr _getPlayerAttentionBarksInstance;
  Ref<RatVent> _currentVent;
  bool _checkIfPlayerIsLookingAtNpc = false;
  float _accumulatedTimeLookingAtNpc = 0.0f;
  /// Degrees.
  float _angleThresholdLookAtNpc = 55.0f;
  /// Metres.
  float _distanceThresholdLookAtNpc = 4.0f;
  /// Seconds.
  float _accumulatedTimeLookingAtNpcThreshold = 0.7f;
  bool _lookedAtNpc = false;
  float _accumulatedTimeNullVent = 0.0f;
  /// For trying the beats out; off in the game.
  bool extraAnnoyingMode = false;
};

}  // namespace vp
