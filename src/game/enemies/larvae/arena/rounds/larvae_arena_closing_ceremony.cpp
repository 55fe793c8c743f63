/*
 * Runs the ceremony after the contest as one routine that plays three conversations in order and
 * changes music, mood, spotlight and scoreboards between them. The roses, the poem's music, the
 * boat and the burning are not started by that routine: they answer dialogue actions that
 * Initialize subscribes to. The two halves meet in survivingLarvae, which the routine sets after
 * the victory conversation and the boat actions then use. DoReset clears the stage after a run and
 * initializes the component again.
 */
#include "game/enemies/larvae/arena/rounds/larvae_arena_closing_ceremony.h"

#include <cmath>

#include "engine/math/random.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/prelude.h"
#include "game/audio/music/vp_music_event.h"
#include "game/audio/music/vp_music_manager.h"
#include "game/characters/bar/vude_npc.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/core/routines/tweens.h"
#include "game/dialogue/actions/vp_custom_dialogue_action_handle.h"
#include "game/dialogue/actions/vp_dialogue_action.h"
#include "game/dialogue/beats/vp_conversation_beat_data.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/enemies/larvae/arena/contest_larvae_brain.h"
#include "game/enemies/larvae/arena/larvae_arena_controller.h"
#include "game/enemies/larvae/arena/props/larvae_arena_scoreboard.h"
#include "game/enemies/larvae/arena/rounds/larvae_arena_pyre_boat.h"
#include "game/enemies/larvae/body/larvae_body.h"
#include "game/npc/body/vp_npc.h"
#include "game/objects/object/vp_object.h"
#include "game/render/environment/environment_properties.h"
#include "game/render/particles/particle_types.h"
#include "game/render/particles/vp_particle_manager.h"
#include "game/rooms/manager/vp_room_manager.h"

