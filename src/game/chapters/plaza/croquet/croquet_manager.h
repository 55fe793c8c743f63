#pragma once

#include <vector>

#include "engine/base/enum.h"
#include "engine/scene/component.h"
#include "game/dialogue/dialogue_fwd.h"

namespace vp {

class Collider;
struct Color;
class CroquetBall;
class CroquetMalletBehaviour;
class CroquetMound;
class CroquetNPC;
class CroquetSequence;
class ParticleSystem;
class Text;
class Wicket;

/// The rules of the plaza's croquet: the course, the three balls, whose turn it is among the two
/// players of the plaza, what a pass through a wicket and a strike mean, and who comments them.
class CroquetManager final : public Component {
 public:
  enum class Player { vazer = 0, vurara = 1, player = 2 };
  enum class Reaction {
    Score = 0,
    Miss = 1,
    Hit = 2,
    Interfere = 3,
    Cheat = 4,
    Win = 5,
    OpponentScore = 6,
    OpponentMiss = 7,
    OpponentWin = 8,
    WicketOnMound = 9,
    WicketMoving = 10,
    StakeMoving = 11,
    HoleInGround = 12,
  };

  /// Every piece of the course reaches the rules through it.
  static inline Ref<CroquetManager> i;

  bool running = false;
  /// The player of the plaza whose turn it is; the player is never part of the turn.
  Player turn = Player::vazer;
  /// The ball whose shot is being watched.
  Ref<CroquetBall> curBall;
  bool scored = false;
  /// In the order every ball passes them; the last is the final target.
  std::vector<Ref<Wicket>> wickets;
  std::vector<Ref<CroquetMound>> mounds;
  Ref<CroquetBall> playerBall;
  Ref<CroquetBall> vuraraBall;
  Ref<CroquetBall> vazerBall;
  /// The first is the player's.
  std::vector<Ref<CroquetMalletBehaviour>> mallets;
  Ref<CroquetNPC> Vazer;
  Ref<CroquetNPC> Vurara;
  Ref<ParticleSystem> goal;
  Ref<ParticleSystem> ballHit;
  Ref<VPBarkContainer> missBark;
  Ref<VPBarkContainer> scoreBark;
  Ref<VPBarkContainer> shootBark;
  BarkInstancePtr missInstance;
  BarkInstancePtr scoreInstance;
  BarkInstancePtr shootInstance;
  Ref<Collider> gameplayBounds;
  Ref<CroquetSequence> sequence;
  // Kept for content; not written.
  Ref<Text> debug;
  Ref<Text> debugGoal;

  /// None once the ball has passed them all.
  Ref<Wicket> GetGoal(const CroquetBall& ball) const;
  /// A mallet or a shot of one of the plaza's players struck the ball.
  void BallHit(Ref<CroquetBall> ball, Player hitter);
  /// A ball came into a wicket's volume.
  void Goal(Ref<CroquetBall> ball, Ref<Wicket> wicket);
  /// Vurara comments for himself; Vazer for herself and for the player.
  void PlayReaction(Player player, Reaction reaction);
  void RazozeReaction(Reaction reaction);
  /// Ties go to the players of the plaza, and between them to Vazer.
  Ref<CroquetBall> GetNearestBall(const Transform& from) const;
  void RegisterRocquet() {}

  Ref<CroquetNPC> NpcOf(Player player) const;
  Ref<CroquetBall> BallOf(Player player) const;

  /// Whichever of the three belongs to `player`.
  template <class T>
  static T ForPlayer(Player player, T vazer, T vurara, T ofPlayer) {
    switch (player) {
      case Player::vazer:
        return vazer;
      case Player::vurara:
        return vurara;
      case Player::player:
        break;
    }
    return ofPlayer;
  }
  /// What a pass through a wicket is coloured with.
  static Color GetPlayerColor(Player player);

  /// Pops the mounds in one after another.
  Routine Initialize();
  /// Lowers the mounds and shrinks the wickets one after another.
  Routine HideCourse();

 private:
  VP_DESCRIBED(CroquetManager);

  void WhenWoken() override;
  void WhenDestroyed() override;
  void EveryFrame() override;

  void Step();
  void SwitchTurn();
  /// The player of `turn` plays unless it has won, then the other, unless both have.
  void PlayNextTurn();
};
VP_ENUM(CroquetManager::Player, vazer, vurara, player);
VP_ENUM(CroquetManager::Reaction, Score, Miss, Hit, Interfere, Cheat, Win, OpponentScore,
        OpponentMiss, OpponentWin, WicketOnMound, WicketMoving, StakeMoving, HoleInGround);

}  // namespace vp
