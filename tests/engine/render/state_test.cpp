/*
 * Checks what the renderer decides before anything is drawn: material and mesh copies, camera
 * conversions, the draw list, detail levels, visible lights, trails and compute programs. AddBox
 * puts boxes into the world, and ListDraws turns the main camera's draw list into a string of
 * names, so one comparison covers both what is drawn and in which order. Only the compute test
 * opens a graphics context, which the base class detaches at the end.
 */
#include "engine/content/content.h"
#include "engine/render/compute.h"
#include "engine/render/draw_list.h"
#include "engine/render/light.h"
#include "engine/render/line_renderer.h"
#include "engine/render/lod_group.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/picture_test.h"

namespace vp {
namespace {

/// Everything here must hold without a graphics context.
class RenderStateTest : public PictureTest {
 protected:
  static Ref<MeshRenderer> AddBox(std::string name, Vec3 position, std::string_view material) {
    const Ref<MeshRenderer> box = Spawn<MeshRenderer>(std::move(name));
    box->GetTransform()->SetPosition(position);
    box->SetMesh(Mesh::OfShape(Shape::Box));
    box->SetMaterial(Content::Load<Material>(fmt::format("materials/palette#{}", material)));
    return box;
  }

  // Builds the list afresh on each call, so changes to the world show at once. Every name is
  // followed by a space, and an empty string means that nothing is drawn.
  std::string ListDraws() {
    list.Build(Camera::GetMain()->GetView());
    std::string names;
    for (const Draw& draw : list.GetDraws()) names += draw.renderer->GetName() + " ";
    return names;
  }

  // Kept between builds, so that a second build can reuse the memory of the first.
  DrawList list;
};

TEST_F(RenderStateTest, MaterialsStartFromTheirShaderAndCopiesAreIndependent) {
  const Ref<Material> original = Create<Material>(Shader::Load("particles"));
  EXPECT_EQ(original->GetInt("_SrcBlend"), BlendFactor::kSourceAlpha);
  EXPECT_FALSE(original->HasProperty("_Unknown"));
  EXPECT_EQ(original->GetRenderQueue(), RenderQueue::kTransparent);
  EXPECT_EQ(original->GetTag("RenderType"), "Transparent");

  std::vector<float> array{1.0f, Math::kInfinity};
  original->SetFloatArray("_Array", array);
  array[0] = 5.0f;
  original->SetTextureOffset("_MainTex", {0.5f, 0.0f});
  original->SetMainTexture(Create<Texture>());
  original->EnableKeyword("GLITCH");
  original->SetRenderQueue(3101);

  // Both copies are made before the loop edits either. kOfShader drops the queue set by hand, and
  // the copy falls back from 3101 to its shader's queue.
  for (Ref<Material> copy : {original->Clone(), Instantiate(original)}) {
    EXPECT_EQ(copy->GetFloatArray("_Array")[0], 1.0f);
    EXPECT_EQ(copy->GetTextureOffset("_MainTex").x, 0.5f);
    EXPECT_TRUE(copy->IsKeywordEnabled("GLITCH"));
    EXPECT_EQ(copy->GetRenderQueue(), 3101);
    copy->SetColor(Color::Red());
    copy->SetRenderQueue(RenderQueue::kOfShader);
    EXPECT_EQ(copy->GetRenderQueue(), RenderQueue::kTransparent);
  }
  EXPECT_EQ(original->GetColor(), Color::White());
}

TEST_F(RenderStateTest, ShapesFaceOutwardAndCopiesShareGeometryUntilEdited) {
  for (Shape shape : EnumValues<Shape>()) {
    const MeshData& data = Mesh::OfShape(shape)->GetData();
    const std::vector<int>& indices = data.submeshes.at(0).indices;
    for (size_t i = 0; i < indices.size(); i += 3) {
      const Vec3 a = data.positions[indices[i]];
      // The cross product of two edges points to the side the winding faces. It must agree with
      // the vertex normal, and a triangle without area fails too, as its product is zero.
      const Vec3 area =
          Cross(data.positions[indices[i + 1]] - a, data.positions[indices[i + 2]] - a);
      ASSERT_GT(Dot(area, data.normals[indices[i]]), 0.0f) << EnumName(shape);
    }
  }
  const Ref<Mesh> capsule = Content::Load<Mesh>("builtin/capsule");
  const Ref<Mesh> copy = capsule->Clone();
  copy->SetBounds({Vec3(), Vec3::Splat(1e8f)});
  EXPECT_EQ(&copy->GetData(), &capsule->GetData());
  copy->Clear();
  EXPECT_TRUE(IsNear(capsule->GetBounds().GetSize(), {1, 2, 1}));
  EXPECT_GT(capsule->GetVertexCount(), 0);
}

TEST_F(RenderStateTest, AMeshFileMayGiveEachVertexExtraValues) {
  Content::AddMemoryFile("meshes/tagged.json", R"({"assets": {"tri": {"class": "Mesh", "geometry": {
    "positions": [[0, 0, 0], [1, 0, 0], [0, 1, 0]], "extras": [[0, 0, 0, 0], [1, 0, 0, 0], [2, 0, 0, 1]],
    "triangles": [0, 1, 2]}}}})");
  const MeshData& data = Content::Load<Mesh>("meshes/tagged#tri")->GetData();
  ASSERT_EQ(data.extras.size(), 3u);
  EXPECT_EQ(data.extras[2], Vec4(2, 0, 0, 1));
  EXPECT_TRUE(data.colors.empty()) << "what the file leaves out stays empty";
}