namespace vp {

const VPCustomDialogueActionHandle LarvaeArenaClosingCeremony::cda_EnableClosingCeremonyRoses(
    "RLLA_EnableClosingCeremonyRoses",
    "Enable or disable the LAAR crowd cheering and throwing roses", BoolCdaArg("Enabledness"));
const VPCustomDialogueActionHandle LarvaeArenaClosingCeremony::cda_SetPoemMusic(
    "RLLA_SetPoemMusic", "Enable or disable the musical backing for the outro poem",
    BoolCdaArg("Should play music:"));
const VPCustomDialogueActionHandle LarvaeArenaClosingCeremony::cda_PyreBoatEnters(
    "RLLA_PyreBoatEnters", "The larvae pyre boat begins rowing in from offscreen",
    FloatCdaArg("Journey Duration"));
// The handler reads these two arguments as bool1 and float1, so their kinds have to stay in step
// with it.
const VPCustomDialogueActionHandle LarvaeArenaClosingCeremony::cda_SetGangplankExtended(
    "RLLA_SetGangplankExtended", "Extend or retract the pyre boat's gangplank",
    BoolCdaArg("Should be extended?"), FloatCdaArg("Extend duration"));
const VPCustomDialogueActionHandle LarvaeArenaClosingCeremony::cda_LarvaeBoards(
    "RLLA_LarvaeBoards", "The larvae boards the pyre boat");
const VPCustomDialogueActionHandle LarvaeArenaClosingCeremony::cda_IgnitePyre(
    "RLLA_IgnitePyre", "Set the pyre boat aflame");
const VPCustomDialogueActionHandle LarvaeArenaClosingCeremony::cda_SurvivorBurns(
    "RLLA_SurvivorBurns", "The surviving larvae in the pyre boat expires");

VP_DESCRIBE(LarvaeArenaClosingCeremony, Component) {
  VP_FIELDS(roseSpawnCenter, pyreBoat, pyreBoatTarget, moodyEnviroPropsTemplate,
            larvaeBoatWaitingPoint, rosePool, poemMusic, roseSpawnRadius, rosesPerSecond,
            roseThrowVelocities, roseThrowPitchDegrees, cb_victoryIntro, cb_vudePoem,
            cb_deliverTicketReward);
  VP_OPERATIONS(BurnSurvivor);
  VP_READOUT("nextRoseIdx", self.nextRoseIdx);
  VP_READOUT("moodyEnviroPropsBlendT", self.moodyEnviroPropsBlendT);
}

namespace {

using CrowdState = LarvaeArenaCrowdMember::State;

constexpr std::string_view kEnviroProcessName = "LarvaeArenaClosingCeremony";
constexpr float kPoemMusicFadeIn = 7.0f;
constexpr float kPoemMusicFadeOut = 1.0f;
constexpr float kAfterDarkening = 0.5f;
constexpr float kAfterSpotlight = 0.5f;
constexpr float kBurnKillDelay = 0.2f;
constexpr size_t kVictoryMusic = 4;
constexpr size_t kRewardMusic = 0;

}  // namespace

// Runs again from DoReset, so whatever is added here has to bear being repeated. The controller is
// stored before subscribing because the subscriptions go into its group.
void LarvaeArenaClosingCeremony::Initialize(Ref<LarvaeArenaController> controller) {
  if (pyreBoat) pyreBoat->GetSceneObject()->SetActive(false);
  arCon = controller;
  SubscribeDialogueActions();
  if (rosePool.empty()) {
    Log::Error("{}: rosePool has no roses; none are thrown", GetSceneObject()->GetPath());
  }
}

void LarvaeArenaClosingCeremony::SubscribeDialogueActions() {
  DgActionSubscriptionGroup& group = arCon->dgSubscriptions;
  // The handlers hold this reference and test it before use, since an action may arrive when the
  // component is gone.
  const Ref<LarvaeArenaClosingCeremony> self = this;
  group.AddGlobalSubscription(cda_EnableClosingCeremonyRoses, false,
                              [self](const VPDialogueAction& action) {
                                if (self) self->EnableCheering(action.bool1);
                              });
  group.AddGlobalSubscription(cda_SetPoemMusic, false, [self](const VPDialogueAction& action) {
    if (self) self->SetPoemMusic(action.bool1);
  });
  group.AddGlobalSubscription(cda_PyreBoatEnters, true, [self](const VPDialogueAction& action) {
    if (self) self->PyreBoatEnters(action.float1);
  });
  group.AddGlobalSubscription(
      cda_SetGangplankExtended, false, [self](const VPDialogueAction& action) {
        if (self && self->pyreBoat) {
          self->pyreBoat->SetGangplankExtended(action.bool1, action.float1, false);
        }
      });
  group.AddGlobalSubscription(cda_LarvaeBoards, true, [self](const VPDialogueAction&) {
    if (self) self->LarvaeBoards();
  });
  group.AddGlobalSubscription(cda_IgnitePyre, true, [self](const VPDialogueAction&) {
    if (self && self->pyreBoat) self->pyreBoat->Ignite();
  });
  group.AddGlobalSubscription(cda_SurvivorBurns, true, [self](const VPDialogueAction&) {
    if (self) self->BurnSurvivor();
  });
}

RoutineHandle LarvaeArenaClosingCeremony::RunClosingCeremony() {
  // Set before the routine starts, so that a ceremony cut short in its first frame is still reset.
  needsReset = true;
  return GlobalCoroutineContainer::AddThread(C_RunClosingCeremony(), this);
}

// Writes only the blend amount; the surroundings change because ApplyEnviroPropsProcessing reads
// it. The clamped t makes the last pass land on `to` however long the frame was.
Routine LarvaeArenaClosingCeremony::C_BlendMood(float from, float to) {
  for (float elapsed = 0.0f;; elapsed += Time::Delta()) {
    const float t = Math::Clamp01(elapsed / k_moodBlendSeconds);
    moodyEnviroPropsBlendT = Math::Lerp(from, to, t);
    if (t >= 1.0f) break;
    co_yield Wait::NextFrame();
  }
}

// Each awaited conversation, blend or pause holds back what follows, so the order of the
// statements is the order on stage. A conversation that is not set is skipped and the ceremony
// goes on.
Routine LarvaeArenaClosingCeremony::C_RunClosingCeremony() {
  co_yield Wait::NextFrame();

  arCon->SetLarvaeToCircling();
  arCon->PlayCeremonyMusic(kVictoryMusic);
  if (cb_victoryIntro) co_yield cb_victoryIntro->PlayAndAwait(this);

  if (arCon->vudeNpc) arCon->vudeNpc->TuckAway();
  // Picks the first survivor once for all later boat actions. With no survivor this is null: the
  // boat can still row in and burn, but no larva walks, boards or is killed.
  survivingLarvae = arCon->survivingLarvae.empty() ? nullptr : arCon->survivingLarvae.front();
  const Ref<VPRoomManager> rooms = VPRoomManager::GetInstance();
  if (rooms) {
    // The callback uses this component, so the entry has to come off the stack again; the removal
    // further down names the same owner and process.
    rooms->AddPostProcessToStack(
        *this, std::string(kEnviroProcessName),
        [this](EnvironmentProperties& inside, EnvironmentProperties& outside) {
          ApplyEnviroPropsProcessing(inside, outside);
        },
        k_postProcessOrder);
  }
  co_yield C_BlendMood(0.0f, 1.0f);
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kAfterDarkening, this);

