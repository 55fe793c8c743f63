/*
 * Runs a hide-and-seek character as a chain of movement tasks beside a small state machine. Each
 * arrival calls OnArrived, which by zone rests, freezes, warps or assigns the next walk, and that
 * walk's callback leads back to OnArrived. When a double is vacuumed, its event sets the Found
 * state; the next updates raise the find counter, derive zone and shape from it and send him
 * running. The counter, the zone and shouldUseOrderedTargets together decide where he may go, so
 * UpdateZone must follow a change of zone.
 */
#include "game/chapters/topiary/vuzi/bush_brain_ai.h"

#include "engine/math/random.h"
#include "engine/render/renderer.h"
#include "engine/scene/prelude.h"
#include "game/chapters/topiary/crabs/crab_brain.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/npc/attention/npc_attention_controller.h"
#include "game/npc/locomotion/base_npc_locomotion.h"
#include "game/npc/vp_spatial_target.h"
#include "game/tools/puppet/puppet_tool.h"

namespace vp {
namespace {

using BushState = BushBrainAI::BushState;
using Zone = BushBrainAI::Zone;

// The puppet fires on updates where the timer's fraction is at least 0.98, so just before a full
// second: 2.985 fires, 2.5 does not.
constexpr float kFireWindow = 0.98f;
constexpr float kShootCycle = 6.0f;

}  // namespace

VP_DESCRIBE(BushObjBehavior, VPObjectBehavior) { VP_FIELDS(vacEvent); }

void BushObjBehavior::OnVacuumIn(ShopVacTool& tool) {
  VPObjectBehavior::OnVacuumIn(tool);
  // A swallowed double gives Vuzi away.
  vacEvent.Raise();
}

VP_DESCRIBE(BushBrainAI, Component) {
  VP_FIELDS(_bushState, _whichZone, _foundCounter, shouldUseOrderedTargets, orderedTargetIndex,
            navigator, vacObject, shapesToShift, entrenceTargets, lastPointToGoToMidZone,
            midRandomTeleporPlaces, randomWanderTargetsTopiary, sculptureGardenTargets,
            sculptAttackEvent, baseRestChance, extendedRestChance, shortRestDurations,
            longRestDurations, doNotMoveTime, lookedAtRenderers, puppetControll, puppetBranch);
  VP_OPERATIONS(GoToNextZone, GoToNextTarget, OnVacEvent, StayStill, ShapeShift, MovePuppetHand,
                BushHiding, DropLarvae);
  VP_READOUT("foundCounter", self._foundCounter);
}

void BushBrainAI::WhenEnabled() {
  for (const Ref<SceneObject>& double_ : vacObject) {
    const Ref<BushObjBehavior> behavior =
        double_ ? double_->FindComponent<BushObjBehavior>() : nullptr;
    // A slot may be empty or its object may lack the behavior, so both are checked. WhenDisabled
    // removes the same handler, so that a disabled brain takes no finds.
    if (behavior) behavior->vacEvent.AddUnique(*this, &BushBrainAI::OnVacEvent);
  }
}

void BushBrainAI::WhenDisabled() {
  for (const Ref<SceneObject>& double_ : vacObject) {
    const Ref<BushObjBehavior> behavior =
        double_ ? double_->FindComponent<BushObjBehavior>() : nullptr;
    if (behavior) behavior->vacEvent.Remove(*this, &BushBrainAI::OnVacEvent);
  }
}

void BushBrainAI::WhenStarted() {
  // Inactive objects are searched too, since the crab may not be active yet; without a crab
  // UpdateZone skips its step.
  crabBrain = FindInScenes<CrabBrain>(Search::IncludeInactive);
  WhichShape(_foundCounter);
  if (puppetBranch) puppetBranch->SetActive(false);
}

void BushBrainAI::EveryFrame() {
  switch (_bushState) {
    case BushState::FindHideSpot:
    case BushState::StayingStill:
      if (puppetBranch && puppetBranch->IsActiveSelf()) puppetBranch->SetActive(false);
      break;
    case BushState::Moving:
      break;
    case BushState::RunningAway:
      if (puppetControll) {
        puppetControll->UpdateMouthOpenness(1.0f);
        shootTimer += Time::Delta();
        if (shootTimer - std::floor(shootTimer) >= kFireWindow)
          puppetControll->FireProjectile(kShootSpeed);
        if (shootTimer > kShootCycle) shootTimer = 0.0f;
      }
      break;
    case BushState::Found: {
      // The event only sets the state, so several doubles swallowed before this update count as
      // one find. The counter also serves as the zone number: the third find gives 3, LargeZone,
      // and replaces a zone set through GoToNextZone.
      ++_foundCounter;
      _whichZone = static_cast<Zone>(_foundCounter);
      UpdateZone();
      if (puppetBranch) puppetBranch->SetActive(true);
      _bushState = BushState::ShapeShift;
      Log::Info("{} Found Counter", _foundCounter);
      AssignRecursiveTasksToNavigator(ChooseWanderTarget(nullptr));
      break;
    }
    case BushState::ShapeShift:
      WhichShape(_foundCounter);
      _bushState = BushState::RunningAway;
      break;
  }
}

void BushBrainAI::WhichShape(int index) {
  // An index past the list returns here, so finds beyond the number of shapes leave the last one
  // showing.
  if (index < 0 || index >= static_cast<int>(shapesToShift.size())) return;
  const Ref<SceneObject> shape = shapesToShift[index];
  if (!shape) {
    Log::Info("You are missing a shape/gameobject in BushBrain shapesToShift");
    return;
  }
  shape->SetActive(true);
  GlobalCoroutineContainer::AddThread(C_ShowDouble(index), this);
  // Reached only when the new shape exists, so a gap in the list keeps the old shape visible
  // instead of leaving him without one.
  if (index > 0 && shapesToShift[index - 1]) shapesToShift[index - 1]->SetActive(false);
}

Routine BushBrainAI::C_ShowDouble(int index) {
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kDoubleDelay, this);
  // The index was checked against shapesToShift, and vacObject can be shorter or have an empty
  // slot; then no double appears.
  if (index < static_cast<int>(vacObject.size()) && vacObject[index]) {
    vacObject[index]->SetActive(true);
  }
}