TEST_F(RenderStateTest, AScaledCameraConvertsBothWays) {
  const Camera& camera = *Camera::GetMain();
  camera.GetTransform()->SetPose({1, 2, 3}, Quat::Euler({0, 90, 0}));
  camera.GetTransform()->SetLocalScale(Vec3::Splat(0.5f));
  const Vec3 point(5, 4, 3);

  // Turned by 90 degrees the camera looks along +x, so the point is 4 ahead and 2 up. With a 90
  // degree view, half the height at depth 4 is 4, which gives 0.5 + 0.5 * 2 / 4 = 0.75. The depth
  // stays 4 despite the scale of 0.5.
  EXPECT_TRUE(IsNear(camera.WorldToViewport(point), {0.5f, 0.75f, 4}));
  EXPECT_TRUE(IsNear(camera.ViewportToWorld(camera.WorldToViewport(point)), point));
  EXPECT_LT(camera.WorldToViewport({0, 2, 3}).z, 0.0f);
  // The ray starts on the near plane, 0.05 ahead of the camera. Plane 4 of the frustum is that
  // near plane, hence 4 - 0.05 = 3.95.
  EXPECT_TRUE(IsNear(camera.ViewportToRay({0.5f, 0.5f}).origin, {1.05f, 2, 3}));
  EXPECT_NEAR(camera.GetFrustum().planes[4].SignedDistance(point), 3.95f, 1e-3f);
  EXPECT_FLOAT_EQ((camera.GetProjectionMatrix() * Vec4(0, 0, 3, 1)).w, -3.0f);
}

