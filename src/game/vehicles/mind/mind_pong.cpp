/*
 * Plays a rhythm duel in lanes. Mind_Pong sends a random note down a random lane; the note flies
 * toward the lane's own position and, on crossing the lane's centre, has the matching button
 * prompt the player. A press sends a note back, and when the two pass each other the lane compares
 * their types and moves its centre outward or inward. The first lane's centre also pulls the
 * player's anchor along. Step runs only when called, while lanes and notes update themselves every
 * frame, so notes in flight keep moving after the stage stops.
 */
#include "game/vehicles/mind/mind_pong.h"

#include "engine/math/random.h"
#include "engine/render/line_renderer.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "engine/scene/prelude.h"
#include "game/core/collections/collection_helpers.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/vehicles/mind/mind_manager.h"

namespace vp {
namespace {

constexpr float kHideTime = 0.5f;        // seconds
constexpr float kHideSpeed = 2.0f;       // metres a second along the button's up
constexpr float kAnchorSpeed = 5.0f;     // metres a second after the first lane's centre
constexpr float kAnchorSlack = 0.2f;     // metres
constexpr float kCenterStep = 5.0f;      // metres a kick or a miss moves the centre
constexpr float kEffectLife = 1.0f;      // seconds
constexpr float kCenterLineRate = 5.0f;  // per second
constexpr float kLineRate = 20.0f;       // per second
constexpr float kBumpReach = 10.0f;  // the bump at a player's note fades over a tenth of the lane
constexpr float kFrownTime = 0.5f;
constexpr float kPromptHold = 0.25f;
const PropertyId kColor("_Color");

// Gives 0 until the player's anchor has registered itself.
float AnchorZ() {
  return Mind_PlayerControls::instance ? Mind_PlayerControls::instance->GetPos().z : 0.0f;
}

}  // namespace

VP_DESCRIBE(Mind_PongProjectile, Component) { VP_FIELDS(speed, r); }

void Mind_PongProjectile::Initialize(int noteType, Ref<Mind_PongLane> ownLane, bool isPlayers,
                                     Ref<Sprite> sprite, float noteSpeed) {
  id = noteType;
  lane = ownLane;
  player = isPlayers;
  if (!r) r = GetSceneObject()->FindInChildren<SpriteRenderer>();
  if (r) r->SetSprite(sprite);
  // The sign sets the direction: EveryFrame moves a note against its forward axis by speed, so a
  // negative speed sends the player's notes out toward the spawn end.
  speed = isPlayers ? -noteSpeed : noteSpeed;
}

// Progress along the lane: 0 at the lane's own position, rising toward the spawn point. A local z
// of 5 on a length of 20 gives 0.25. This relies on the note being a child of the lane. A zero
// length gives 0 instead of dividing by it.
float Mind_PongProjectile::fraction() const {
  const float length = Mind_Pong::instance->GetSpawnPoint()->GetLocalPosition().z;
  return length != 0.0f ? GetTransform()->GetLocalPosition().z / length : 0.0f;
}

void Mind_PongProjectile::DestroyProjectile() { Destroy(GetSceneObject()); }

void Mind_PongProjectile::EveryFrame() {
  GetTransform()->Translate(-GetTransform()->GetForward() * (Time::Delta() * speed));
  // The player's notes only fly; their lane decides when they end.
  if (player || !lane) return;
  const float z = GetTransform()->GetPosition().z;
  // The flag lets a note prompt once, even if the centre later moves behind it and is crossed
  // again.
  if (!signalPlayer && z < lane->GetTransform()->GetPosition().z + lane->center) {
    signalPlayer = true;
    lane->NoteIncoming(speed, id);
  }
  // The note got through unanswered. This flashes the display and the lane's line but leaves the
  // centre where it is. The note leaves the lane's stacks before it is destroyed, so the lane does
  // not go on reading it.
  if (z < lane->GetTransform()->GetPosition().z) {
    if (Mind_Manager::instance && Mind_Manager::instance->GetUI()) {
      Mind_Manager::instance->GetUI()->FailEffect();
    }
    lane->FailNote(GetTransform()->GetPosition());
    lane->Remove(this);
    DestroyProjectile();
  }
}

VP_DESCRIBE(Mind_PongButton, Component) {
  VP_FIELDS(lane, noteType, notePrompt);
  VP_OPERATIONS(Trigger);
  VP_READOUT("noteHit", self.noteHit);
}

void Mind_PongButton::WhenWoken() {
  startPos = GetTransform()->GetLocalPosition();
  if (!sprite) sprite = GetSceneObject()->FindInChildren<SpriteRenderer>();
}

void Mind_PongButton::Trigger() { lane->HitNote(*this); }

void Mind_PongButton::Hide(bool hide) {
  hideRoutine = GlobalCoroutineContainer::AddThread(C_Hide(hide), this);
}

// Moves the button along its own up axis by about 1 metre (0.5 s at 2 m/s), down to hide and up to
// show. The move is relative to where the button stands, so two hides in a row lower it twice.
Routine Mind_PongButton::C_Hide(bool hide) {
  const float direction = hide ? -1.0f : 1.0f;
  for (float timer = 0.0f; timer < kHideTime; timer += Time::Delta()) {
    Transform& transform = *GetTransform();
    transform.SetLocalPosition(transform.GetLocalPosition() +
                               transform.GetLocalRotation() * Vec3::Up() *
                                   (direction * kHideSpeed * Time::Delta()));
    co_yield Wait::NextFrame();
  }
}

void Mind_PongButton::Prompt(float speed, int laneId) {
  GlobalCoroutineContainer::AddThread(C_Prompt(speed, laneId), this);
}

// Shows the prompt for as long as the note needs from the centre to the lane. t is the distance
// left: a centre of 10 at speed 5 gives 2 seconds. It is read once, so later moves of the centre
// do not change it. laneId must be the lane's index in Mind_Pong's list; an index out of range
// gives 0 and no prompt.
Routine Mind_PongButton::C_Prompt(float speed, int laneId) {
  const std::vector<Ref<Mind_PongLane>>& lanes = Mind_Pong::instance->GetLanes();
  float t = laneId >= 0 && laneId < static_cast<int>(lanes.size()) ? lanes[laneId]->center : 0.0f;
  Ref<SceneObject> shown;
  while (t > 0.0f) {
    if (!shown && notePrompt) shown = Instantiate(notePrompt, GetTransform());
    if (sprite) sprite->SetColor(Color::White());
    // Takes the press and clears it in one step, so one press ends one prompt even if several run
    // on this button.
    if (std::exchange(noteHit, false)) {
      if (shown) {
        if (const Ref<Renderer> renderer = shown->FindInChildren<Renderer>()) {
          const Ref<Material> own = renderer->GetMaterial()->Clone();
          own->SetColor(kColor, Color::Green());
          renderer->SetMaterial(own);
        }
      }
      if (sprite) sprite->SetColor(Color::Gray());
      if (shown) Destroy(shown);
      co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kPromptHold, this);
      if (sprite) sprite->SetSprite(ownSprite);
      co_return;
    }
    t -= Time::Delta() * speed;
    co_yield Wait::NextFrame();
  }
  if (shown) Destroy(shown);
}