void BushBrainAI::GoToNextZone(int whichZone) {
  _whichZone = static_cast<Zone>(whichZone);
  UpdateZone();
}

void BushBrainAI::GoToNextTarget(float /*delay*/) {
  AssignRecursiveTasksToNavigator(ChooseWanderTarget(nullptr));
}

void BushBrainAI::UpdateZone() {
  switch (_whichZone) {
    case Zone::Start:
      shouldUseOrderedTargets = true;
      break;
    case Zone::MediumZone:
    case Zone::LargeZone:
      shouldUseOrderedTargets = false;
      break;
    case Zone::CrabFight:
    case Zone::SculptureGarden:
      // A crab already beaten stays down: the find that beating it gives leads here too.
      if (crabBrain && crabBrain->_CrabState != CrabBrain::State::Dead) {
        crabBrain->_CrabState = CrabBrain::State::FindPlayer;
      }
      shouldUseOrderedTargets = false;
      break;
    case Zone::SculptureFight:
      Log::Info("Sculpt Fight Zone");
      sculptAttackEvent.Raise();
      break;
    case Zone::PreStart:
    case Zone::Nursery:
      break;
  }
}

Ref<Transform> BushBrainAI::DrawRandom(const std::vector<Ref<Transform>>& targets,
                                       Ref<Transform> prevTarget) {
  // Drawn among the present entries other than the last target, so that a list with gaps never
  // draws for ever.
  const auto present =
      std::ranges::count_if(targets, [](const Ref<Transform>& t) { return static_cast<bool>(t); });
  // Two present entries are needed so that one is left once the last target is excluded: from A, B
  // and a gap, with A last, only B can be drawn.
  if (present < 2) {
    Log::Error("Error! Need more than 1 random wander target, have {0}", targets.size());
    return nullptr;
  }
  std::vector<Ref<Transform>> candidates;
  for (const Ref<Transform>& target : targets) {
    if (target && target != prevTarget) candidates.push_back(target);
  }
  return candidates[Random::Index(candidates.size())];
}

