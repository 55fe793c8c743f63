#pragma once

#include <optional>
#include <vector>

#include "game/rhythm/game/vp_note_object.h"

namespace vp {

class SpaSteamFXJet;
class TunnelNoteData;
class TunnelNoteRing;
class VPAudioEvent;

/// A steam tunnel four beats long: entering fills the mech with steam, its rings puff as the mech
/// passes, and leaving clears the steam and heals the mech. It belongs to the steam room.
class TunnelNoteObject final : public VPNoteObject {
 public:
  void Initialize(QMNoteDataPtr noteData, Ref<QMRhythmGameSettings> rhythmGameSettings,
                  Ref<Transform> parent, Ref<QMRhythmGameManager> manager) override;
  /// The score stays as it is.
  float UpdateScore(float beatTimeSinceChapterStart, float currentNoteScore) override;
  NoteDataType GetNoteDataType() const override;

  void Activate();
  void Deactivate();
  Routine DeactivateSteamOnTimer(float duration);

 private:
  VP_DESCRIBED(TunnelNoteObject);

  void WhenStarted() override;

  Ref<Transform> _tunnelVisualParent;
  float _steamActivationDurationSeconds = 1.0f;
  Ref<VPAudioEvent> _steamSFX;
  Ref<VPAudioEvent> _steamEnd;
  std::vector<Ref<TunnelNoteRing>> _tunnelRings;
  std::optional<bool> _shouldActivate;
  std::shared_ptr<TunnelNoteData> _tunnelNoteData;
};

/// A ring inside a tunnel, with the steam jets that puff as the mech passes it.
class TunnelNoteRing final : public Component {
 public:
  /// Gathers its jets, inactive ones included, and switches them off.
  void Initialize();
  void ActivateSteam();
  Routine TurnOffDelayed();

  /// Its place along the tunnel, 0 to 1.
  float FractionInTunnel = 0.0f;

 private:
  VP_DESCRIBED(TunnelNoteRing);

  std::vector<Ref<SpaSteamFXJet>> _steamJets;
};

}  // namespace vp
