#include "engine/render/picture_test.h"
#include "engine/scene/prelude.h"

namespace vp {
namespace {

using NoteLookTest = PictureTest;

constexpr float kTolerance = 0.02f;

// At a desk the mech's own body stands between the camera and the place where its hands strike: a
// note, and the arrow on the face that comes at the player, show through what stands before them.
TEST_F(NoteLookTest, ANoteAndItsArrowShowThroughWhatStandsBeforeThem) {
  LoadObjects(
      R"({"name": "Note", "template": "@templates/rhythm/touch_note", "position": [0, 0, 1]})");
  LoadObjects(
      R"({"name": "Body", "position": [0, 0, 0.5], "scale": 0.3, "components": {"MeshRenderer":
    {"mesh": "@builtin/box", "materials": ["@materials/palette#red"]}}})");
  Find("Note/Plain")->SetActive(false);
  const Bitmap picture = Graphics::Capture();
  EXPECT_TRUE(IsNear(ColorAt(picture, {0.0f, -0.15f, 0.75f}), {0.239f, 0.545f, 1.0f}, kTolerance))
      << "the shell";
  // The chevron's left arm, which rises to where it points.
  EXPECT_TRUE(IsNear(ColorAt(picture, {-0.1f, 0.02f, 0.73f}), {1.0f, 1.0f, 1.0f}, kTolerance))
      << "the arrow";
}

}  // namespace
}  // namespace vp
