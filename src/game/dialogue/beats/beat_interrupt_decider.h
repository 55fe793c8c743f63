#pragma once

#include "game/dialogue/dialogue_fwd.h"

namespace vp {

/// Says whether other dialogue may cut into a conversation beat.
class BeatInterruptDecider {
 public:
  using Beat = VPConversationBeatInstance;
  using Line = VPDialoguePlaybackInstance;

  virtual ~BeatInterruptDecider() = default;

  /// About a participant's playing line.
  virtual bool CanInterrupt(const Beat& beat, const Line& dgToInterrupt,
                            const Line& dgThatIsInterrupting) = 0;
  /// About a silent participant.
  virtual bool CanPlayOnNonplayingSource(const Beat& beat, const Line& dialogue,
                                         bool& beatNeedsToPause) = 0;

  /// Whether the line, started now, ends `cutoffTolerance` seconds before its speaker's next.
  static bool DoesDialogueFitBeforeNextClip(const Beat& beat, const VPDialogueData& line,
                                            float cutoffTolerance);
  bool DoesDialogueFitBeforeNextClip(const Beat& beat, const Line& dialogue,
                                     float cutoffTolerance) const;

 protected:
  /// With the tolerance of the beat's asset.
  bool Fits(const Beat& beat, const Line& dialogue) const;
};

/// The default: follows the two rules of the beat's asset.
class BeatInterruptDeciderConfigBased : public BeatInterruptDecider {
 public:
  bool CanInterrupt(const Beat& beat, const Line&, const Line&) override;
  bool CanPlayOnNonplayingSource(const Beat& beat, const Line& dialogue,
                                 bool& beatNeedsToPause) override;
};

/// Pauses the beat for a line that does not fit.
class BeatInterruptDeciderAlwaysAllow : public BeatInterruptDecider {
 public:
  bool CanInterrupt(const Beat&, const Line&, const Line&) override { return true; }
  bool CanPlayOnNonplayingSource(const Beat& beat, const Line& dialogue,
                                 bool& beatNeedsToPause) override;
};

class BeatInterruptDeciderAlwaysDeny : public BeatInterruptDecider {
 public:
  bool CanInterrupt(const Beat&, const Line&, const Line&) override { return false; }
  bool CanPlayOnNonplayingSource(const Beat&, const Line&, bool& beatNeedsToPause) override;
};

/// Admits only lines that fit into a participant's silence.
class BeatInterruptDeciderOnlyNonspeaking : public BeatInterruptDecider {
 public:
  bool CanInterrupt(const Beat&, const Line&, const Line&) override { return false; }
  bool CanPlayOnNonplayingSource(const Beat& beat, const Line& dialogue,
                                 bool& beatNeedsToPause) override;
};

}  // namespace vp
