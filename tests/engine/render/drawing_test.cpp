/*
 * Draws small scenes and checks the pixels that come back. A test spawns renderers, captures a
 * picture and compares chosen points or whole bitmaps, then often changes one thing in the same
 * scene and captures again, so later checks depend on the earlier setup. Some feed images or
 * shaders through in-memory content. Broken input is expected to log an error and show magenta;
 * ExpectError announces it before the load.
 */
#include <stb_image_write.h>

#include <fstream>
#include <sstream>

#include "engine/content/content.h"
#include "engine/render/light.h"
#include "engine/render/line_renderer.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/picture_test.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/application.h"

namespace vp {
namespace {

constexpr float kTolerance = 0.02f;

class DrawingTest : public PictureTest {
 protected:
  /// With a material of its own.
  static Ref<MeshRenderer> Add(Shape shape, Vec3 position, std::string_view shader, Color color) {
    const Ref<MeshRenderer> renderer = Spawn<MeshRenderer>();
    renderer->GetTransform()->SetPosition(position);
    renderer->SetMesh(Mesh::OfShape(shape));
    renderer->SetMaterial(Create<Material>(Shader::Load(shader)));
    renderer->GetMaterial()->SetColor(color);
    return renderer;
  }
};

TEST_F(DrawingTest, TransparentGoesOverOpaqueInQueueOrder) {
  // The nearest quad is added first yet has to be drawn last. Green over the red wall gives (0.5,
  // 0.5, 0), then blue over that gives (0.25, 0.25, 0.5); the white quad stays hidden behind the
  // wall.
  const auto near = Add(Shape::Quad, {0, 0, 1}, "text", {0, 0, 1, 0.5f});
  Add(Shape::Quad, {0, 0, 2}, "text", {0, 1, 0, 0.5f});
  const auto wall = Add(Shape::Box, {0, 0, 4}, "unlit", Color::Red());
  Add(Shape::Quad, {0, 0, 6}, "text", Color::White());
  EXPECT_TRUE(IsNear(ColorAhead(), {0.25f, 0.25f, 0.5f}, kTolerance));

  // One queue earlier, blue is drawn before the green quad behind it: (0, 0, 0.5) over black, then
  // (0, 0.5, 0.25). Green still appears, so the text shader must not leave depth behind. The
  // override blackens the wall without touching its material.
  near->GetMaterial()->SetRenderQueue(RenderQueue::kTransparent - 1);
  wall->GetOverrides().SetColor("_Color", Color::Black());
  EXPECT_TRUE(IsNear(ColorAhead(), {0, 0.5f, 0.25f}, kTolerance));
}

TEST_F(DrawingTest, ASpaceMovesItsMeshesAndLooksTheSameFromWithin) {
  const auto box = Add(Shape::Box, {1, 0, 0}, "lit", Color::Red());
  box->GetTransform()->SetLocalScale(Vec3::Splat(0.4f));
  box->GetMaterial()->SetInt("_SpaceIndex", 1);
  Transform& eye = *Camera::GetMain()->GetTransform();
  const auto lookFromWithin = [&](Vec3 position, Quat rotation) {
    const Mat4 root = Mat4::TRS(position, rotation, Vec3::Splat(0.5f));
    // Entry 0 leaves meshes in place and entry 1 is the space, matching the _SpaceIndex of 1 set
    // above. The box's own transform stays at (1, 0, 0) throughout.
    ShaderGlobals::Get().SetMatrixArray("_SpaceTransforms", {{Mat4(), root}});
    eye.SetPose(root.TransformPoint({0, 0.5f, -2}), rotation);
    eye.SetLocalScale(Vec3::Splat(0.5f));
    return Graphics::Capture();
  };

  const Bitmap first = lookFromWithin({10, 0, 0}, Quat::Euler({0, 90, 0}));
  // Local (1, 0, 0) is halved by the scale and turned 90 degrees about y to (0, 0, -0.5), which
  // puts the box at (10, 0, -0.5).
  EXPECT_GT(ColorAt(first, {10, 0, -0.5f}).x, 0.4f);
  EXPECT_EQ(ColorAt(first, {10, 0, 0}).x, 0.0f);
  const Bitmap second = lookFromWithin({-30, 4, 7}, Quat::Euler({0, 200, 0}));
  for (int i = 0; i < kSize * kSize; ++i) {
    ASSERT_TRUE(IsNear(second.GetPixel(i % kSize, i / kSize).Rgb(),
                       first.GetPixel(i % kSize, i / kSize).Rgb(), kTolerance));
  }
}

TEST_F(DrawingTest, TextOnAPanelInASmallSpaceFarFromTheOriginStaysInFront) {
  // A space drawn at a tenth of its size, as a cockpit is, with a label a few millimetres before
  // its panel: far out in the world, and seen from aside, rounding must not push the label behind.
  const auto panel = Add(Shape::Quad, {0, 0, 0.3f}, "unlit", Color::Red());
  // The gap of 0.0015 shrinks to 0.00015 in the world. Near 1000 adjacent floats are about 0.00006
  // apart, so depths worked out from world positions could merge or swap.
  const auto label = Add(Shape::Quad, {0, 0, 0.2985f}, "text", Color::Green());
  for (const auto& renderer : {panel, label}) {
    renderer->GetTransform()->SetLocalScale(Vec3::Splat(0.4f));
    renderer->GetMaterial()->SetInt("_SpaceIndex", 1);
  }
  Camera& camera = *Camera::GetMain();
  // The eye is 0.3 * 0.1 = 0.03 from the panel's middle, so the near plane has to be closer than
  // that.
  camera.nearClip = 0.0125f;
  for (const Vec3 place :
       {Vec3(0, 0, 0), Vec3(0, 12, 170), Vec3(250, 240, -120), Vec3(-900, 60, 1000)}) {
    for (const float aside : {0.0f, 65.0f}) {
      const Quat turn = Quat::Euler({20, 35, 0});
      const Mat4 root = Mat4::TRS(place, turn, Vec3::Splat(0.1f));
      ShaderGlobals::Get().SetMatrixArray("_SpaceTransforms", {{Mat4(), root}});
      // The eye swings round the panel's middle, still looking at it.
      const Quat swing = Quat::Euler({0, aside, 0});
      const Vec3 eye = Vec3(0, 0, 0.3f) - swing * Vec3(0, 0, 0.3f);
      camera.GetTransform()->SetPose(root.TransformPoint(eye), turn * swing);
      camera.GetTransform()->SetLocalScale(Vec3::Splat(0.1f));
      const Bitmap picture = Graphics::Capture();
      // Counts pixels where the red panel shows instead of the green label; one is enough to fail.
      int hidden = 0;
      for (int i = 0; i < kSize * kSize; ++i)
        hidden += picture.GetPixel(i % kSize, i / kSize).r > 0.5f;
      EXPECT_EQ(hidden, 0) << place.x << " " << place.z << ", " << aside << " degrees aside";
    }
  }
}

TEST_F(DrawingTest, LightsObeyTheirMaskAndTheSunCastsShadows) {
  Add(Shape::Quad, {0, 0, 4}, "lit", Color::Gray());
  const auto sun = Spawn<Light>();
  sun->type = LightType::Directional;
  sun->GetTransform()->SetForward({1, 0, 1});
  sun->castsShadows = true;
  const float sunlit = ColorAhead().x;
  // Going back from (0, 0, 4) along the sun's direction meets (-2, 0, 2), so the box shades the
  // point ahead while staying out of the line of sight.
  Add(Shape::Box, {-2, 0, 2}, "lit", Color::Gray());
  const float shaded = ColorAhead().x;
  EXPECT_LT(shaded, sunlit - 0.1f);

  const auto lamp = Spawn<Light>();
  EXPECT_GT(ColorAhead().x, shaded + 0.1f);
  // The quad is not on layer 9, so the lamp must add nothing at all, hence the exact comparison.
  lamp->cullingMask = LayerMask::Of(9);
  EXPECT_EQ(ColorAhead().x, shaded);
}

TEST_F(DrawingTest, DistantThingsMeltIntoTheOutsideSky) {
  ShaderGlobals& globals = ShaderGlobals::Get();
  globals.SetVector("_OUTSIDE_FarHorizonColor", Vec4(0, 1, 0, 1 / 10.0f));
  globals.SetVector("_OUTSIDE_FarApexColor", Vec4(0, 1, 0, 1 / 10.0f));
  globals.SetVector("_OUTSIDE_FogParams", Vec4(1, 1, 1, 0));
  globals.SetFloat("_OutsideContrast", 1.0f);
  Camera::GetMain()->clear = CameraClear::Sky;
  EXPECT_TRUE(IsNear(ColorAhead(), {0, 1, 0}, kTolerance));

  const auto box = Add(Shape::Box, {0, 0, 11}, "lit", Color::Red());
  box->GetMaterial()->SetKeywords({"OUTSIDE", "UNLIT"});
  EXPECT_TRUE(IsNear(ColorAhead(), {0, 1, 0}, kTolerance));
  globals.SetFloat("_OUTSIDE_FogStartDistance", 5.0f);
  // The near face moves from 10.5 to 3.5, inside the fog's start distance of 5, so no green may
  // mix in.
  box->GetTransform()->SetPosition({0, 0, 4});
  EXPECT_TRUE(IsNear(ColorAhead(), {1, 0, 0}, kTolerance));
}

TEST_F(DrawingTest, TransitionsCoverTheView) {
  Camera::GetMain()->clearColor = Color::White();
  const auto fade = Add(Shape::Sphere, Vec3(), "fade", {0, 0, 0, 0.5f});
  EXPECT_TRUE(IsNear(ColorAhead(), Vec3::Splat(0.5f), kTolerance));
  fade->SetEnabled(false);

  const auto wipe = Add(Shape::Sphere, Vec3(), "circle_wipe", Color::Black());
  // The wipe closes from the corners inward: at 0.5 the corner is already black and the middle
  // still white. The first row names std::array to fix the element type for the rest.
  for (auto [cutoff, middle, corner] : {std::array{0.0f, 1.0f, 1.0f}, {0.5f, 1, 0}, {1, 0, 0}}) {
    wipe->GetMaterial()->SetFloat("_Cutoff", cutoff);
    const Bitmap picture = Graphics::Capture();
    EXPECT_EQ(ColorAt(picture, Vec3::Forward()).x, middle) << cutoff;
    EXPECT_EQ(picture.GetPixel(0, 0).r, corner) << cutoff;
  }
}

TEST_F(DrawingTest, LinesAndSpritesDrawAndAFrameAtRestUploadsNothing) {
  LoadObjects(R"(
    {"name": "Line", "components": {"LineRenderer": {"materials": ["@materials/palette#unlit"],
      "positions": [[-2, 2, 4], [2, 2, 4]]}}},
    {"name": "Sprite", "position": [0, 0, 2], "components": {"SpriteRenderer": {"flipX": true,
      "sprite": {"class": "Sprite", "pixelsPerUnit": 1,
        "texture": {"class": "Texture", "filter": "Nearest", "bitmap": [["#ff0000", "#0000ff"]]}}}}})");
  Find<LineRenderer>("Line")->colorGradient = Gradient::Between(Color::Green(), Color::Green());
  const Bitmap picture = Graphics::Capture();
  EXPECT_TRUE(IsNear(ColorAt(picture, {1, 2, 4}), {0, 1, 0}));
  // The sprite is two units wide, with blue on its right half until flipX swaps the halves, so x =
  // 0.5 reads red.
  EXPECT_TRUE(IsNear(ColorAt(picture, {0.5f, 0, 2}), {1, 0, 0}));

  // Taken after the first capture, which did the uploads; the second may add none.
  const Graphics::Statistics before = Graphics::GetStatistics();
  RunFrames();
  Graphics::Capture();
  EXPECT_EQ(Graphics::GetStatistics().meshUploads, before.meshUploads);
  EXPECT_EQ(Graphics::GetStatistics().textureUploads, before.textureUploads);
  EXPECT_EQ(Graphics::GetStatistics().programsCompiled, before.programsCompiled);
}

TEST_F(DrawingTest, AnEyeSeesFromBesideTheCameraAndContextsCanBeReplaced) {
  Add(Shape::Box, {3, 0, 4}, "unlit", Color::Red());
  const Graphics::Eye eye{Mat4::Translation({3, 0, 0})};
  EXPECT_EQ(ColorAhead().x, 0.0f);
  // The capture before this has already used the old context, so what it built there must be built
  // again in a new one.
  Graphics::DetachContext();
  EXPECT_EQ(Graphics::Capture(&eye).GetPixel(kSize / 2, kSize / 2), Color::Red());

  Camera::GetMain()->SetEnabled(false);
  EXPECT_EQ(Graphics::Capture(&eye).GetPixel(kSize / 2, kSize / 2), Color::Black());
}

class Badge final : public MeshRenderer {
 public:
  Badge() { placement = Placement::Screen; }

