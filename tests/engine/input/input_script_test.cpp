/*
 * Plays short scripts of input steps against a small scene and checks where they bring the
 * headset, mouse, keys and gamepad, and which complaint a failing step logs. A script is parsed
 * first, which throws on a malformed line, and then played frame by frame until it ends or a step
 * fails. The expected error is announced before the script that logs it is played. The fixtures
 * differ in who looks: a tracked rig for the headset, or a desk camera turned by mouse movement,
 * which can also be held to what its view draws.
 */
#include "engine/input/script/input_script.h"

#include "engine/base/log_tolerance.h"
#include "engine/content/content.h"
#include "engine/input/gamepad.h"
#include "engine/input/input.h"
#include "engine/input/script/script_judge.h"
#include "engine/render/camera.h"
#include "engine/render/drawn_surfaces.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/application.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_rect.h"
#include "engine/xr/simulated_headset.h"
#include "support/world_test.h"

namespace vp {
namespace {

/// A rig that is moved, turned and scaled, with a fingertip ahead of its right hand.
class InputScriptTest : public WorldTest {
 protected:
  // The rig's turn and scale make tracked and world positions differ, so a step that mixes them up
  // misses. The red button at (8, 2, -1) is (1, 1, 1.5) within the rig: (2, 2, 3) once scaled by
  // 2, (3, 2, -2) once turned by 90 degrees, and then moved by (5, 0, 1).
  InputScriptTest() {
    LoadObjects(R"(
      {"name": "Rig", "position": [5, 0, 1], "rotation": [0, 90, 0], "scale": 2, "children": [
        {"name": "Eye", "tag": "MainCamera", "components": {"Camera": {}, "PoseDriver": {}}},
        {"name": "Hand", "components": {"PoseDriver": {"part": "RightHand"}},
         "children": [{"name": "Tip", "position": [0, 0, 0.1]}]}]},
      {"name": "Red button", "position": [8, 2, -1]},
      {"name": "Hidden", "active": false})");
  }

  // False means that a step failed while playing; a line that cannot be parsed throws instead. A
  // text parsed without a name is called "script" in its complaints.
  static bool Play(std::string_view text) { return InputScript::Parse(text).PlayToEnd(); }
  static const ControllerState& Right() { return Headset::Get().GetController(Side::Right); }
};

/// Turns its object as a desk game turns its view, by the mouse's movement: a degree every 20
/// pixels, tilting at most 80 degrees.
class MouseLook final : public Component {
  void EveryFrame() override {
    // The axis gives a tenth for each pixel, so 20 pixels read as 2.0 and turn the view by 2.0 *
    // 0.5 = 1 degree.
    constexpr float kDegreesPerTenthPixel = 0.5f;
    yaw += Input::GetAxis(Input::Axis::MouseX) * kDegreesPerTenthPixel;
    // Moving the mouse up lowers the pitch, and a lower pitch looks further up. The clamp drops
    // what goes past the limit, so moving back down takes effect at once.
    pitch = Math::Clamp(pitch - Input::GetAxis(Input::Axis::MouseY) * kDegreesPerTenthPixel, -80.0f,
                        80.0f);
    GetTransform()->SetLocalRotation(Quat::Euler(pitch, yaw, 0.0f));
  }