TEST_F(RenderStateTest, DrawsAreCulledAndOrderedWithoutAllocating) {
  AddBox("NearGlass", {0, 0, 3}, "glass");
  const auto farGlass = AddBox("FarGlass", {0, 0, 9}, "glass");
  AddBox("Solid", {0, 0, 5}, "red");
  const auto behind = AddBox("Behind", {0, 0, -5}, "red");
  AddBox("Off", {0, 0, 5}, "red")->SetEnabled(false);
  AddBox("NoMaterial", {0, 0, 5}, "red")->SetMaterial(nullptr);
  AddBox("Masked", {0, 0, 5}, "red")->GetSceneObject()->SetLayer(9);
  Camera::GetMain()->cullingMask = ~LayerMask::Of(9);

  // Solid things come first, then glass from far to near so that it blends over what lies behind.
  // The other four boxes drop out: behind the camera, disabled, without a material or on a masked
  // layer.
  EXPECT_EQ(ListDraws(), "Solid FarGlass NearGlass ");
  const View view = Camera::GetMain()->GetView();
  EXPECT_EQ(CountAllocations([&] { list.Build(view); }), 0);
  EXPECT_FALSE(behind->IsVisible());

  // The sorting order outranks distance, so the farther glass is now drawn last.
  farGlass->sortingOrder = 1;
  behind->SetLocalBounds({Vec3(), Vec3::Splat(1e8f)});
  EXPECT_EQ(ListDraws(), "Solid Behind NearGlass FarGlass ");
  EXPECT_TRUE(behind->IsVisible());
  DestroyImmediately(farGlass->GetSceneObject());
  EXPECT_EQ(ListDraws(), "Solid Behind NearGlass ");
}

TEST_F(RenderStateTest, DetailIsChosenWhereTheGroupIsDrawn) {
  const auto fine = AddBox("Fine", {0, 0, 1}, "red");
  const auto coarse = AddBox("Coarse", {0, 0, 1}, "red");
  const auto group = fine->GetSceneObject()->AddComponent<LodGroup>();
  // The numbers are the least share of the screen's height at which a level is used. For a box one
  // unit high the share is 1 / (2 * 1) = 0.5 at z = 1, 1 / 22 = 0.045 at 11 and 1 / 202 = 0.005 at
  // 101, which is below both levels.
  group->SetLevels({{0.25f, {fine}}, {0.01f, {coarse}}});
  EXPECT_EQ(ListDraws(), "Fine ");

  // The material picks entry 1 of _SpaceTransforms, so the box is drawn elsewhere though its own
  // transform stays put, and the detail must be measured there.
  fine->GetMaterial()->SetInt("_SpaceIndex", 1);
  const auto moveSpace = [](float z) {
    ShaderGlobals::Get().SetMatrixArray("_SpaceTransforms",
                                        {{Mat4(), Mat4::Translation({0, 0, z})}});
  };
  moveSpace(10);
  EXPECT_EQ(ListDraws(), "Coarse ");
  moveSpace(100);
  EXPECT_EQ(ListDraws(), "");
  group->ForceLevel(0);
  EXPECT_EQ(ListDraws(), "Fine ");
  group->SetEnabled(false);
  EXPECT_EQ(ListDraws(), "Fine Coarse ");
}

TEST_F(RenderStateTest, VisibleLightsAreAnnouncedEachFrame) {
  LoadObjects(R"({"name": "Far", "position": [0, 0, 50], "components": {"Light": {}}},
                 {"name": "Behind", "position": [0, 0, -50], "components": {"Light": {}}},
                 {"name": "Near", "position": [0, 0, -5], "components": {"Light": {}}},
                 {"name": "Sun", "components": {"Light": {"type": "Directional"}}})");
  std::string seen;
  VisibleLights::OnBeforeOpaques().Add(*Camera::GetMain(), [&](const VisibleLights& visible) {
    for (Ref<Light> light : visible.lights) seen += light->GetName() + " ";
    seen += std::to_string(visible.mainIndex);
  });
  RunFrames();
  // The directional light leads and is the main one; the others follow by distance, not in the
  // order of loading. "Near" is behind the camera too, but unlike "Behind" it is close enough to
  // count.
  EXPECT_EQ(seen, "Sun Near Far 0");
}

