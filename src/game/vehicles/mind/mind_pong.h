#pragma once

#include <vector>

#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/routine.h"

namespace vp {

class LineRenderer;
class Mind_PongLane;
class Sprite;
class SpriteRenderer;

/// A note on a pong lane: incoming ones travel down it toward the player, the player's up it.
class Mind_PongProjectile final : public Component {
 public:
  Ref<Mind_PongLane> lane;
  float speed = 1.0f;  // metres a second along minus its forward
  bool player = false;
  bool signalPlayer = false;  // its button was told of it
  int id = 0;                 // the note type
  Ref<SpriteRenderer> r;

  void Initialize(int noteType, Ref<Mind_PongLane> ownLane, bool isPlayers, Ref<Sprite> sprite,
                  float noteSpeed);
  /// Its share of the lane's length, from the player's end.
  float fraction() const;
  void DestroyProjectile();

 private:
  VP_DESCRIBED(Mind_PongProjectile);

  void EveryFrame() override;
};

/// One of the pong stage's buttons, which the baton strikes. It lights up as a note of its type
/// nears.
class Mind_PongButton final : public Component {
 public:
  Ref<Mind_PongLane> lane;
  int noteType = 0;  // its index among the buttons
  Ref<SpriteRenderer> sprite;
  bool noteHit = false;

  /// Struck by the baton.
  void Trigger();
  /// Slides down out of sight, or back up.
  void Hide(bool hide);
  /// Lights up while a note of its type comes down lane `laneId` at `speed`.
  void Prompt(float speed, int laneId);
  /// The fail sprite in red for half a second, then its own in grey.
  void Frown(Ref<Sprite> failSprite);
  void SetOwnSprite(Ref<Sprite> own) { ownSprite = own; }

 private:
  VP_DESCRIBED(Mind_PongButton);

  void WhenWoken() override;
  Routine C_Hide(bool hide);
  Routine C_Prompt(float speed, int laneId);
  Routine C_Frown(Ref<Sprite> failSprite);

  Ref<SceneObject> notePrompt;
  Vec3 startPos;
  Ref<Sprite> ownSprite;
  RoutineHandle hideRoutine;
};

/// A lane of the pong stage. Its centre is its score: kicks that match push it away from the
/// player, and misses and mismatches draw it nearer.
class Mind_PongLane final : public Component {
 public:
  std::vector<Ref<Mind_PongProjectile>> playerProjectileStack;
  std::vector<Ref<Mind_PongProjectile>> enemyProjectileStack;
  float center = 10.0f;  // metres from the player's end
  int id = 0;
  bool noteHit = false;

  void SpawnProjectile(int noteType, bool player);
  void NoteIncoming(float speed, int noteType);
  void HitNote(Mind_PongButton& button);
  void Kick(Ref<Mind_PongProjectile> playerNote, Ref<Mind_PongProjectile> enemyNote);
  void FailNote(Vec3 position);
  /// The spawn point's z less the player anchor's.
  float distance() const;
  void Remove(const Ref<Mind_PongProjectile>& note);

 private:
  VP_DESCRIBED(Mind_PongLane);

  void WhenStarted() override;
  void EveryFrame() override;
  void ShowEffect(const Ref<SceneObject>& effect, Vec3 position) const;
  void UpdateLine();

  Ref<LineRenderer> l;
  int lineSegments = 100;
  Ref<Sprite> fail;
  Ref<SceneObject> buttonFX;
  Ref<SceneObject> hitFX;
  Ref<SceneObject> destroyFX;
  std::vector<Ref<Mind_PongProjectile>> projectilesToDelete;
  Ref<Transform> centerLine;
  bool failedNote = false;
  float failTimer = 0.0f;
  float failTime = 0.25f;  // seconds of jitter
};

/// The pong stage of the mind mini-game: notes come down lanes, and the player answers each with
/// the button of its type.
class Mind_Pong final : public Component {
 public:
  static inline Ref<Mind_Pong> instance;
  /// Seconds between incoming notes, at random.
  static constexpr float minSpeed = 1.0f;
  static constexpr float maxSpeed = 2.0f;

  /// Every frame of the pong stage.
  void Step();
  void Hide(bool hide);
  void Setup() { Hide(false); }

  Ref<Transform> GetSpawnPoint() const { return spawnPoint; }
  Ref<Mind_PongButton> GetButton(int noteType) const;
  Ref<Sprite> GetNote(int noteType) const;
  float GetNoteSpeed(int noteType) const;
  Ref<Mind_PongProjectile> GetProjectileTemplate() const { return projectile; }
  const std::vector<Ref<Mind_PongLane>>& GetLanes() const { return lanes; }

 private:
  VP_DESCRIBED(Mind_Pong);

  void WhenWoken() override;
  void WhenDestroyed() override;

  Ref<Transform> spawnPoint;
  std::vector<Ref<Mind_PongLane>> lanes;
  Ref<Mind_PongProjectile> projectile;
  Ref<Transform> buttons;  // the parent of the buttons, in their order
  std::vector<float> noteSpeeds;
  std::vector<Ref<Sprite>> notes;
  float timer = 0.0f;  // game time of the next incoming note
  std::vector<Ref<Mind_PongButton>> buttonScripts;
  bool setUpWhole = false;
};

}  // namespace vp
