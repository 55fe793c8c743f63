#pragma once

#include "engine/scene/component.h"
#include "engine/scene/event.h"

namespace vp {

class AlligatorClip;
class Animator;
class BatteryTerminal;
class Material;
class Renderer;
class SplineRope;
class VPAudioEvent;

/// Two clips on cables and two worm-shaped terminals; connected while each clip bites its own.
class WorminalAssembly final : public Component {
 public:
  Event<bool> onConnectednessChange;

  bool IsConnected() const { return isConnected; }
  /// Attaches both clips without the sound of connecting; the event is still raised.
  void InitializeAsAlreadyConnected();

 private:
  VP_DESCRIBED(WorminalAssembly);

  void WhenWoken() override;
  void WhenStarted() override;
  void WhenEnabled() override { UpdateWormSpeed(); }
  void WhenDisabled() override { UpdateWormSpeed(); }

  void RecalculateConnectedness();
  void HasChangedConnectedness(bool connected);
  bool IsPartnerConnected() const;
  void UpdateWormSpeed() const;
  void UpdateWorms() const;

  Ref<AlligatorClip> positiveClip, negativeClip;
  Ref<SplineRope> positiveCable, negativeCable;
  Ref<BatteryTerminal> positiveTerminal, negativeTerminal;
  Ref<VPAudioEvent> sfx_OnConnected, sfx_OnDisconnected;

  // One of a pair, whose worms come alive only while both are connected.
  bool isBushRoomWorminal = false;
  Ref<WorminalAssembly> theOtherWorminal;
  Ref<Animator> positiveAnimator, negativeAnimator;
  float connectedSpeedMult = 1.5f;
  Ref<Material> connectedWormMaterial, disconnectedWormMaterial;
  std::vector<Ref<Renderer>> wormBodyRenderers;

  bool isConnected = false;
  bool allowSFX = true;
};

}  // namespace vp