TEST_F(RenderStateTest, ATrailFollowsAndFades) {
  const auto trail = Spawn<TrailRenderer>();
  trail->time = 0.5f;
  for (float x : {0.0f, 0.01f, 1.0f, 2.0f}) {
    trail->GetTransform()->SetPosition({x, 0, 5});
    RunFrames();
  }
  // The point at 0.01 is too close to the first to count as one of its own, so 3 remain of 4.
  EXPECT_EQ(trail->GetPositionCount(), 3);
  EXPECT_NEAR(trail->GetBounds().GetSize().x, 2.0f, 0.01f);
  trail->emitting = false;
  RunSeconds(0.6f);
  EXPECT_EQ(trail->GetPositionCount(), 0);

  // A trail grows at most once to hold all the points that live at once, and a new look recolours
  // the ends where they are.
  EXPECT_LE(CountAllocations([&] {
              for (int i = 0; i < 31; ++i) trail->AddPosition({0, 0, 5.0f + i});
            }),
            1);
  trail->colorGradient.SetKeys(
      {{0.0f, Color::White()}, {0.5f, Color::Blue()}, {1.0f, Color::White()}});
  EXPECT_EQ(CountAllocations([&] {
              trail->SetStartColor(Color::Red());
              trail->SetEndColor(Color::Red().WithAlpha(0.0f));
            }),
            0);
  EXPECT_EQ(trail->GetPositionCount(), 31);
  EXPECT_EQ(trail->colorGradient.GetKeys().size(), 3u);
  EXPECT_EQ(trail->colorGradient.Evaluate(0.0f), Color::Red());
  EXPECT_EQ(trail->colorGradient.Evaluate(0.5f), Color::Blue());
  EXPECT_EQ(trail->colorGradient.Evaluate(1.0f), Color::Red().WithAlpha(0.0f));
  // A hard edge at an end is replaced by the one colour.
  trail->colorGradient.SetKeys(
      {{0.0f, Color::White()}, {0.0f, Color::Blue()}, {1.0f, Color::White()}});
  trail->SetStartColor(Color::Green());
  EXPECT_EQ(trail->colorGradient.GetKeys().size(), 2u);
  EXPECT_EQ(trail->colorGradient.Evaluate(0.0f), Color::Green());
}

TEST_F(RenderStateTest, ComputeKeepsItsInputsAndRunsOnceThereIsADevice) {
  Content::AddMemoryFile("scale.compute", R"(/* {"kernels": ["Other", "Scale"]} */
    layout(local_size_x = 1) in;
    layout(std430) buffer _Numbers { float numbers[]; };
    uniform float _Factor;
    #ifdef KERNEL_Scale
    void main() { numbers[gl_GlobalInvocationID.x] *= _Factor; }
    #endif)");
  const auto program = Content::Load<ComputeProgram>("scale.compute");
  const auto buffer = Create<GpuBuffer>(3, 4);
  // Writes from element 1 on, which leaves 0, 1, 2. From element 2 on, two values would end at 4
  // in a buffer of 3, so the next call throws.
  buffer->SetData(std::vector{1.0f, 2.0f}, 1);
  EXPECT_THROW(buffer->SetData(std::vector{1.0f, 2.0f}, 2), Error);
  program->SetBuffer("_Numbers", buffer);
  program->SetFloat("_Factor", 3.0f);
  program->Dispatch(program->FindKernel("Scale"), 3);
  EXPECT_EQ(program->GetLastDispatch().groups.x, 3);
  EXPECT_EQ(buffer->GetData<float>(), (std::vector{0.0f, 1.0f, 2.0f}));

  Graphics::OpenOffscreenContext();
  // Kernel 1 is "Scale", and the buffer and factor set before there was a device still apply,
  // which gives 0, 3, 6. Writing one value afterwards replaces the first and keeps what the device
  // computed.
  program->Dispatch(1, 3);
  buffer->SetData(std::vector{7.0f});
  EXPECT_EQ(buffer->GetData<float>(), (std::vector{7.0f, 3.0f, 6.0f}));
}

}  // namespace
}  // namespace vp