  float yaw = 0.0f;
  float pitch = 0.0f;
};

TEST_F(InputScriptTest, RefusesAMalformedLineByItsNumber) {
  // Each pair is a faulty text and the complaint about it, without the file's name and line. In
  // the cases of two lines the fault belongs to the first, the while that is never closed.
  const std::pair<const char*, const char*> kCases[] = {
      {"jump", "expected a step, found \"jump\""},
      {"left at 1 2", "expected three numbers, found the end of the line"},
      {"left at 1 2 nan", "expected three numbers, found \"nan\""},
      {"head over 1", "expected at, by, to, facing or aim, found \"over\""},
      {"wait -1", "a duration cannot be negative"},
      {"wait 1 2", "expected the end of the line, found \"2\""},
      {"press key Banana", "expected the name of a key, found \"Banana\""},
      {"set left grip 2", "the value must lie between 0 and 1"},
      {"right aim \"Red", "a quotation mark is not closed"},
      {"until @Nothing active", "there is no class \"Nothing\""},
      {"expect Hand active > tall", "expected the end of the line, found \">\""},
      {"&", "expected a step, found the end of the line"},
      {"end", "an end needs a while before it"},
      {"nearest \"Lamp *\"", "what a star is reckoned from cannot itself hold a star"},
      {"while Hand active\nwait 1", "this while has no end"},
      {"while Hand active > 2 within 1", "expected the end of the line, found \">\""},
  };
  for (const auto& [line, complaint] : kCases) {
    try {
      InputScript::Parse(fmt::format("# fine\r\n\r\n{}\r\n", line), "a.txt");
      ADD_FAILURE() << line;
    } catch (const Error& error) {
      EXPECT_EQ(error.what(), fmt::format("a.txt:3: {}", complaint));
    }
  }
}

// The last step of the first script offsets its target in world space: the hand comes to y 2 + 1 =
// 3, whatever the rig's scale. From there the button is straight below, so aiming at it points the
// hand down.
TEST_F(InputScriptTest, ReachesAndAimsAtObjectsThroughTheRig) {
  EXPECT_TRUE(Play(R"(
    right to "Red button" over 0.2  # a comment
    expect Hand near "Red button" 0.001
    right to "Red button" tip Tip over 0.1
    expect Tip near "Red button" 0.001
    right to "Red button" offset 0 1 0 aim "Red button"
    wait 1 frame
    expect Hand Transform.position.y == 3)"));
  EXPECT_TRUE(IsNear(Find("Hand")->GetTransform()->GetForward(), Vec3::Down()));
  EXPECT_EQ(Right().velocity, Vec3()) << "a jump has no velocity";

  const Ref<Transform> hand = Find("Hand")->GetTransform();
  // The wait lets the object take over the new tracked pose; without it the directions read below
  // could still be those of the frame before.
  EXPECT_TRUE(Play("right aim \"Red button\"\nwait 1 frame"));
  const Vec3 forward = hand->GetForward();
  const Vec3 up = hand->GetUp();
  EXPECT_TRUE(Play("right aim \"Red button\" roll 90\nwait 1 frame"));
  EXPECT_TRUE(IsNear(hand->GetForward(), forward)) << "a roll keeps the aim";
  // A quarter turn about the aim brings the right side to where up was, or to its opposite. Either
  // sense of roll is accepted.
  EXPECT_TRUE(IsNear(hand->GetRight(), up) || IsNear(hand->GetRight(), -up));

  EXPECT_TRUE(Play("space Hidden\nright to \"Red button\" over 1 frame"));
  // With Hidden as the space, the tracked pose is reckoned from an object at the origin that is
  // neither turned nor scaled, so it equals the button's world position. Through the rig it would
  // be (1, 1, 1.5). That the object is inactive does not matter.
  EXPECT_TRUE(IsNear(Headset::Get().GetPose(TrackedPart::RightHand)->position, {8, 2, -1}));
}

TEST_F(InputScriptTest, AimsADeskViewByTheMouseAndFollowsWhatItAims) {
  // The rig's eye carries the MainCamera tag too, so it is switched off to leave the desk eye as
  // the one main camera.
  Find("Eye")->SetActive(false);
  const Ref<Transform> eye = Spawn<Camera>("Desk eye")->GetTransform();
  eye->GetSceneObject()->SetTag("MainCamera");
  eye->GetSceneObject()->AddComponent<MouseLook>();
  const Ref<Transform> button = Find("Red button")->GetTransform();
  // Reads both transforms anew at each call, so it stays right after the button is moved.
  const auto aimed = [&] {
    return Angle(eye->GetForward(), button->GetPosition() - eye->GetPosition());
  };

  // Behind the view at first: it turns round, then onto the button.
  EXPECT_TRUE(Play("mouse aim \"Red button\""));
  EXPECT_LT(aimed(), 0.1f);
  EXPECT_TRUE(Play("mouse aim \"Red button\" offset 0 -2 0\nwait 1 frame"));
  EXPECT_LT(Angle(eye->GetForward(), button->GetPosition() + Vec3(0, -2, 0) - eye->GetPosition()),
            0.1f);

  // A sweep of 40 pixels over four frames is ten of them, a half degree, each frame.
  const float yaw = eye->GetEuler().y;
  const int frame = Time::FrameCount();
  EXPECT_TRUE(Play("mouse by 40 0 over 4 frames"));
  // A sweep takes exactly as many frames as it names, and the script ends with it.
  EXPECT_EQ(Time::FrameCount(), frame + 4);
  // The difference is taken as an angle because the yaw read back may wrap round a full turn
  // between the two readings.
  EXPECT_NEAR(Math::DeltaAngle(yaw, eye->GetEuler().y), 2.0f, 0.01f);
  EXPECT_TRUE(Play("mouse aim \"Red button\""));

  // Looking up at the ceiling, with the button below and so behind the view: it looks down to it,
  // which no turn sideways would bring it to.
  EXPECT_TRUE(Play("mouse by 0 1600 over 4 frames"));
  // The sweep of 1600 pixels asks for 80 degrees, which leaves the view at its upper limit. The
  // button then lies about 63 degrees below the horizon, two down for one ahead, so it is within
  // reach of the lower limit.
  button->SetPosition(eye->GetPosition() + Vec3(0, -2, 1));
  EXPECT_TRUE(Play("mouse aim \"Red button\""));
  EXPECT_LT(aimed(), 0.1f);
  button->SetPosition({8, 2, -1});

  button->SetPosition({-8, 2, -1});
  EXPECT_TRUE(Play("mouse aim \"Red button\" over 1"));
  EXPECT_LT(aimed(), 0.1f) << "kept on it for a second";
  EXPECT_EQ(Input::GetMousePosition(), Vec2()) << "the cursor itself stays";

  // Seen from an eye that the view turns with but that stands elsewhere.
  const Ref<Transform> gaze = SceneObject::Create("Gaze", eye)->GetTransform();
  gaze->SetLocalPosition({0.5f, -0.5f, 0});
  EXPECT_TRUE(Play("mouse aim \"Red button\" from Gaze"));
  EXPECT_LT(Angle(gaze->GetForward(), button->GetPosition() - gaze->GetPosition()), 0.1f);

  // Of the lamps that a `*` matches, the one nearest what `nearest` names, for the steps below it,
  // and the one nearest the camera again after `nearest camera` and in the next script.
  SceneObject::Create("Lamp by the view")->GetTransform()->SetPosition({2, 1, 3});
  SceneObject::Create("Lamp by the button")->GetTransform()->SetPosition({-8, 1, -2});
  // The button now stands at (-8, 2, -1), about 1.4 m from its lamp and 10.8 m from the other.
  // From the camera at the origin the order is reversed: 3.7 m to the lamp by the view and 8.3 m
  // to the one by the button. The last line sets the button as the reference once more, so that
  // the next script can show that the choice does not carry over.
  EXPECT_TRUE(Play(R"(
    nearest "Red button"
    mouse aim "Lamp *" from Gaze
    expect "Lamp *" near "Lamp by the button" 0.01
    nearest camera
    expect "Lamp *" near "Lamp by the view" 0.01
    nearest "Red button")"));
  EXPECT_LT(Angle(gaze->GetForward(), Vec3(-8, 1, -2) - gaze->GetPosition()), 0.1f);
  EXPECT_TRUE(Play("expect \"Lamp *\" near \"Lamp by the view\" 0.01"));

  // Straight overhead needs a pitch of 90 degrees, and MouseLook stops at 80. The step gives up
  // after 144 frames, which is two seconds at the 72 simulated frames in a second.
  button->SetPosition({0, 100, 0});
  ExpectError(
      "script:1: mouse aim \"Red button\": \"Red button\" is not under the dot in the middle of "
      "the view after 144 frames");
  EXPECT_FALSE(Play("mouse aim \"Red button\"")) << "above the view's reach";

  // With the rig's eye already off, no active main camera is left, and steps that turn an object
  // into a place on the view must fail rather than do nothing.
  eye->GetSceneObject()->SetActive(false);
  for (const char* line : {"mouse aim \"Red button\"", "mouse to \"Red button\""}) {
    ExpectError(fmt::format("script:1: {}: there is no main camera", line));
    EXPECT_FALSE(Play(line));
  }
}

/// The game's rules for a desk: a key that its screen does not name is refused, and an aim ends
/// only on what the view draws under its middle. They hold for this test alone.
class ScreenRulesTest : public InputScriptTest {
 protected:
  ScreenRulesTest() {
    Find("Eye")->SetActive(false);
    eye = Spawn<Camera>("Desk eye")->GetTransform();
    eye->GetSceneObject()->SetTag("MainCamera");
    eye->GetSceneObject()->AddComponent<MouseLook>();
    crate = AddBox("Crate", {0, 0, 6}, 1.0f, "black");
    // Until a rule is set as well, by SetRules in the tests below, no key or aim is refused on its
    // account.
    ScriptJudge::HoldToTheScreen(true);
  }
  // The judge's rules and its switch are static and outlive the fixture, so they are cleared here;
  // otherwise they would still bind the scripts of later tests in the same process.
  ~ScreenRulesTest() override {
    ScriptJudge::SetRules({}, {});
    ScriptJudge::HoldToTheScreen(false);
  }

  // The box is centred on the position, so its near face lies half its size closer to an eye at
  // the origin: the crate at z 6 with size 1 is met at 5.5.
  static Ref<MeshRenderer> AddBox(std::string name, Vec3 position, float size,
                                  std::string_view material) {
    const Ref<MeshRenderer> box = Spawn<MeshRenderer>(std::move(name));
    box->GetTransform()->SetPosition(position);
    box->GetTransform()->SetLocalScale(Vec3::Splat(size));
    box->SetMesh(Mesh::OfShape(Shape::Box));
    box->SetMaterial(Content::Load<Material>(fmt::format("materials/palette#{}", material)));
    return box;
  }

  Ref<Transform> eye;
  Ref<MeshRenderer> crate;
};

TEST_F(ScreenRulesTest, FindsWhatTheViewDrawsAlongItsMiddleNearestFirst) {
  const Ref<MeshRenderer> pane = AddBox("Pane", {0, 0, 3}, 1.0f, "glass");
  // The point is given in fractions of the view, with (0.5, 0.5) as its middle. Each box is listed
  // once, by the face turned to the eye, and the search goes on behind opaque and clear surfaces
  // alike.
  const std::vector<DrawnSurface> drawn =
      FindSurfacesDrawnAt(*eye->FindComponent<Camera>(), {0.5f, 0.5f});
  ASSERT_EQ(drawn.size(), 2u);
  EXPECT_EQ(drawn[0].renderer, pane.Get());
  EXPECT_NEAR(drawn[0].distance, 2.5f, 0.001f);
  EXPECT_FALSE(drawn[0].isOpaque);
  EXPECT_EQ(drawn[1].renderer, crate.Get());
  EXPECT_NEAR(drawn[1].distance, 5.5f, 0.001f);
  EXPECT_TRUE(drawn[1].isOpaque);
  EXPECT_TRUE(FindSurfacesDrawnAt(*eye->FindComponent<Camera>(), {0.9f, 0.5f}).empty());
}

// A face that the screen culls hides nothing: from inside a shell, as a head seen from within, the
// view shows what lies beyond it, mirrored or not, while a two-sided shell is met where it is.
TEST_F(ScreenRulesTest, PassesThroughTheFacesThatTheScreenCulls) {
  const Camera& camera = *eye->FindComponent<Camera>();
  // The shell reaches from z -0.5 to 1.5, so the eye at the origin is inside it and sees only the
  // backs of its faces.
  const Ref<MeshRenderer> shell = AddBox("Shell", {0, 0, 0.5f}, 2.0f, "black");
  // A negative scale reverses the order of a triangle's corners. A search that ignores this would
  // take the crate's front faces for back ones and report its far side, at 6.5, in place of 5.5.
  crate->GetTransform()->SetLocalScale({-1, 1, 1});
  for (const Vec3 scale : {Vec3(2, 2, 2), Vec3(-2, 2, 2)}) {
    shell->GetTransform()->SetLocalScale(scale);
    const std::vector<DrawnSurface> drawn = FindSurfacesDrawnAt(camera, {0.5f, 0.5f});
    ASSERT_EQ(drawn.size(), 1u) << "a shell scaled " << scale.x;
    EXPECT_EQ(drawn[0].renderer, crate.Get());
    EXPECT_NEAR(drawn[0].distance, 5.5f, 0.001f) << "the mirrored crate's near face";
  }
  // The change is made on a clone to keep it off the loaded palette entry, which the crate was
  // given too.
  const Ref<Material> twoSided = Content::Load<Material>("materials/palette#black")->Clone();
  twoSided->SetInt("_Cull", 0);
  shell->SetMaterial(twoSided);
  const std::vector<DrawnSurface> drawn = FindSurfacesDrawnAt(camera, {0.5f, 0.5f});
  ASSERT_EQ(drawn.size(), 2u);
  EXPECT_EQ(drawn[0].renderer, shell.Get());
  // With culling off, the inside of the shell's far wall is met, at 0.5 + 1 = 1.5.
  EXPECT_NEAR(drawn[0].distance, 1.5f, 0.001f);
}

// Without a screen nothing is drawn: a flat image, as a panel's button is, is built as a frame
// would build it, while a tube that its shader bends elsewhere, as a rope's, is not where its mesh
// says.
TEST_F(ScreenRulesTest, FindsAnImageNeverDrawnAndPassesByWhatItsShaderShapes) {
  const Ref<MeshRenderer> hose = AddBox("Hose", {0, 0, 2}, 1.0f, "black");
  // The hose's box would be the nearest hit, at 1.5. The flag takes it out of the search
  // altogether, so the list starts with the button behind it.
  hose->isShapedByShader = true;
  const Ref<Image> button = Spawn<Image>("Button");
  button->GetSceneObject()->AddComponent<UiRect>();
  button->GetTransform()->SetPosition({0, 0, 4});
  button->GetTransform()->SetLocalScale(Vec3::Splat(0.01f));
  const std::vector<DrawnSurface> drawn =
      FindSurfacesDrawnAt(*eye->FindComponent<Camera>(), {0.5f, 0.5f});
  ASSERT_EQ(drawn.size(), 2u);
  EXPECT_EQ(drawn[0].renderer, button.Get());
  // An image has no depth, so it is met at its own position and not half a size before it as a box
  // is.
  EXPECT_NEAR(drawn[0].distance, 4.0f, 0.001f);
  EXPECT_EQ(drawn[1].renderer, crate.Get());
}

TEST_F(ScreenRulesTest, AnAimEndsOnlyOnWhatTheViewDrawsUnhidden) {
  // The second rule says whether aims are to be judged by what is drawn; the first, for keys, is
  // left empty.
  ScriptJudge::SetRules({}, [] { return true; });
  AddBox("Pane", {0, 0, 3}, 1.0f, "glass");
  // Along the middle of the view lie the glass at 2.5, the wall at 3.5 and the crate at 5.5. The
  // complaint names the wall, the first opaque surface, with its distance.
  const Ref<MeshRenderer> wall = AddBox("Wall", {0, 0, 4}, 1.0f, "black");
  ExpectError(
      "script:1: mouse aim Crate: \"Crate\" is not under the dot in the middle of the view after "
      "144 frames: the screen shows \"Wall\" there, 3.50 m off");
  EXPECT_FALSE(Play("mouse aim Crate")) << "hidden by the wall, not by the glass";
  EXPECT_TRUE(Play("allow unseen aims\nmouse aim Crate")) << "a script that opts out";
  // A part of the message is enough for ExpectError, here its beginning and further down a piece
  // from its middle.
  ExpectError("script:1: mouse aim Crate: \"Crate\" is not under the dot");
  EXPECT_FALSE(Play("mouse aim Crate")) << "the next script is held to the rule again";

  wall->GetSceneObject()->SetActive(false);
  EXPECT_TRUE(Play("mouse aim Crate"));
  // A spot that marks where the aim meets the crate lies on it and hides nothing.
  AddBox("Aim spot", {0, 0, 5.45f}, 0.1f, "black")->marksTheAim = true;
  // The spot reaches from 5.40 to 5.50, so its near face is 10 cm ahead of the crate's. Without
  // the mark it would hide the crate, as a cover only 2 cm ahead does in the next test.
  EXPECT_TRUE(Play("mouse aim Crate"));
  // A part of a drawn thing counts as its whole; a point that the screen shows nothing of does not.
  SceneObject::Create("Handle", crate->GetTransform());
  // The handle draws nothing itself; the crate above it in the hierarchy is what the view shows at
  // that point.
  EXPECT_TRUE(Play("mouse aim Crate/Handle"));
  SceneObject::Create("Nothing here")->GetTransform()->SetPosition({5, 0, 6});
  ExpectError("the screen shows nothing of it there");
  EXPECT_FALSE(Play("mouse aim \"Nothing here\""));

  // An eye that stands where the view does may reckon the aim; one elsewhere may not.
  SceneObject::Create("Gaze", eye);
  EXPECT_TRUE(Play("mouse aim Crate from Gaze"));
  // Half a metre to the side, the same direction meets other things than the middle of the view
  // does, so what is drawn there says nothing about this eye's aim.
  SceneObject::Create("Aside", eye)->GetTransform()->SetLocalPosition({0.5f, 0, 0});
  ExpectError("script:1: mouse aim Crate from Aside: \"Aside\" looks elsewhere than the view");
  EXPECT_FALSE(Play("mouse aim Crate from Aside"));
}

// Two things drawn in one place, as scoops stacked in a machine: whichever the screen shows there,
// each of them counts as under the dot, whatever order they are drawn in.
TEST_F(ScreenRulesTest, AThingDrawnInThePlaceOfAnotherDoesNotHideIt) {
  ScriptJudge::SetRules({}, [] { return true; });
  // The twin's faces coincide with the crate's, both at 5.5, so neither is in front of the other.
  AddBox("Twin", {0, 0, 6}, 1.0f, "white");
  EXPECT_TRUE(Play("mouse aim Crate"));
  EXPECT_TRUE(Play("mouse aim Twin"));
  // One a little nearer still hides the other.
  AddBox("Cover", {0, 0, 5.98f}, 1.0f, "glow_white");
  // The cover's near face is at 5.98 - 0.5 = 5.48, just 2 cm before the crate's 5.50. What passes
  // for the same place must therefore be less than that.
  ExpectError("the screen shows \"Cover\" there, 5.48 m off");
  EXPECT_FALSE(Play("mouse aim Crate"));
}

TEST_F(ScreenRulesTest, AKeyThatTheScreenDoesNotNameFailsTheStep) {
  ScriptJudge::SetRules(
      [](Key key) -> std::optional<std::string> {
        if (key == Key::Q) return "the bar reads \"E use\"";
        return std::nullopt;
      },
      {});
  // Only pressing is judged: letting go of Q passes although the rule refuses that key.
  EXPECT_TRUE(Play("tap key E\nrelease key Q"));
  ExpectError("script:2: press key Q: a person would not press Q now: the bar reads \"E use\"");
  EXPECT_FALSE(Play("tap key E\npress key Q"));
  // The rule is asked before the key is fed, so a refused press leaves no key held.
  EXPECT_FALSE(Input::IsKeyHeld(Key::Q));
  EXPECT_TRUE(Play("allow unnamed keys\ntap key Q"));
  ExpectError("script:1: tap key Q: a person would not press Q now");
  EXPECT_FALSE(Play("tap key Q"));
}

TEST_F(InputScriptTest, GlidesRunAlongsideAndGiveVelocities) {
  EXPECT_TRUE(Play("right by 0 1 0 facing 0 90 0 over 0.5 &\nleft by 1 0 0 over 0.25"));
  // The & lets the next step start at once, so the two glides overlap: the script lasts 0.5 s, or
  // 36 frames, and not the 54 that both would take in turn. It also waits for the longer glide,
  // although the shorter one is the last step.
  EXPECT_EQ(Time::FrameCount(), 36);
  // One metre in half a second is 2 m/s, and a quarter turn in the same time is pi radians a
  // second.
  EXPECT_TRUE(IsNear(*Right().velocity, {0, 2, 0}));
  EXPECT_TRUE(IsNear(*Right().angularVelocity, {0, Math::kPi, 0}, 0.01f));
  EXPECT_TRUE(IsNear(Headset::Get().GetPose(TrackedPart::LeftHand)->position, {0.8f, 1.2f, 0.3f}));
}

TEST_F(InputScriptTest, ASwayingHeadMovesSmoothlyAboutTheScriptsOwnPose) {
  SimulatedHeadset& headset = SimulatedHeadset::Get();
  // A failed ASSERT returns from the test early, and the headset is shared between tests. The
  // destructor stops the sway on every way out.
  struct StillAgain {
    ~StillAgain() { SimulatedHeadset::Get().SetSwaying(false); }
  } stillAgain;
  const TrackedPose set{{0.3f, 1.5f, 0.2f}, Quat::Euler(0.0f, 90.0f, 0.0f)};
  EXPECT_TRUE(Play("head at 0.3 1.5 0.2 facing 0 90 0"));
  headset.SetSwaying(true);

  const Ref<Transform> eye = Find("Eye")->GetTransform();
  Vec3 reached;
  Vec3 last = set.position;
  float turned = 0.0f;
  // Eight seconds at 72 frames each, long enough for the offset to come within 3 mm of its full
  // reach on every axis, as checked after the loop.
  for (int frame = 1; frame <= 8 * 72; ++frame) {
    RunFrames();
    const TrackedPose shown = *headset.GetPose(TrackedPart::Head);
    ASSERT_TRUE(
        IsNear(shown.position, SimulatedHeadset::Sway(set, frame * Time::kSimulatedFrame).position))
        << "frame " << frame;
    const Vec3 offset = shown.position - set.position;
    reached = Max(reached, Abs(offset));
    turned = Math::Max(turned, Angle(shown.rotation, set.rotation));
    // 5 mm in one frame is 0.36 m/s, well above the pace of the sway, so only a break in the
    // motion trips it.
    ASSERT_LT(Distance(shown.position, last), 0.005f) << "a jump at frame " << frame;
    last = shown.position;
    ASSERT_TRUE(IsNear(eye->GetLocalPosition(), shown.position)) << "the camera sees the sway";
  }
  EXPECT_TRUE(IsNear(reached, SimulatedHeadset::kSwayReach, 0.003f));
  EXPECT_GT(turned, 3.0f);
  EXPECT_LT(turned, 6.0f);
  // GetNextPose gives the pose as the script set it, while GetPose gives the one shown, with the
  // sway added. The script's own pose must stay exact, or the offsets would pile up frame after
  // frame.
  EXPECT_EQ(headset.GetNextPose(TrackedPart::Head).position, set.position);
  EXPECT_EQ(headset.GetPose(TrackedPart::RightHand)->position,
            headset.GetNextPose(TrackedPart::RightHand).position)
      << "the hands keep to their own poses";

  // A glide starts from the pose that the script set, not from the swayed one, and ends on its own.
  EXPECT_TRUE(Play("head at -0.2 1.7 0 over 0.5"));
  EXPECT_EQ(headset.GetNextPose(TrackedPart::Head).position, Vec3(-0.2f, 1.7f, 0.0f));
  EXPECT_FALSE(IsNear(headset.GetPose(TrackedPart::Head)->position, {-0.2f, 1.7f, 0.0f}, 0.01f));

  headset.SetSwaying(false);
  RunFrames();
  EXPECT_EQ(headset.GetPose(TrackedPart::Head)->position, Vec3(-0.2f, 1.7f, 0.0f));
  // Switching the sway on restarts its clock, so after three frames the offset is that of three
  // frames and does not go on from where the earlier sway stopped.
  headset.SetSwaying(true);
  RunFrames(3);
  EXPECT_TRUE(
      IsNear(headset.GetPose(TrackedPart::Head)->position,
             SimulatedHeadset::Sway({{-0.2f, 1.7f, 0.0f}}, 3 * Time::kSimulatedFrame).position))
      << "it starts again from no offset";
}

TEST_F(InputScriptTest, WorksEveryDevice) {
  EXPECT_TRUE(Play(R"(
    stage All at once
    tap right primary
    press right grip
    press key space
    connect pad
    press pad South
    set pad left stick 0 -1
    disconnect left
    focus off
    mouse at 30 40
    set right stick 1 0 over 3 frames)"));
  EXPECT_EQ(CountLogged("Stage: All at once"), 1);
  // Three of the seven frames are the stick's glide at the end; the steps before it share the
  // other four.
  EXPECT_EQ(Time::FrameCount(), 7);
  EXPECT_EQ(Right().GetButton(ControllerButton::Primary), false);
  EXPECT_EQ(Right().grip, 1.0f);
  EXPECT_EQ(Right().stick, Vec2(1, 0));
  EXPECT_TRUE(Input::IsKeyHeld(Key::Space) && Gamepad::IsHeld(GamepadButton::South));
  EXPECT_EQ(Gamepad::GetStick(Side::Left), Vec2(0, -1));
  EXPECT_EQ(Input::GetMousePosition(), Vec2(30, 40));
  EXPECT_FALSE(Application::HasFocus());
  EXPECT_FALSE(Headset::Get().GetController(Side::Left).trigger);
  // A disconnected controller has no pose at all, rather than keeping its last one.
  EXPECT_FALSE(Headset::Get().GetPose(TrackedPart::LeftHand));
}

TEST_F(InputScriptTest, ChecksFieldsAndNamesWhatItFound) {
  // An object that does not exist counts as inactive. A tolerance includes its ends: the field of
  // view is 60, exactly 1 from 61. The rig stands 4.123 m from the button, the root of 9 + 4 + 4,
  // hence between 4 and 4.2. The last step must see the head pass 2.1 while the glide behind it is
  // still running, since its 0.6 s are over before the glide is.
  EXPECT_TRUE(Play(R"(
    expect Hidden inactive
    expect Nothing inactive
    expect @Camera fieldOfView == 61 +- 1
    expect Hand PoseDriver.part == RightHand
    expect Hand PoseDriver.part contains Right
    expect Hand PoseDriver.enabled != false
    expect Rig Transform.forward.x == 1
    expect Hidden inactive and Hand active and Rig Transform.forward.x > 0.9
    expect Rig far "Red button" 4 and Rig near "Red button" 4.2 and not Hidden active
    expect Hidden active or Nothing near Hand 1 or Hand active and Rig Transform.forward.x > 0.9
    head at 0 2.6 0 over 1 &
    until Eye Transform.localPosition.y >= 2.1 within 0.6)"));

  // A chain of and reports the first part that fails. And binds tighter than or, and each
  // alternative of an or adds its own complaint, which is why the long case lists three. A
  // distance to a missing object fails even behind a not, since there is nothing to measure.
  const std::pair<std::string, std::string> kFailures[] = {
      {"expect @Camera fieldOfView < 60", "the value is 60"},
      {"expect Hidden active", "it is inactive"},
      {"expect Hand active and Hidden active and Hand active", "it is inactive"},
      {"until Hand PoseDriver.part == Head within 0.5",
       "timed out after 0.5 s: the value is \"RightHand\""},
      {"until Nothing near Hand 1 within 1", "timed out after 1 s: there is no object \"Nothing\""},
      {"expect Rig far \"Red button\" 5", "they are 4.123 m apart"},
      {"expect not Hand active", "it is active"},
      {"until not Nothing near Hand 1 within 1",
       "timed out after 1 s: there is no object \"Nothing\""},
      {"until Hidden active or Nothing active and Hand active or Rig near Hidden 0.5 within 1",
       "timed out after 1 s: it is inactive; there is no such object; they are 5.099 m apart"},
      {"left aim Nothing", "there is no object \"Nothing\""},
  };
  for (const auto& [line, complaint] : kFailures) {
    ExpectError(fmt::format("script:2: {}: {}", line, complaint));
    // The harmless first step puts the tested line second, so the number is checked too; its
    // indent is left out of the complaint. The stage after it must never be logged, as a failure
    // ends the script.
    EXPECT_FALSE(Play(fmt::format("wait 0\n  {}\nstage Never", line)));
  }
  EXPECT_EQ(CountLogged("Stage: Never"), 0);
}

TEST_F(InputScriptTest, AStarTakesTheNearestMatchToTheCamera) {
  LoadObjects(R"(
    {"name": "Larva 1", "position": [5, 1.6, 9], "children": [{"name": "Head"}]},
    {"name": "Larva 2", "position": [6, 1.6, 1], "children": [{"name": "Head"}]},
    {"name": "Larva 3", "position": [5, 1.6, 2], "active": false, "children": [{"name": "Head"}]},
    {"name": "Lamp", "position": [5, 1.6, 1.5]})");
  // Seen from above, the eye is at x 5, z 1: Larva 2 is 1 m away along x and Larva 1 is 8 m away
  // along z. The inactive Larva 3 is passed over, and the lamp is nearer still but does not fit
  // the pattern. A star may stand anywhere in a name, also in the middle and with a child's path
  // after it.
  EXPECT_TRUE(Play(R"(
    head at 0 1.6 0
    wait 1 frames
    expect "Larva */Head" near "Larva 2" 0.001
    expect "Larva 2*" near "Larva 2" 0.001
    expect "*a 1" near "Larva 1" 0.001
    head aim "L*va */Head"
    wait 1 frames
    expect Eye faces "Larva 2" 1)"));
  // The head was left aimed at Larva 2, along x, while Larva 1 lies along z, a quarter turn away.
  ExpectError("script:2: expect Eye faces \"Larva 1\" 30: it faces 90.0 degrees away");
  EXPECT_FALSE(Play("wait 0\n  expect Eye faces \"Larva 1\" 30"));
  ExpectError("script:2: expect \"Larvae*\" active: there is no such object");
  EXPECT_FALSE(Play("wait 0\n  expect \"Larvae*\" active"));
}

// The conditions read transforms, which follow the tracked poses only when a frame runs. Each move
// is therefore followed by a wait, or a loop would test the place before the move and go one round
// too far.
TEST_F(InputScriptTest, AWhileRepeatsItsStepsAsLongAsItsConditionHolds) {
  // Four rounds up, each with three to the right; a loop whose condition does not hold is skipped.
  EXPECT_TRUE(Play(R"(
    head at 0 1.6 0
    wait 1 frames
    while Eye Transform.localPosition.y < 1.95 within 5
      head by 0 0.1 0
      right at 0.2 1.2 0.3
      wait 1 frames
      while Hand Transform.localPosition.x < 0.45
        stage Right
        right by 0.1 0 0
        wait 1 frames
      end
    end
    while Hidden active
      stage Never
    end
    expect Eye Transform.localPosition.y == 2 +- 0.01)"));
  // The head goes 1.6, 1.7, 1.8, 1.9 and stops at 2.0; in each round the hand goes 0.2, 0.3, 0.4
  // and stops at 0.5, so 4 * 3 = 12. The limits 1.95 and 0.45 lie midway between two steps, where
  // rounding cannot change the count.
  EXPECT_EQ(CountLogged("Stage: Right"), 12);
  EXPECT_EQ(CountLogged("Stage: Never"), 0);

  // The time reported is past the limit of 0.5 s: 0.625 s is 45 frames, so a round is not cut off
  // at the very moment the limit is reached.
  ExpectError("script:2: while Hand active within 0.5: still holds after 0.625 s: it is active");
  EXPECT_FALSE(Play("wait 0\n  while Hand active within 0.5\n wait 0.1\n end\n stage Never"));
  EXPECT_EQ(CountLogged("Stage: Never"), 0);
}

TEST_F(InputScriptTest, AllowsTheErrorLinesItNamesAndNoOthers) {
  // The allowance outlasts the script that made it: the errors below are logged after it has
  // ended. It matches any part of a line, so the words around it do not matter, but NONE does not
  // cover 150.
  EXPECT_TRUE(Play("allow error previous milestone: NONE"));
  const int before = Log::GetErrorCount();
  Log::Error("Invalid previous milestone: NONE coming from here.");
  EXPECT_EQ(Log::GetErrorCount(), before);
  ExpectError("Invalid previous milestone: 150");
  Log::Error("Invalid previous milestone: 150 coming from here.");
  // An error that the test expects is still counted; only an allowed one is left out of the count.
  EXPECT_EQ(Log::GetErrorCount(), before + 1);

  try {
    InputScript::Parse("allow warning x", "a.txt");
    ADD_FAILURE();
  } catch (const Error& error) {
    EXPECT_STREQ(error.what(),
                 "a.txt:1: expected error, unnamed keys or unseen aims, found \"warning\"");
  }
}

}  // namespace
}  // namespace vp