void Mind_PongButton::Frown(Ref<Sprite> failSprite) {
  GlobalCoroutineContainer::AddThread(C_Frown(failSprite), this);
}

// Shows the failure sprite in red for half a second, then puts the button's own sprite back in
// grey.
Routine Mind_PongButton::C_Frown(Ref<Sprite> failSprite) {
  if (!sprite) co_return;
  sprite->SetSprite(failSprite);
  sprite->SetColor(Color::Red());
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kFrownTime, this);
  sprite->SetColor(Color::Gray());
  sprite->SetSprite(ownSprite);
}

VP_DESCRIBE(Mind_PongLane, Component) {
  VP_FIELDS(l, lineSegments, fail, buttonFX, hitFX, destroyFX, centerLine, id, failTime);
  VP_READOUT("center", self.center);
}

// Measured in world z from the player's anchor, not from the lane, so it changes as the anchor
// moves.
float Mind_PongLane::distance() const {
  return Mind_Pong::instance->GetSpawnPoint()->GetPosition().z - AnchorZ();
}

void Mind_PongLane::WhenStarted() {
  // Set before the early return, so a lane without a line still has a centre to play with.
  center = 10.0f;
  if (!l || !Mind_Pong::instance) return;
  l->SetPositionCount(lineSegments);
  const Vec3 from = GetTransform()->GetPosition();
  const Vec3 to = from.WithZ(Mind_Pong::instance->GetSpawnPoint()->GetPosition().z);
  for (int i = 0; i < lineSegments; ++i) {
    l->SetPosition(i, Lerp(from, to, float(i) / float(lineSegments)));
  }
}

void Mind_PongLane::SpawnProjectile(int noteType, bool player) {
  const Mind_Pong& pong = *Mind_Pong::instance;
  const Vec3 lanePos = GetTransform()->GetPosition();
  // Both kinds share the lane's x and y; the player's note starts at the lane and the other at the
  // spawn point's depth.
  const Vec3 at = player ? lanePos : lanePos.WithZ(pong.GetSpawnPoint()->GetPosition().z);
  const Ref<Mind_PongProjectile> note =
      Instantiate(pong.GetProjectileTemplate(), at, Quat::Identity());
  // Parenting keeps the world pose, so the note stays put while its local z becomes the distance
  // from the lane that fraction() reads.
  note->GetTransform()->SetParent(GetTransform(), Keep::WorldPose);
  note->Initialize(noteType, this, player, pong.GetNote(noteType), pong.GetNoteSpeed(noteType));
  (player ? playerProjectileStack : enemyProjectileStack).push_back(note);
}