 private:
  void RebuildMesh(const View&) override {
    // Screen placement takes vertices as pixels: the quad covers 0 to 7 on both axes, so (8, 8) is
    // just outside.
    EditOwnMesh().AddQuad({{{0, 0, 0}, {0, 8, 0}, {8, 8, 0}, {8, 0, 0}}}, Color::Green());
  }
};

TEST_F(DrawingTest, TheOverlayIsInPixelsAndNeedsNoCamera) {
  Spawn<Badge>()->SetMaterial(Create<Material>(Shader::Load("unlit")));
  Add(Shape::Sphere, Vec3(), "fade", Color::Red());
  const Bitmap picture = Graphics::Capture();
  EXPECT_EQ(picture.GetPixel(7, 7), Color::Green());
  EXPECT_EQ(picture.GetPixel(8, 8), Color::Red());

  Camera::GetMain()->SetEnabled(false);
  EXPECT_EQ(Graphics::Capture().GetPixel(7, 7), Color::Green());
}

TEST_F(DrawingTest, EveryBundledVariantCompilesAndABrokenShaderShowsMagenta) {
  Graphics::OpenOffscreenContext();
  const auto set = Create<ShaderVariantSet>();
  for (const char* name : {"lit", "unlit", "particles", "text", "fade", "circle_wipe", "sky"}) {
    const Ref<Shader> shader = Shader::Load(name);
    set->Add({shader, {}});
    set->Add({shader, shader->GetKeywords()});
  }
  set->Warm();
  EXPECT_EQ(Graphics::GetStatistics().programsCompiled, set->GetVariantCount());

  ExpectError("shaders/broken.glsl");
  Content::AddMemoryFile("shaders/broken.glsl", "void main() { nonsense; }");
  Add(Shape::Box, {0, 0, 3}, "broken", Color::Green());
  EXPECT_TRUE(IsNear(ColorAhead(), {1, 0, 1}));
}

TEST_F(DrawingTest, AScreenshotReadsBackAndABrokenImageShowsMagenta) {
  // Off-centre, so a picture read back upside down would not match.
  Add(Shape::Box, {0, 2, 4}, "unlit", Color::Red());
  const std::string file = Application::GetSetup().dataFolder + "/shot.png";
  Graphics::WriteScreenshot(file);
  // The path runs through a file as if it were a folder, so it cannot be opened.
  EXPECT_THROW(Graphics::WriteScreenshot(file + "/below.png"), Error);

  std::stringstream bytes;
  bytes << std::ifstream(file, std::ios::binary).rdbuf();
  Content::AddMemoryFile("shot.png", bytes.str());
  EXPECT_EQ(Content::Load<Texture>("shot.png")->GetBitmap().bytes, Graphics::Capture().bytes);

  ExpectError("short.png");
  Content::AddMemoryFile("short.png", bytes.str().substr(0, bytes.str().size() / 2));
  EXPECT_EQ(Content::Load<Texture>("short.png")->GetBitmap().GetPixel(0, 0), Color::Magenta());
}

/// Red and blue quarters above white and black ones, as a camera stores them: top row first.
std::string MakeJpeg() {
  constexpr int kSide = 16;
  constexpr uint8_t kQuarters[4][3] = {{255, 0, 0}, {0, 0, 255}, {255, 255, 255}, {0, 0, 0}};
  std::vector<uint8_t> pixels;
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      // For x = 12, y = 3 the index is 0 + 1, blue. Each quarter is 8 by 8, the size of a JPEG
      // block.
      const uint8_t* color = kQuarters[(y < kSide / 2 ? 0 : 2) + (x < kSide / 2 ? 0 : 1)];
      pixels.insert(pixels.end(), color, color + 3);
    }
  }
  std::string file;
  // The writer hands over the file in pieces, so each is appended; having no capture lets the
  // lambda serve as a plain function pointer.
  const auto append = [](void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), size);
  };
  stbi_write_jpg_to_func(append, &file, kSide, kSide, 3, pixels.data(), 100);
  return file;
}

