#pragma once

#include "engine/math/vector.h"
#include "game/rhythm/base/qm_song_data.h"
#include "game/rhythm/game/touch_note_base_object.h"
#include "game/rhythm/stages/credits_enums.h"

namespace vp {

/// A note struck with a hand. The credit fields serve the credits stage alone.
class TouchNoteData final : public QMNoteData {
 public:
  float MaximumPossibleScore() const override { return 1.0f; }
  float EndBeatTime() const override { return BeatTime; }

  Vec2 NotePosition() const { return Position; }
  TouchNoteBaseObject::Angle NoteCutAngle() const { return CutAngle; }
  const std::string& NoteCreditHeader() const { return CreditHeader; }
  const std::string& NoteCreditLine1() const { return m_creditLine1; }
  const std::string& NoteCreditLine2() const { return m_creditLine2; }
  const std::string& NoteCreditLine3() const { return m_creditLine3; }
  CreditsIllustration NoteCreditIllustration() const { return CreditIllustration; }
  CreditsPlacement NoteCreditPlacement() const { return CreditPlacement; }
  bool NoteShowCreditIllustrationWithText() const { return ShouldShowCreditIllustrationWithText; }

  /// Across the lane, in metres before scaling.
  Vec2 Position;
  TouchNoteBaseObject::Angle CutAngle = TouchNoteBaseObject::Angle::None;
  std::string CreditHeader;
  std::string m_creditLine1;
  std::string m_creditLine2;
  std::string m_creditLine3;
  CreditsIllustration CreditIllustration = CreditsIllustration::None;
  CreditsPlacement CreditPlacement = CreditsPlacement::Auto;
  bool ShouldShowCreditIllustrationWithText = false;

 private:
  VP_DESCRIBED(TouchNoteData);
};

/// A curve of points to sweep a hand through. Its length in beats is also its maximum score.
class SplineNoteData final : public QMNoteData {
 public:
  struct SplineNotePoint {
    /// Beats after the note's start.
    float RelativeBeatTime = 0.0f;
    Vec2 Position;

    VP_DESCRIBED(SplineNotePoint);
  };

  float MaximumPossibleScore() const override { return NoteLength(); }
  float EndBeatTime() const override;

  float NoteDensity() const { return Density; }
  /// Sorted by beat; built on the first read.
  const std::vector<SplineNotePoint>& NotePositionData() const;
  /// The latest point's beat; at least one point is needed.
  float NoteLength() const;

  std::vector<SplineNotePoint> PositionData;
  /// Beads a beat.
  float Density = 2.0f;

 private:
  VP_DESCRIBED(SplineNoteData);

  mutable std::vector<SplineNotePoint> _sortedNotePositionData;
  mutable std::optional<float> _cachedEndBeatTime;
  mutable std::optional<float> _cachedNoteLengthBeats;
};

/// An obstacle beside or above the lane. It ends on its beat, whatever its length.
class WallNoteData final : public QMNoteData {
 public:
  enum class Position { Left = 0, Right = 1, Top = 2 };

  float MaximumPossibleScore() const override { return 0.0f; }
  float EndBeatTime() const override { return BeatTime; }

  Position WallPosition() const { return PositionToPlayer; }
  float LengthBeats() const { return DurationBeats; }

  Position PositionToPlayer = Position::Left;
  float DurationBeats = 4.0f;

 private:
  VP_DESCRIBED(WallNoteData);
};
VP_ENUM(WallNoteData::Position, Left, Right, Top);

/// A steam tunnel four beats long.
class TunnelNoteData final : public QMNoteData {
 public:
  static constexpr float TunnelLengthBeats = 4.0f;

  float MaximumPossibleScore() const override { return 0.0f; }
  float EndBeatTime() const override { return BeatTime + TunnelLengthBeats; }

 private:
  VP_DESCRIBED(TunnelNoteData);
};

/// A chapter with the four kinds of notes of the game.
class VPChapterData final : public QMChapterData {
 public:
  std::vector<std::shared_ptr<WallNoteData>> wallNoteData;
  std::vector<std::shared_ptr<SplineNoteData>> splineNoteData;
  std::vector<std::shared_ptr<TouchNoteData>> touchNoteData;
  std::vector<std::shared_ptr<TunnelNoteData>> tunnelNoteData;

 protected:
  /// Walls, then splines, then touches, then tunnels, each in authored order.
  std::vector<QMNoteDataPtr> NotesInternal() const override;

 private:
  VP_DESCRIBED(VPChapterData);
};

class VPMapData final : public QMMapData {
 public:
  std::vector<std::shared_ptr<VPChapterData>> Chapters;

 protected:
  std::vector<QMChapterDataPtr> ChaptersInternal() const override;

 private:
  VP_DESCRIBED(VPMapData);
};

/// A song of the game: a content asset.
class VPSongData final : public QMSongData {
 public:
  std::shared_ptr<QMMapData> GetMap() const override { return MapData; }
  /// Takes only a `VPMapData`; anything else logs an error and leaves no map.
  void SetMap(std::shared_ptr<QMMapData> map) override;

  std::shared_ptr<VPMapData> MapData;

  /// Refuses a chapter whose tempo is not above 0 and a note that starts outside its chapter:
  /// either would play to the end with nothing to strike.
  void WhenLoaded() override;

 private:
  VP_DESCRIBED(VPSongData);
};

}  // namespace vp