  arCon->SetZodidaSpotlightEnabled(true);
  arCon->StopCeremonyMusic();
  // The boards are hidden just after this, and nothing later in this routine shows them again.
  arCon->SetScoreboardBackgrounds(&LarvaeArenaScoreboard::mat_PoweredOff);
  for (const Ref<LarvaeArenaScoreboard>& board : arCon->scoreboards) {
    if (board) board->GetSceneObject()->SetActive(false);
  }
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kAfterSpotlight, this);

  if (cb_vudePoem) co_yield cb_vudePoem->PlayAndAwait(this);

  arCon->SetZodidaSpotlightEnabled(false);
  co_yield C_BlendMood(1.0f, 0.0f);

  // Waits until the blend amount is back at 0, so that taking the process away does not make the
  // surroundings jump.
  if (rooms) rooms->RemovePostProcessFromStack(*this, kEnviroProcessName);
  arCon->PlayCeremonyMusic(kRewardMusic);
  if (arCon->vudeNpc) arCon->vudeNpc->SetIdle();
  if (cb_deliverTicketReward) co_yield cb_deliverTicketReward->PlayAndAwait(this);

  arCon->StopCeremonyMusic();
}

// Blends the outside properties in place by the amount that C_BlendMood last wrote, and leaves the
// inside ones alone. Without a template nothing is blended, yet the ceremony still spends the same
// time on its two blends.
void LarvaeArenaClosingCeremony::ApplyEnviroPropsProcessing(EnvironmentProperties& /*insideProps*/,
                                                            EnvironmentProperties& outsideProps) {
  if (!moodyEnviroPropsTemplate) return;
  outsideProps.Blend(outsideProps, *moodyEnviroPropsTemplate, moodyEnviroPropsBlendT);
}

// Cheering and roses

bool LarvaeArenaClosingCeremony::IsThrowingRoses() const {
  // A paused loop counts as throwing too, so that turning the cheering off also ends it.
  return ZoExtensions::IsNonNullAndRunningOrPaused(roseSpawnLoop);
}

void LarvaeArenaClosingCeremony::EnableCheering(bool enabled) {
  if (enabled) {
    arCon->SetCrowdState(CrowdState::Rowdy);
    arCon->SetCrowdCheeringEnabled();
    // Ends a loop that is already running; otherwise enabling twice would throw roses at double
    // the rate.
    roseSpawnLoop.StopIfActive();
    roseSpawnLoop = GlobalCoroutineContainer::AddThread(C_RoseLoop(), this);
    return;
  }
  arCon->SetCrowdState(CrowdState::Idle);
  if (IsThrowingRoses()) roseSpawnLoop.Stop();
}

Routine LarvaeArenaClosingCeremony::C_RoseLoop() {
  while (true) {
    ThrowRose();
    // The rate is a divisor and has to be above zero: 4 roses a second give a wait of 0.25
    // seconds. The first rose flies before any wait.
    co_yield GlobalCoroutineContainer::SafeWaitForSeconds(1.0f / rosesPerSecond, this);
  }
}

// A rose still in flight is taken again when its turn comes round.
void LarvaeArenaClosingCeremony::ThrowRose() {
  if (rosePool.empty()) return;
  const Vec3 center = roseSpawnCenter->GetPosition();
  // The angle picks a spot on a level circle round the centre: 0 lies towards +x, a quarter turn
  // towards +z.
  const float angle = Random::Range(0.0f, 2.0f * Math::kPi);
  const Vec3 outward(std::cos(angle), 0.0f, std::sin(angle));
  const Vec3 position = center + outward * roseSpawnRadius;
  const Ref<VPObject> rose = rosePool[static_cast<size_t>(nextRoseIdx) % rosePool.size()];
  // Moves on before the null test, so an empty slot costs one turn instead of holding the loop on
  // it for good. With 3 roses the index runs 0, 1, 2, 0.
  nextRoseIdx = (nextRoseIdx + 1) % static_cast<int>(rosePool.size());
  if (!rose) return;
  rose->GetSceneObject()->SetActive(true);
  rose->GetTransform()->SetPose(position, Random::Rotation());
  Vec3 inward = center - position;
  inward.y = 0.0f;
  // With a spawn radius of zero the rose starts at the centre and has no inward direction, so it
  // is thrown forward.
  inward = inward.LengthSquared() > 0.0f ? inward.Normalized() : Vec3::Forward();
  const float pitch = roseThrowPitchDegrees.RandomInRange() * Math::kDegToRad;
  // Tilts the level direction upwards while keeping its length at 1: a pitch of 30 degrees gives
  // about 0.87 inwards and 0.5 up. The speed drawn below is therefore the same whatever the pitch.
  const Vec3 direction = inward * std::cos(pitch) + Vec3::Up() * std::sin(pitch);
  if (rose->rb) {
    rose->rb->AddForce(direction * roseThrowVelocities.RandomInRange(), ForceKind::VelocityChange);
  }
}