TEST_F(DrawingTest, AJpegReadsTopRowFirstAndACutOneShowsMagenta) {
  const std::string jpeg = MakeJpeg();
  Content::AddMemoryFile("photo.jpg", jpeg);
  const Bitmap photo = Content::Load<Texture>("photo.jpg")->GetBitmap();
  ASSERT_EQ(photo.width, 16);
  // Bitmap rows count from the bottom: y = 13 is row 2 of the file, in the red and blue half.
  const std::pair<Vec2Int, Vec3> corners[] = {
      {{2, 13}, {1, 0, 0}}, {{13, 13}, {0, 0, 1}}, {{2, 2}, {1, 1, 1}}, {{13, 2}, {0, 0, 0}}};
  for (const auto& [pixel, color] : corners) {
    EXPECT_TRUE(IsNear(photo.GetPixel(pixel.x, pixel.y).Rgb(), color, 0.05f)) << pixel.x << pixel.y;
  }

  // One byte is less than the start marker, and the last cut takes off just the two-byte end
  // marker, yet counts as broken too.
  for (const size_t size : {size_t{1}, jpeg.size() / 2, jpeg.size() - 2}) {
    const std::string path = fmt::format("cut{}.jpeg", size);
    ExpectError(path);
    Content::AddMemoryFile(path, jpeg.substr(0, size));
    EXPECT_EQ(Content::Load<Texture>(path)->GetBitmap().GetPixel(0, 0), Color::Magenta()) << size;
  }
}

}  // namespace
}  // namespace vp
