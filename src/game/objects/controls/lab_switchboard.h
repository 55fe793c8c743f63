#pragma once

#include "engine/scene/component.h"

namespace vp {

class PunchOutlet;
class TopiaryLabMusicManager;
class TopiaryLabSceneController;
class VPAudioEvent;
class VPBarkPlayer;

/// The panel of the research labs. The scene wires its controls to the toggles, and shows the icons
/// for the start: lights on, fans and music off.
class LabSwitchboard final : public Component {
 public:
  struct SwitchboardIconPair {
    Ref<SceneObject> onIcon;
    Ref<SceneObject> offIcon;

    void ToggleOn(bool on) const;

    VP_DESCRIBED(SwitchboardIconPair);
  };

  // These four also prompt a remark.
  void ToggleLights();
  void ToggleFans();
  void ToggleSong();
  /// Flips the lock of each outlet; the icons show the last.
  void UnlockOffice();

  void TurnOnLights() { SetLights(true); }
  /// They come back on by themselves.
  void TurnOffLights() { SetLights(false); }
  void TurnOnFans() { SetFans(true); }
  void TurnOffFans() { SetFans(false); }
  void PlayFunSong() { SetSong(true); }
  void StopFunSong() { SetSong(false); }

 private:
  VP_DESCRIBED(LabSwitchboard);

  void EveryFrame() override;
  void SetLights(bool on);
  void SetFans(bool on);
  void SetSong(bool on);
  void TryBark();

  Ref<TopiaryLabSceneController> sceneController;
  Ref<VPAudioEvent> lightsOnSound;
  Ref<VPAudioEvent> lightsOffSound;
  Ref<TopiaryLabMusicManager> musicManager;
  std::vector<Ref<PunchOutlet>> officePlugs;
  Ref<VPBarkPlayer> barkPlayer;
  SwitchboardIconPair lightsIconPair;
  SwitchboardIconPair fanIconPair;
  SwitchboardIconPair musicIconPair;
  SwitchboardIconPair lockIconPair;      // on means unlocked
  float timeToTurnLightsBackOn = 15.0f;  // pause-friendly seconds

  float timeLightsOff = 0.0f;
  bool lightsOn = true;
  bool fansOn = false;
  bool songOn = false;
};

}  // namespace vp