void LarvaeArenaClosingCeremony::SetPoemMusic(bool play) {
  const Ref<VPMusicManager> music = VPMusicManager::Find();
  if (!music || !poemMusic) return;
  if (play) {
    music->PlayMusic(poemMusic, kPoemMusicFadeIn);
  } else {
    music->StopMusic(poemMusic, kPoemMusicFadeOut);
  }
}

// The boat

Ref<Transform> LarvaeArenaClosingCeremony::GetZodidaAudioTarget() const {
  // A missing link anywhere gives null, which the callers hand on to StandAtAttention as it is.
  if (!arCon || !arCon->zodidaNpc || !arCon->zodidaNpc->dialogueSource) return nullptr;
  const Ref<VPDialogueSource> source = arCon->zodidaNpc->dialogueSource;
  // A source without an audio target of its own is represented by its transform.
  return source->audioTarget ? source->audioTarget : source->GetTransform();
}

// The boat and the larva set off independently, and nothing here waits for either. The duration
// applies to the boat alone, and a missing boat or target does not keep the larva from walking to
// its waiting point.
void LarvaeArenaClosingCeremony::PyreBoatEnters(float journeyDuration) {
  if (pyreBoat && pyreBoatTarget) pyreBoat->RowIn(pyreBoatTarget->GetPosition(), journeyDuration);
  if (!survivingLarvae || !larvaeBoatWaitingPoint) return;
  const Ref<ContestLarvaeBrain> champion = survivingLarvae;
  const Ref<Transform> zodida = GetZodidaAudioTarget();
  // The callback ignores its bool, so the larva stands at attention however the walk ended. It
  // tests the champion again, because the larva may be gone by then.
  champion->body->AssignMovementTask(VPSpatialTarget(larvaeBoatWaitingPoint->GetPosition()),
                                     [champion, zodida](bool) {
                                       if (champion) champion->body->StandAtAttention(zodida);
                                     });
}

// Does not extend the gangplank; that is a separate action, which the dialogue has to place before
// this one.
void LarvaeArenaClosingCeremony::LarvaeBoards() {
  if (!survivingLarvae || !pyreBoat || !pyreBoat->larvaeGangplankPath) return;
  const Ref<ContestLarvaeBrain> champion = survivingLarvae;
  const Ref<Transform> zodida = GetZodidaAudioTarget();
  champion->body->AssignWaypointPathTask(
      pyreBoat->larvaeGangplankPath,
      [champion, zodida](bool) {
        if (champion) champion->body->StandAtAttention(zodida);
      },
      0);
}

void LarvaeArenaClosingCeremony::BurnSurvivor() {
  if (pyreBoat && pyreBoat->burnSmokeOrigin) {
    VPParticleManager::PlayParticle(this, ParticleTypes::LarvaeCeremonyBurnSmoke,
                                    pyreBoat->burnSmokeOrigin->GetPosition());
  }
  // The delayed call keeps its own reference, so it kills the larva chosen now even if
  // survivingLarvae changes during the delay. The smoke has already been started by then.
  const Ref<ContestLarvaeBrain> champion = survivingLarvae;
  ZoExtensions::delayedFunction(
      this,
      [champion] {
        if (champion) champion->body->Kill(false, false);
      },
      kBurnKillDelay);
}

void LarvaeArenaClosingCeremony::DoReset() {
  // Only a started ceremony is reset, and clearing the flag makes a second reset in a row do
  // nothing.
  if (!needsReset) return;
  needsReset = false;
  if (pyreBoat) pyreBoat->DoReset();
  // The loop has to stop before the roses are hidden, or its next turn would show one again.
  roseSpawnLoop.StopIfActive();
  for (const Ref<VPObject>& rose : rosePool) {
    if (rose) rose->GetSceneObject()->SetActive(false);
  }
  // Hides the boat and subscribes to the dialogue actions again; a component that was never given
  // a controller is left out.
  if (arCon) Initialize(arCon);
}

}  // namespace vp
