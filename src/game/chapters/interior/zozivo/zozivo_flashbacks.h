#pragma once

#include "game/chapters/interior/zozivo/base_zozivo_flashback_sequence.h"
#include "game/npc/vp_spatial_target.h"

namespace vp {

class VPNpc;
class ZodidaFannyPack;

/// The first memory: how Zozivo survived. The player may take the headset off as often as they
/// like; Zozivo puts it back on each time.
class ZozivoFlashbackSequence1Survivor final : public BaseZozivoFlashbackSequence {
 public:
  float GooRequiredToTriggerHeadset() const override { return 125.0f; }
  void SetupRequest() override;
  bool CompletedHeadsetActivities() const override { return HeadsetActivitiesCompleted; }
  void SaveProgressAfterSequence() override;

 protected:
  Routine SummonPlayerSubsequence() override;
  Routine BeforeHeadsetSubsequence() override;
  Routine DuringHeadsetSubsequence() override;
  Routine AfterHeadsetSubsequence() override;
  Routine ShooPlayerSubsequence() override;

 private:
  VP_DESCRIBED(ZozivoFlashbackSequence1Survivor);

  Ref<VPDialogueData> dg_initialCallToBatteryRoom1;
  Ref<VPBarkContainer> bc_callToBatteryRoomBarks;
  Ref<VPDialogueData> dg_beforeHeadsetInitialDialogue;
  Ref<VPBarkContainer> bc_putOnHeadsetBarks;
  Ref<VPDialogueData> dg_forceHeadsetDialogue;
  Ref<VPDialogueData> dg_endingDialogue;
};

/// The second memory: how Zozivo joined. From the third forced wearing the headset stays on.
class ZozivoFlashbackSequence2ZozivoJoins final : public BaseZozivoFlashbackSequence {
 public:
  float GooRequiredToTriggerHeadset() const override { return 150.0f; }
  void SetupRequest() override;
  bool CompletedHeadsetActivities() const override { return HeadsetActivitiesCompleted; }
  void SaveProgressAfterSequence() override;

 protected:
  Routine SummonPlayerSubsequence() override;
  Routine BeforeHeadsetSubsequence() override;
  Routine DuringHeadsetSubsequence() override;
  Routine AfterHeadsetSubsequence() override;
  Routine ShooPlayerSubsequence() override;

 private:
  VP_DESCRIBED(ZozivoFlashbackSequence2ZozivoJoins);

  Ref<VPDialogueData> dg_initialCallToBatteryRoom1;
  Ref<VPBarkContainer> bc_callToBatteryRoomBarks;
  Ref<VPDialogueData> dg_beforeHeadsetInitialDialogue1;
  Ref<VPDialogueData> dg_beforeHeadsetInitialDialogue2;
  Ref<VPBarkContainer> bc_putOnHeadsetBarks;
  Ref<VPBarkContainer> bc_abandonBatteryRoomBarks;
  Ref<VPDialogueData> dg_forceHeadsetDialogue1;
  Ref<VPDialogueData> dg_forceHeadsetDialogue2;
  Ref<VPDialogueData> dg_forceHeadsetDialogue3;
  Ref<VPDialogueData> dg_endingDialogue;
  Ref<VPDialogueData> dg_endingRambleDialogue;
};

/// The third memory: Zozivo's good life. From the third removal the headset stays on.
class ZozivoFlashbackSequence3LivingLaVidaZozivo final : public BaseZozivoFlashbackSequence {
 public:
  float GooRequiredToTriggerHeadset() const override { return 200.0f; }
  void SetupRequest() override;
  bool CompletedHeadsetActivities() const override { return HeadsetActivitiesCompleted; }
  void SaveProgressAfterSequence() override;

 protected:
  Routine SummonPlayerSubsequence() override;
  Routine BeforeHeadsetSubsequence() override;
  Routine DuringHeadsetSubsequence() override;
  Routine AfterHeadsetSubsequence() override;
  Routine ShooPlayerSubsequence() override;

 private:
  VP_DESCRIBED(ZozivoFlashbackSequence3LivingLaVidaZozivo);