void Mind_PongLane::NoteIncoming(float speed, int noteType) {
  if (const Ref<Mind_PongButton> button = Mind_Pong::instance->GetButton(noteType)) {
    button->Prompt(speed, id);
  }
}

// With a note in the lane, the press sends one back whatever its type; Kick judges the match when
// they meet. With none, the press is a miss and costs 5 metres of centre. From 3 that gives -2,
// which EveryFrame raises to 0.
void Mind_PongLane::HitNote(Mind_PongButton& button) {
  noteHit = true;
  if (!enemyProjectileStack.empty()) {
    ShowEffect(buttonFX, button.GetTransform()->GetPosition());
    SpawnProjectile(button.noteType, true);
  } else {
    failedNote = true;
    failTimer = failTime;
    button.Frown(fail);
    center -= kCenterStep;
  }
  // Set on a miss too, and it stays set until a running C_Prompt takes it.
  button.noteHit = true;
}

// Settles a crossed pair: equal types push the centre out by 5 metres, different ones pull it in
// by 5. The notes are only queued here, because EveryFrame is still iterating over both stacks and
// erasing from them would invalidate its iterators.
void Mind_PongLane::Kick(Ref<Mind_PongProjectile> playerNote, Ref<Mind_PongProjectile> enemyNote) {
  ExtensionMethods::SafeAdd(projectilesToDelete, playerNote);
  ExtensionMethods::SafeAdd(projectilesToDelete, enemyNote);
  const bool match = playerNote->id == enemyNote->id;
  center += match ? kCenterStep : -kCenterStep;
  ShowEffect(match ? hitFX : destroyFX,
             playerProjectileStack.front()->GetTransform()->GetPosition());
}

void Mind_PongLane::FailNote(Vec3 position) {
  ShowEffect(destroyFX, position);
  failedNote = true;
  failTimer = failTime;
}

void Mind_PongLane::ShowEffect(const Ref<SceneObject>& effect, Vec3 position) const {
  if (effect) Destroy(Instantiate(effect, position, Quat::Identity()), kEffectLife);
}

// Looks in both stacks, so callers need not know whose note it is.
void Mind_PongLane::Remove(const Ref<Mind_PongProjectile>& note) {
  std::erase(playerProjectileStack, note);
  std::erase(enemyProjectileStack, note);
}

void Mind_PongLane::EveryFrame() {
  if (!Mind_Pong::instance) return;
  if (centerLine) {
    centerLine->SetLocalPosition(Lerp(centerLine->GetLocalPosition(), Vec3::Forward() * center,
                                      kCenterLineRate * Time::Delta()));
  }
  for (auto enemy = enemyProjectileStack.rbegin(); enemy != enemyProjectileStack.rend(); ++enemy) {
    for (auto mine = playerProjectileStack.rbegin(); mine != playerProjectileStack.rend(); ++mine) {
      // Incoming notes fall from the far end while the player's rise from 0, so a smaller fraction
      // means they have passed each other: 0.48 against 0.5 is a hit. Equal fractions wait for
      // another frame.
      if ((*enemy)->fraction() < (*mine)->fraction()) Kick(*mine, *enemy);
    }
  }
  failTimer -= Time::Delta();
  if (failTimer < 0.0f) failedNote = false;
  UpdateLine();
  // Runs after the pair loop and the line, which both read the stacks. Each note is taken off its
  // stack before it is destroyed.
  for (auto it = projectilesToDelete.rbegin(); it != projectilesToDelete.rend(); ++it) {
    if (!*it) continue;
    Remove(*it);
    (*it)->DestroyProjectile();
  }
  projectilesToDelete.clear();
  // Comes last, so the kicks of this frame and any misses since the previous one end up between
  // the lane and the spawn point.
  center = Math::Clamp(center, 0.0f, Mind_Pong::instance->GetSpawnPoint()->GetLocalPosition().z);
}

