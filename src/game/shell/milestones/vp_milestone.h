#pragma once

#include "engine/base/enum.h"

namespace vp {

/// Story progress, in story order. `NONE` is a slot that has reached nothing yet; `START` and `END`
/// are the open bounds of a range. Save files hold the numbers.
enum class VPMilestone {
  NONE = -1,
  START = 0,
  _010_Survey = 10,
  _020_PlazaMain = 20,
  _030_Upload_Daverud = 30,
  _040_PlazaEscape = 40,
  _050_QuietPlace = 50,
  _060_RezovudovWellness = 60,
  _070_Upload_Rezovudov = 70,
  _075_RezovudovWellness_PostUpload = 75,
  _080_AutoWalkRezovudov = 80,
  _090_PlazaDestroyed_BeforeTopiary = 90,
  _100_Topiary_PreUpload = 100,
  _105_Lab_PreUpload = 105,
  _110_Upload_Bush = 110,
  _120_Lab_Escape = 120,
  _125_Topiary_DataEaterFight = 125,
  _130_AutoWalkBush = 130,
  _150_PlazaDestroyed_RedLightDistrict = 150,
  _153_DestroyedTopiary = 153,
  _155_MergeHotel = 155,
  _160_PhoenixCave_FirstVisit = 160,
  _165_TheHeap_BackToRezovudov = 165,
  _170_DestroyedRezovudov_FindDerud = 170,
  _180_Upload_Derud = 180,
  _200_PhoenixCave_Return = 200,
  _210_PlazaDestroyed_ToZodida = 210,
  _220_Upload_Zodida = 220,
  _225_PlazaDestroyed_AfterUploadZodida = 225,
  _230_Climb = 230,
  _240_UpperOffices = 240,
  _250_Trench = 250,
  _260_BoardPrison = 260,
  _270_BoardMechBattle = 270,
  _275_BoardMechEpilogue = 275,
  _280_Maine = 280,
  _290_Credits = 290,
  END = 1000000,
};
VP_ENUM(VPMilestone, NONE, START, _010_Survey, _020_PlazaMain, _030_Upload_Daverud,
        _040_PlazaEscape, _050_QuietPlace, _060_RezovudovWellness, _070_Upload_Rezovudov,
        _075_RezovudovWellness_PostUpload, _080_AutoWalkRezovudov,
        _090_PlazaDestroyed_BeforeTopiary, _100_Topiary_PreUpload, _105_Lab_PreUpload,
        _110_Upload_Bush, _120_Lab_Escape, _125_Topiary_DataEaterFight, _130_AutoWalkBush,
        _150_PlazaDestroyed_RedLightDistrict, _153_DestroyedTopiary, _155_MergeHotel,
        _160_PhoenixCave_FirstVisit, _165_TheHeap_BackToRezovudov,
        _170_DestroyedRezovudov_FindDerud, _180_Upload_Derud, _200_PhoenixCave_Return,
        _210_PlazaDestroyed_ToZodida, _220_Upload_Zodida, _225_PlazaDestroyed_AfterUploadZodida,
        _230_Climb, _240_UpperOffices, _250_Trench, _260_BoardPrison, _270_BoardMechBattle,
        _275_BoardMechEpilogue, _280_Maine, _290_Credits, END);

namespace VPMilestoneExtentions {

/// The successor in story order. `END` is followed by `NONE`, and `NONE` by itself.
VPMilestone GetNext(VPMilestone milestone);

/// Anything but `NONE`, `START` and `END`.
constexpr bool IsStoryMilestone(VPMilestone milestone) {
  return milestone != VPMilestone::NONE && milestone != VPMilestone::START &&
         milestone != VPMilestone::END;
}

}  // namespace VPMilestoneExtentions
}  // namespace vp