  Ref<VPDialogueData> dg_initialCallToBatteryRoom1;
  Ref<VPBarkContainer> bc_callToBatteryRoomBarks;
  Ref<VPDialogueData> dg_beforeHeadsetInitialDialogue;
  Ref<VPDialogueData> dg_putThisOnDialogue;
  Ref<VPBarkContainer> bc_putOnHeadsetBarks;
  Ref<VPBarkContainer> bc_abandonBatteryRoomBarks;
  Ref<VPDialogueData> dg_forceHeadsetDialogue1;
  Ref<VPDialogueData> dg_forceHeadsetDialogue2;
  Ref<VPDialogueData> dg_forceHeadsetDialogue3;
  Ref<VPDialogueData> dg_endingDialogue;
};

/// In the third memory's scene: the headsets worn as it loads cannot be taken off.
class ZozivoFlashbackSequence3Lockout final : public Component {
 private:
  VP_DESCRIBED(ZozivoFlashbackSequence3Lockout);

  void WhenStarted() override;
};

/// The last memory, which the endgame asks for: Zodida comes into the battery room, talks with
/// Zozivo and shoots him her goo before he hands over the headset. It needs no goo and takes the
/// scheduler over at once.
class ZozivoFlashbackSequence4Decimation final : public BaseZozivoFlashbackSequence {
 public:
  static constexpr float kCallAgainSeconds = 20.0f;
  static constexpr float kZodidaGlanceSeconds = 2.0f;
  static constexpr float kGooGrowSeconds = 1.0f;
  static constexpr float kGooFlySeconds = 4.0f;
  static constexpr float kGooShrinkSeconds = 1.0f;
  static constexpr float kGooScale = 0.4f;

  float GooRequiredToTriggerHeadset() const override { return 0.0f; }
  void SetupRequest() override;
  bool CompletedHeadsetActivities() const override { return HeadsetActivitiesCompleted; }
  void SaveProgressAfterSequence() override;
  Routine GetPlayerAttention() override;

 protected:
  Routine SummonPlayerSubsequence() override;
  Routine BeforeHeadsetSubsequence() override;
  Routine DuringHeadsetSubsequence() override;
  Routine AfterHeadsetSubsequence() override;
  Routine ShooPlayerSubsequence() override;

 private:
  VP_DESCRIBED(ZozivoFlashbackSequence4Decimation);

  Routine ZodidaSays(Ref<VPDialogueData> line);
  Routine ZozivoSays(Ref<VPDialogueData> line);
  void ZodidaLooksAt(const VPSpatialTarget& target);
  Routine C_ZodidasGooToZozivo(Ref<ZodidaFannyPack> fannyPack);

  Ref<VPDialogueData> dg_initialCallToBatteryRoom1;
  Ref<VPDialogueData> dg_forceHeadsetDialogue1;
  Ref<VPDialogueData> dg_forceHeadsetDialogue2;
  Ref<VPDialogueData> dg_forceHeadsetDialogue3;
  Ref<VPDialogueData> dg_BUHS_p_mad_CoExist;
  Ref<VPDialogueData> dg_BUHS_p_btr_MmmQuite;
  Ref<VPDialogueData> dg_BUHS_p_mad_BetterExplain;
  Ref<VPDialogueData> dg_BUHS_p_btr_AndMore;
  Ref<VPDialogueData> dg_BUHS_p_mad_FirstLetsGoss;
  Ref<VPDialogueData> dg_BUHS_p_btr_GoOn;
  Ref<VPDialogueData> dg_BUHS_p_mad_CertainIndividuals;
  Ref<VPDialogueData> dg_BUHS_p_btr_ThatMeans;
  Ref<VPDialogueData> dg_BUHS_p_mad_PartsOfZavod;
  Ref<VPDialogueData> dg_BUHS_p_btr_Wha;
  Ref<VPDialogueData> dg_BUHS_p_mad_MaybeWeCanConvince;
  Ref<VPDialogueData> dg_BUHS_p_btr_Transcendent;
  Ref<VPDialogueData> dg_BUHS_r_mad_EarlyExit;
  Ref<VPDialogueData> dg_BUHS_r_btr_NeedSomeMeTime;
  Ref<VPDialogueData> dg_BUHS_r_mad_Understandable;
  /// Carried for the scene; the flashback reads none of them.
  Ref<VPBarkContainer> bc_callToBatteryRoomBarks;
  Ref<Component> _restrictionController;
  Ref<Transform> _spatialTargetHeadset;

  VPSpatialTarget _spatialTargetPlayerHead;
  VPSpatialTarget _spatialTargetZodida;
  VPSpatialTarget _spatialTargetZozivo;
  Ref<VPNpc> _zodidaNPC;
};

}  // namespace vp