void Mind_PongLane::UpdateLine() {
  // Skips a line whose points were never laid out at start, since the loop reads each point's old
  // height.
  if (!l || l->GetPositionCount() < lineSegments) return;
  const Vec3 lanePos = GetTransform()->GetPosition();
  const float spawnZ = Mind_Pong::instance->GetSpawnPoint()->GetPosition().z;
  for (int i = 0; i < lineSegments; ++i) {
    const float share = float(i) / float(lineSegments);
    float f = 1.0f;
    if (!playerProjectileStack.empty()) {
      // Finds the distance, as a share of the lane, from this point to the nearest player's note.
      // Infinity lets the first note win the comparison.
      f = Math::kInfinity;
      for (const Ref<Mind_PongProjectile>& note : playerProjectileStack) {
        f = Math::Min(f, Math::Abs(share - note->fraction()));
      }
    }
    const float w = failedNote ? 2.0f * Math::Sin(Random::Range(0.0f, Math::kTwoPi))
                               : Math::Sin(Time::Now() + float(i));
    // A point right at a note rises 1 metre above the lane. At a distance of 0.05 the weight is
    // 0.5, halfway down to the ripple, which reaches 0.05 when calm and 0.1 after a failure.
    const float height = lanePos.y + Math::Lerp(1.0f, w / 20.0f, kBumpReach * f);
    const Vec3 was = l->GetPosition(i);
    // Only the height is eased from its old value; x and z are set outright, so the line follows a
    // moved lane at once.
    l->SetPosition(i, Vec3(lanePos.x, Math::Lerp(was.y, height, kLineRate * Time::Delta()),
                           lanePos.z + (spawnZ - lanePos.z) * share));
  }
}

VP_DESCRIBE(Mind_Pong, Component) {
  VP_FIELDS(spawnPoint, lanes, projectile, buttons, noteSpeeds, notes);
  VP_OPERATIONS(Setup);
}

void Mind_Pong::WhenWoken() {
  instance = this;
  if (!buttons) return;
  // Numbers follow the order of the children, and children without a button use none up. That
  // order must match notes and noteSpeeds, which share the index.
  int noteType = 0;
  for (const Ref<Transform>& child : buttons->GetChildren()) {
    if (const Ref<Mind_PongButton> button =
            child->GetSceneObject()->FindComponent<Mind_PongButton>()) {
      button->noteType = noteType;
      button->SetOwnSprite(GetNote(noteType));
      if (button->sprite) button->sprite->SetSprite(GetNote(noteType));
      buttonScripts.push_back(button);
      ++noteType;
    }
  }
  // Returns false so it can stand on the right of ||, logging just when a check fails. The &&
  // stops at the first shortage, so a second one is not reported.
  const auto refuse = [this](std::string_view field) {
    Log::Error("Mind pong {}: {} has fewer entries than the note sprites, so no note is sent",
               GetSceneObject()->GetName(), field);
    return false;
  };
  setUpWhole = (noteSpeeds.size() >= notes.size() || refuse("noteSpeeds")) &&
               (buttonScripts.size() >= notes.size() || refuse("the buttons"));
}

void Mind_Pong::WhenDestroyed() {
  if (instance == this) instance = nullptr;
}

Ref<Mind_PongButton> Mind_Pong::GetButton(int noteType) const {
  return noteType >= 0 && noteType < static_cast<int>(buttonScripts.size())
             ? buttonScripts[noteType]
             : nullptr;
}

// Buttons may outnumber notes; the extra ones get a null sprite here.
Ref<Sprite> Mind_Pong::GetNote(int noteType) const {
  return noteType >= 0 && noteType < static_cast<int>(notes.size()) ? notes[noteType] : nullptr;
}

float Mind_Pong::GetNoteSpeed(int noteType) const {
  return noteType >= 0 && noteType < static_cast<int>(noteSpeeds.size()) ? noteSpeeds[noteType]
                                                                         : 0.0f;
}

void Mind_Pong::Step() {
  if (lanes.empty() || !setUpWhole) return;
  if (const Ref<Mind_PlayerControls> anchor = Mind_PlayerControls::instance) {
    Transform& anchorT = *anchor->GetTransform();
    // The target lies on the world's z axis at the first lane's centre, so the other lanes do not
    // move the player. Within 0.2 metres the anchor rests.
    const Vec3 goal = Vec3::Forward() * lanes.front()->center;
    if (Distance(anchorT.GetPosition(), goal) > kAnchorSlack) {
      anchorT.SetPosition(MoveTowards(anchorT.GetPosition(), goal, kAnchorSpeed * Time::Delta()));
    }
  }
  if (Time::Now() <= timer || notes.empty()) return;
  // Despite their names, minSpeed and maxSpeed bound the wait in seconds before the next note.
  timer = Time::Now() + Random::Range(minSpeed, maxSpeed);
  // Both lists are known to hold something here, so each random index has an entry to pick.
  lanes[Random::Index(lanes.size())]->SpawnProjectile(Random::Index(notes.size()), false);
}

void Mind_Pong::Hide(bool hide) {
  for (const Ref<Mind_PongButton>& button : buttonScripts) button->Hide(hide);
}

}  // namespace vp
