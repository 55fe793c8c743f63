#pragma once

#include <set>

#include "game/core/pooling/object_pool.h"
#include "game/dialogue/subtitles/subtitle_data.h"
#include "game/dialogue/subtitles/subtitle_widgets.h"

namespace vp {

class PauseStateHelper;

/// Shows subtitles as a short stack in front of the player's eyes. New lines go below the older
/// ones; lines leave oldest first, and the stack then scrolls up.
class SubtitleDisplayController final : public Component {
 public:
  static inline Ref<SubtitleDisplayController> I;

  /// While on, the lines of roommates who are not near the player's room are dropped.
  static void SetIsSkippingDistantRoommates(bool isSkipping);

  void AddLine(const SubtitleLine& line);
  /// Also forgets who spoke, so that every speaker is named again.
  void ClearActiveDialog();
  void SuppressCharacterName(NpcIdentity identity) { _suppressedCharacterNames.insert(identity); }
  void UnSuppressCharacterName(NpcIdentity identity) { _suppressedCharacterNames.erase(identity); }
  /// Moves the display to a local offset, at `speed` units an unscaled second.
  void SetRootOffset(Vec3 offset, float speed);
  void SetPauseState(bool isPaused);
  bool TryGetArrowTarget(NpcIdentity identity, Ref<Transform>& target) const;

  /// Oldest first.
  std::vector<std::string> GetShownTexts() const;

 private:
  VP_DESCRIBED(SubtitleDisplayController);

  struct ActiveCharacter {
    int NumActiveLines = 0;
    /// The game time of the speaker's previous line.
    float LastCharacterTagTime = 0.0f;
    Ref<SubtitleDirectionalArrow> ActiveArrow;
  };

  void WhenWoken() override;
  void WhenDestroyed() override;
  void AfterFrame() override;
  void OnEnterLoadingScreen();

  bool IsDistantRoommate(NpcIdentity identity) const;
  void GiveArrow(NpcIdentity identity, ActiveCharacter& character, Color color);
  /// 0 or negative: the block grows downward.
  float GetBlockHeight() const;
  Vec3 GetBlockCenter() const;
  Vec2 GetBlockSize() const;
  /// At a desk, raises the block, and shrinks it where it must, so that its every line lies within
  /// the window's view, whatever its size.
  void KeepWithinTheView();

  Routine C_RunLines();
  /// True when any has run out.
  bool TickLives();
  /// Answers its height.
  float RemoveOldestLine();
  Routine C_ScrollUp(float distance);
  void RewindScroll();
  Routine C_MoveToOffset();

  Ref<SubtitleDisplayObject> _template;
  Ref<SubtitleDirectionalArrow> _arrowTemplate;
  Ref<Transform> _displayRoot;
  Ref<Transform> _lineParent;
  Ref<SubtitleMetaMapping> _mapping;
  float _baseLineLife = 1.0f;
  float _additionalDelayPerChar = 0.01f;
  /// Reaching this many pushes the oldest out, so one fewer rest on screen.
  int _maxLinesOnScreen = 3;
  float _padding = 0.01f;
  float _moveUpDuration = 0.2f;
  /// A speaker who was silent for longer is named again.
  float _timeUntilNextCharacterTag = 10.0f;
  float _baseTextRectWidth = 0.1f;
  float _offsetSpeed = 3.0f;

  Vennport::ObjectPooling::ObjectPool<SubtitleDisplayObject> linePool;
  Vennport::ObjectPooling::ObjectPool<SubtitleDirectionalArrow> arrowPool;
  std::vector<Ref<SubtitleDisplayObject>> _activeObjs;
  std::vector<Ref<SubtitleDirectionalArrow>> _activeArrows;
  std::map<NpcIdentity, ActiveCharacter> _activeCharacters;
  std::map<Ref<SubtitleDisplayObject>, NpcIdentity> _sdoCharacterMapping;
  std::set<NpcIdentity> _suppressedCharacterNames;
  Vec3 lineParentStart;
  Ref<Transform> _block;  // holds the lines and their arrows
  Vec3 _blockStart;
  Ref<Transform> _mostRecentLineAnchor;
  RoutineHandle lineRoutine;
  RoutineHandle offsetRoutine;
  Vec3 _offsetGoal;
  std::shared_ptr<PauseStateHelper> pauseHelper;
  bool _isPaused = false;
  bool _isSkippingOtherRoomCharacters = false;
};

}  // namespace vp
