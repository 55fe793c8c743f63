#pragma once

#include "engine/scene/component.h"
#include "game/rhythm/stages/credits_enums.h"

namespace vp {

class Text;
class ZozivoRhythmGameMeshMapper;

/// Writes each scored credit beside the lane: the header as the title, the lines into the left,
/// right or centre block, and its illustration onto the stand on that side, where it grows, spins
/// briefly and stays until another takes its place.
class ZozivoRhythmGameCreditsController final : public Component {
 public:
  static inline Ref<ZozivoRhythmGameCreditsController> I;

  void UpdateCreditsDisplay(const std::string& creditHeader, const std::string& creditLine1,
                            const std::string& creditLine2, const std::string& creditLine3,
                            CreditsIllustration creditIllustration,
                            CreditsPlacement creditPlacement,
                            bool shouldShowCreditIllustrationWithText);
  /// After a short delay; a text beginning with "#" is emphasized.
  void UpdateCreditText(Ref<Text> textComponent, std::string newText);
  void PlaceIllustration(Ref<Transform> illustrationToPlace, CreditsPlacement placement,
                         bool shouldShowCreditIllustrationWithText);

  Ref<ZozivoRhythmGameMeshMapper> MeshMapper() const { return _meshMapper; }

  bool leftRightFlipFlop = false;
  /// Of an illustration at rest on its stand.
  float meshDisplayScaleFactor = 5.0f;

 private:
  VP_DESCRIBED(ZozivoRhythmGameCreditsController);

  /// A place beside the lane for an illustration, with the pop that is running there.
  struct Stand {
    Ref<Transform>& home;
    Ref<Transform>& current;
    RoutineHandle& pop;
  };
  Stand LeftStand() { return {_leftMeshHome, _leftCurrentMesh, leftPop}; }
  Stand CenterStand() { return {_centerMeshHome, _centerCurrentMesh, centerPop}; }
  Stand RightStand() { return {_rightMeshHome, _rightCurrentMesh, rightPop}; }

  void WhenStarted() override;
  void WhenDestroyed() override;

  void WriteLines(Ref<Text> line1, Ref<Text> line2, Ref<Text> line3, const std::string& text1,
                  const std::string& text2, const std::string& text3);
  void EmptyLines(Ref<Text> line1, Ref<Text> line2, Ref<Text> line3);
  /// Also stops the stand's pop, which would otherwise go on scaling the illustration after it
  /// went back to the mapper.
  void ReturnIllustration(const Stand& stand);
  Routine C_WriteText(Ref<Text> textComponent, std::string text, float delay, bool isEmphasized);
  Routine C_Pop(Ref<Transform> illustration, float degreesPerSecond);

  Ref<Text> _emphasizedTextTemplate;
  Ref<Text> _secondaryTextTemplate;
  Ref<Text> _titleText;
  Ref<Text> _leftTextLine1;
  Ref<Text> _leftTextLine2;
  Ref<Text> _leftTextLine3;
  Ref<Text> _rightTextLine1;
  Ref<Text> _rightTextLine2;
  Ref<Text> _rightTextLine3;
  Ref<Text> _centerTextLine1;
  Ref<Text> _centerTextLine2;
  Ref<Text> _centerTextLine3;
  Ref<Text> _centerSplitTextLine1;
  Ref<Text> _centerSplitTextLine2;
  Ref<Text> _centerSplitTextLine3;
  Ref<ZozivoRhythmGameMeshMapper> _meshMapper;
  Ref<Transform> _leftMeshHome;
  Ref<Transform> _centerMeshHome;
  Ref<Transform> _rightMeshHome;
  Ref<Transform> _leftCurrentMesh;
  Ref<Transform> _centerCurrentMesh;
  Ref<Transform> _rightCurrentMesh;
  RoutineHandle leftPop;
  RoutineHandle centerPop;
  RoutineHandle rightPop;
  bool _emphasizedTextIsBold = false;
  bool _secondaryTextisBold = false;
  float _emphasizedTextSize = 0.0f;
  float _secondaryTextSize = 0.0f;
};

}  // namespace vp