Ref<Transform> BushBrainAI::ChooseWanderTarget(Ref<Transform> prevTarget) {
  // The second find overrides both the zone and the ordered list and sends him to one fixed point.
  if (_foundCounter == 2) return lastPointToGoToMidZone;
  if (shouldUseOrderedTargets) {
    if (entrenceTargets.empty()) return nullptr;
    // The index starts at -1, so with three targets successive calls give 0, 1, 2 and then 0
    // again. It moves on with every call, whether or not the caller uses the result.
    orderedTargetIndex = (orderedTargetIndex + 1) % static_cast<int>(entrenceTargets.size());
    return entrenceTargets[orderedTargetIndex];
  }
  if (_whichZone == Zone::SculptureGarden) return DrawRandom(sculptureGardenTargets, prevTarget);
  if (_foundCounter == 3 || _foundCounter == 4) {
    return DrawRandom(randomWanderTargetsTopiary, prevTarget);
  }
  return nullptr;
}

// Starts one walk and chains the next: the callback runs OnArrived, which calls this again with
// the reached target as prevTarget. Without a target or a navigator nothing is assigned, and
// currentTarget stays as it was.
void BushBrainAI::AssignRecursiveTasksToNavigator(Ref<Transform> prevTarget) {
  const Ref<Transform> target = ChooseWanderTarget(prevTarget);
  if (!target || !navigator) return;
  if (const Ref<NpcAttentionController> look = navigator->GetLookAt()) look->ClearTarget();
  currentTarget = target;
  navigator->AssignMovementTask(
      VPSpatialTarget(target->GetPosition()), false,
      [self = Ref<BushBrainAI>(this), target](bool /*wasSuccess*/) {
        // The success flag is ignored, so a failed walk is handled like an arrival.
        if (self) self->OnArrived(target);
      },
      false, false);
}

bool BushBrainAI::IsSeen() const {
  bool seen = false;
  for (const Ref<Renderer>& renderer : lookedAtRenderers) {
    if (!renderer) continue;
    if (renderer->GetSceneObject()->IsActiveSelf()) {
      seen = seen || renderer->IsVisible();
    } else {
      seen = false;
    }
  }
  return seen;
}

Routine BushBrainAI::C_MoveOnAfter(float seconds, Ref<Transform> reached) {
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(seconds, this);
  AssignRecursiveTasksToNavigator(reached);
}

void BushBrainAI::OnArrived(Ref<Transform> reached) {
  switch (_whichZone) {
    case Zone::LargeZone:
    case Zone::CrabFight:
    case Zone::SculptureGarden:
    case Zone::SculptureFight:
      if (!lookedAtRenderers.empty() && IsSeen()) {
        GlobalCoroutineContainer::AddThread(C_MoveOnAfter(doNotMoveTime, reached), this);
        _bushState = BushState::StayingStill;
      } else if (Random::Value() < baseRestChance) {
        // With the default chances, about 10% of unseen arrivals (0.33 x 0.3) rest for 7.5 to 15
        // seconds, 23% rest for 0.2 to 2 seconds, and the other 67% walk on at once.
        const float rest = Random::Value() < extendedRestChance
                               ? longRestDurations.RandomInRange()
                               : shortRestDurations.RandomInRange();
        _bushState = BushState::FindHideSpot;
        GlobalCoroutineContainer::AddThread(C_MoveOnAfter(rest, reached), this);
      } else {
        _bushState = BushState::FindHideSpot;
        AssignRecursiveTasksToNavigator(reached);
      }
      break;
    case Zone::MediumZone:
      if (navigator && midRandomTeleporPlaces.size() >= 2) {
        const auto index = Random::Index(midRandomTeleporPlaces.size() - 1);
        if (const Ref<Transform> place = midRandomTeleporPlaces[index]) {
          navigator->WarpNpc(place->GetPosition());
        }
      } else {
        Log::Error("{}: midRandomTeleporPlaces needs at least two places",
                   GetSceneObject()->GetPath());
      }
      // No further walk is assigned here, so he stays until a find or an outside call moves him
      // on.
      _bushState = BushState::StayingStill;
      break;
    case Zone::Start:
      // The entrance walk ends at the last listed target; without this test the ordered index
      // would wrap to the first and he would walk in circles.
      if (!entrenceTargets.empty() && reached == entrenceTargets.back()) {
        _bushState = BushState::StayingStill;
      } else {
        AssignRecursiveTasksToNavigator(reached);
      }
      break;
    case Zone::PreStart:
    case Zone::Nursery:
      break;
  }
}

}  // namespace vp
