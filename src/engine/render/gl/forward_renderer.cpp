/*
 * Draws a frame with OpenGL: the cameras in order of depth, then the overlay. For each camera it
 * gathers the lights, builds the draw list, fills the shadow map if the main light casts shadows,
 * and then draws the sky and the scene into the target. Submit turns the sorted draws into GL
 * calls and changes program and render state only where neighbouring draws differ. View, light and
 * time inputs collect in `engine`, which each program receives in Begin, so they must be set
 * before that.
 */
#include <algorithm>
#include <array>

#include "engine/content/content.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/gl/program.h"
#include "engine/render/gl/resources.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"

namespace vp::gl {
namespace {

constexpr int kShadowMapSize = 2048;
constexpr float kShadowDepthInRadii = 4.0f;  // how far toward the light casters are looked for
// The overlay keeps depths from -10000 to 10000.
constexpr float kOverlayDepth = 1e4f;
constexpr const char* kSkyShader = "shaders/sky.glsl";

const PropertyId kSrcBlend("_SrcBlend");
const PropertyId kDstBlend("_DstBlend");
const PropertyId kZWrite("_ZWrite");
const PropertyId kZTest("_ZTest");
const PropertyId kCull("_Cull");

/// A material's code as an index into `table`; `standard` where it has none or a bad one.
template <size_t N>
GLenum Decode(const Material& material, PropertyId id, const GLenum (&table)[N], int standard) {
  const int code = material.HasProperty(id) ? material.GetInt(id) : standard;
  return table[code >= 0 && code < static_cast<int>(N) ? code : standard];
}

void SetEnabled(GLenum capability, bool enabled) { (enabled ? glEnable : glDisable)(capability); }

void ApplyRenderState(const Material& material, bool isOverlay) {
  // An entry's position in these tables is the code that materials store, so reordering one
  // changes how materials draw.
  constexpr GLenum kFactors[] = {GL_ZERO,
                                 GL_ONE,
                                 GL_DST_COLOR,
                                 GL_SRC_COLOR,
                                 GL_ONE_MINUS_DST_COLOR,
                                 GL_SRC_ALPHA,
                                 GL_ONE_MINUS_SRC_COLOR,
                                 GL_DST_ALPHA,
                                 GL_ONE_MINUS_DST_ALPHA,
                                 GL_SRC_ALPHA_SATURATE,
                                 GL_ONE_MINUS_SRC_ALPHA};
  constexpr GLenum kTests[] = {GL_ALWAYS,  GL_NEVER,    GL_LESS,   GL_EQUAL, GL_LEQUAL,
                               GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
  constexpr GLenum kCulls[] = {GL_NONE, GL_FRONT, GL_BACK};
  constexpr GLenum kWrites[] = {GL_FALSE, GL_TRUE};

  const GLenum source = Decode(material, kSrcBlend, kFactors, BlendFactor::kOne);
  const GLenum destination = Decode(material, kDstBlend, kFactors, BlendFactor::kZero);
  // Factors of one and zero write the source unchanged, so blending can be off.
  SetEnabled(GL_BLEND, source != GL_ONE || destination != GL_ZERO);
  glBlendFunc(source, destination);
  // The overlay ignores depth and facing; its draw order alone decides what covers what.
  glDepthFunc(isOverlay ? GL_ALWAYS : Decode(material, kZTest, kTests, DepthTest::kLessOrEqual));
  glDepthMask(Decode(material, kZWrite, kWrites, 1));
  const GLenum cull = isOverlay ? GL_NONE : Decode(material, kCull, kCulls, 2);
  SetEnabled(GL_CULL_FACE, cull != GL_NONE);
  if (cull != GL_NONE) glCullFace(cull);
}

Mat4 GetObjectToWorld(const Draw& draw) {
  if (draw.space == 0) return *draw.objectToScene;
  return ShaderGlobals::Get().GetSpaceTransform(draw.space) * *draw.objectToScene;
}

/// The product of `worldToClip`, the draw's space and its pose, taken in doubles. Far from the
/// origin a float's world position loses the millimetres that keep a label before its panel in a
/// space drawn small; done whole, the large translations of the view and the space cancel first.
Mat4 GetObjectToClip(const Mat4& worldToClip, const Draw& draw) {
  using Columns = std::array<std::array<double, 4>, 4>;
  const auto widen = [](const Mat4& matrix) {
    Columns wide{};
    for (int column = 0; column < 4; ++column) {
      // The arrays are indexed by column first and Mat4::At by row first, so the indices swap here
      // and again when the result is written back.
      for (int row = 0; row < 4; ++row) wide[column][row] = matrix.At(row, column);
    }
    return wide;
  };
  const auto multiply = [](const Columns& left, const Columns& right) {
    Columns product{};
    for (int column = 0; column < 4; ++column) {
      for (int row = 0; row < 4; ++row) {
        for (int k = 0; k < 4; ++k) product[column][row] += left[k][row] * right[column][k];
      }
    }
    return product;
  };
  Columns product = widen(worldToClip);
  if (draw.space != 0) {
    product = multiply(product, widen(ShaderGlobals::Get().GetSpaceTransform(draw.space)));
  }
  product = multiply(product, widen(*draw.objectToScene));
  Mat4 result;
  for (int column = 0; column < 4; ++column) {
    for (int row = 0; row < 4; ++row)
      result.At(row, column) = static_cast<float>(product[column][row]);
  }
  return result;
}

// The eye's edges are slopes, so multiplying by the near distance gives the edges of the near
// plane: a slope of 1.2 at a near distance of 0.1 gives 0.12. The camera's own field of view has
// no part in this.
View GetEyeView(const Camera& camera, const Graphics::Eye& eye) {
  const float near = camera.nearClip;
  return {camera.GetTransform()->GetLocalToWorld() * eye.eyeToHead,
          Mat4::PerspectiveOffCenter(eye.left * near, eye.right * near, eye.down * near,
                                     eye.up * near, near, camera.farClip),
          camera.cullingMask};
}

/// A box around the viewer as the light sees it. It moves by whole texels, so edges do not crawl.
View GetShadowView(const Light& sun, const View& view) {
  const float radius = sun.shadowDistance;
  const float texel = 2.0f * radius / kShadowMapSize;
  const Mat4 rotation = Mat4::Rotation(sun.GetTransform()->GetRotation());
  // A rotation's transpose is its inverse, so this is the viewer's position along the light's
  // axes, where x and y run along the texels of the map.
  const Vec3 viewer = rotation.Transposed().TransformPoint(view.GetPosition());
  // With a shadow distance of 50 a texel is 100 / 2048, about 0.049 units, and a viewer at x = 1
  // snaps to 20 texels, about 0.977. Depth needs no snapping, as it does not move the texels
  // sideways.
  const Vec3 origin(Math::Round(viewer.x / texel) * texel, Math::Round(viewer.y / texel) * texel,
                    viewer.z - kShadowDepthInRadii * radius);
  // The view starts 4 radii from the viewer toward the light and reaches 5 radii deep, so it ends
  // one radius beyond the viewer. Casters must be in a layer that both the camera and the light
  // include.
  return {rotation * Mat4::Translation(origin),
          Mat4::Orthographic(-radius, radius, -radius, radius, sun.shadowNearPlane,
                             (kShadowDepthInRadii + 1.0f) * radius),
          view.layers & sun.cullingMask};
}

struct ShadowMap {
  ShadowMap() {
    glActiveTexture(GL_TEXTURE0 + Program::kShadowUnit);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexStorage2D(GL_TEXTURE_2D, 1, GL_DEPTH_COMPONENT24, kShadowMapSize, kShadowMapSize);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    // Lets a shadow sampler return the outcome of a depth comparison instead of the stored depth.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture, 0);
    // The framebuffer has no colour attachment, so colour output is turned off.
    glDrawBuffer(GL_NONE);
  }

  Handle texture{Handle::Kind::Texture};
  Handle framebuffer{Handle::Kind::Framebuffer};
};

/// For each camera: the main light's shadows, the sky, then the draw list in its order.
class ForwardRenderer {
 public:
  void DrawFrame(const Graphics::Target& target, const Graphics::Eye* eye);

 private:
  void BindTarget(const Graphics::Target& target) const;
  void DrawCamera(Camera& camera, const View& view, const Graphics::Target& target);
  void SetView(const View& view);
  void SetLights();
  void DrawShadows(const Light& sun, const View& view);
  void DrawSky();
  void DrawOverlay();
  void Submit(const DrawList& list, bool isOverlay);
  int GetLightMask(const Renderer& renderer) const;

  ShaderValues engine;  // the "vp_" inputs
  Mat4 worldToClip;     // of the view that is being drawn
  DrawList drawList;
  DrawList shadowList;
  VisibleLights visible;
  // Entry 0 belongs to the main light and entry i + 1 to additional light i; GetLightMask numbers
  // its bits the same way.
  std::array<LayerMask, 1 + VisibleLights::kMaxAdditional> lightLayers;
  std::vector<Ref<Camera>> cameras;
  ShadowMap shadowMap;
  // Null where the content has no such file; a camera that clears to the sky then shows its clear
  // colour.
  Ref<Shader> sky = Content::HasFile(kSkyShader) ? Content::Load<Shader>(kSkyShader) : nullptr;
};

void ForwardRenderer::DrawFrame(const Graphics::Target& target, const Graphics::Eye* eye) {
  // Shader colours are stored as they are, with no conversion to sRGB by GL.
  glDisable(GL_FRAMEBUFFER_SRGB);
  glDisable(GL_SCISSOR_TEST);
  glEnable(GL_DEPTH_TEST);
  glActiveTexture(GL_TEXTURE0 + Program::kShadowUnit);
  glBindTexture(GL_TEXTURE_2D, shadowMap.texture);
  BindTarget(target);
  // Cleared while alpha can still be written, so it starts at 1 and the mask below keeps it there
  // through later clears and blending.
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  engine.SetFloat("vp_Time", Time::Now());
  engine.SetInt("vp_MaxShaderLod", ShaderGlobals::Get().GetMaxShaderLod());

  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);  // the picture stays opaque
  // A copy, because drawing may enable or disable cameras and so change the list behind GetAll.
  // Sorting it stably keeps cameras of equal depth in the order in which they were enabled.
  cameras = Camera::GetAll();
  std::ranges::stable_sort(cameras, {}, [](Ref<Camera> camera) { return camera->depth; });
  for (Ref<Camera> camera : cameras) {
    if (camera) DrawCamera(*camera, eye ? GetEyeView(*camera, *eye) : camera->GetView(), target);
  }
  // The overlay is laid out in the screen's pixels, so the view of a single eye goes without it.
  if (!eye) DrawOverlay();
  // glClear obeys these masks; left closed, they would keep the next frame's clear from resetting
  // alpha.
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);
}

void ForwardRenderer::BindTarget(const Graphics::Target& target) const {
  glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
  glViewport(0, 0, target.width, target.height);
  // The last material may have turned depth writes off, and glClear would then leave the old
  // depths in place.
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
}

void ForwardRenderer::DrawCamera(Camera& camera, const View& view, const Graphics::Target& target) {
  visible.camera = camera;
  visible.Gather(view);
  // Comes before SetLights and the build, so changes that handlers make to the gathered lights or
  // to renderers still count for this camera.
  VisibleLights::OnBeforeOpaques().Raise(visible);
  SetLights();
  drawList.Build(view);

  // Reset for each camera, so that one without shadows does not keep the texel size of the camera
  // before it.
  engine.SetFloat("vp_ShadowTexel", 0.0f);
  if (visible.mainIndex >= 0) {
    const Light& sun = *visible.lights[visible.mainIndex];
    if (sun.castsShadows && sun.shadowDistance > 0.0f) DrawShadows(sun, view);
  }

  // Must follow DrawShadows, which binds its own framebuffer and sets the light's view. Depth is
  // cleared again here, so each camera draws over what earlier ones left.
  BindTarget(target);
  SetView(view);
  if (camera.clear != CameraClear::DepthOnly) {
    glClearColor(camera.clearColor.r, camera.clearColor.g, camera.clearColor.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  if (camera.clear == CameraClear::Sky && sky) DrawSky();
  Submit(drawList, false);
}

void ForwardRenderer::SetView(const View& view) {
  engine.SetMatrix("vp_WorldToClip", view.worldToClip);
  // Kept here as well, because GetObjectToClip multiplies with it before anything reaches the
  // shader.
  worldToClip = view.worldToClip;
  engine.SetMatrix("vp_ViewToWorld", view.viewToWorld);
  engine.SetMatrix("vp_Projection", view.projection);
  engine.SetVector("vp_CameraPosition", view.GetPosition());
}

void ForwardRenderer::SetLights() {
  std::array<Vec4, VisibleLights::kMaxAdditional> positions{};
  std::array<Vec4, VisibleLights::kMaxAdditional> colors{};
  std::array<Vec4, VisibleLights::kMaxAdditional> cones{};
  lightLayers.fill({});
  // The fourth component tells whether there is a main light: 0 here, 1 once the loop finds it.
  engine.SetVector("vp_SunDirection", Vec4());
  int count = 0;
  for (int i = 0; i < std::ssize(visible.lights) && count < std::ssize(colors); ++i) {
    const Light& light = *visible.lights[i];
    const Vec3 toLight = -light.GetTransform()->GetForward();
    const Vec4 color(light.color.Rgb() * light.intensity);
    if (i == visible.mainIndex) {
      engine.SetVector("vp_SunDirection", Vec4(toLight, 1.0f));
      engine.SetVector("vp_SunColor", color);
      lightLayers[0] = light.cullingMask;
      continue;
    }
    // A range of 0 marks a directional light, so the other kinds are held just above it.
    const float range = light.type == LightType::Directional ? 0.0f : Math::Max(light.range, 1e-6f);
    // spotAngle spans the whole cone, so half of it counts: 60 degrees gives the cosine of 30,
    // about 0.866. Lights that are not spots get -2, below any cosine, so no direction falls
    // outside their cone.
    const float edge = Math::Cos(0.5f * light.spotAngle * Math::kDegToRad);
    positions[count] = Vec4(light.GetTransform()->GetPosition(), range);
    cones[count] = Vec4(toLight, light.type == LightType::Spot ? edge : -2.0f);
    colors[count] = color;
    // The count rises first, which leaves entry 0 to the main light.
    lightLayers[++count] = light.cullingMask;
  }
  engine.SetVectorArray("vp_LightPositions", positions);
  engine.SetVectorArray("vp_LightColors", colors);
  engine.SetVectorArray("vp_LightCones", cones);
}

void ForwardRenderer::DrawShadows(const Light& sun, const View& view) {
  const View shadowView = GetShadowView(sun, view);
  shadowList.Build(shadowView, DrawList::Pass::Shadows);
  SetView(shadowView);
  engine.SetMatrix("vp_WorldToShadow", shadowView.worldToClip);
  // The same texel size that GetShadowView snaps to. Unlike the light's view, this and the matrix
  // above stay in force for the camera's own draws.
  engine.SetFloat("vp_ShadowTexel", 2.0f * sun.shadowDistance / kShadowMapSize);

  BindTarget({shadowMap.framebuffer, kShadowMapSize, kShadowMapSize});
  glDepthFunc(GL_LEQUAL);
  // Both sides cast, so an open mesh such as a plane throws a shadow whichever way it faces.
  glDisable(GL_CULL_FACE);
  // One program serves all casters, so their materials' own shaders have no effect on the shadow.
  Program& program = Program::GetPlaceholder();  // its colour has nowhere to go
  program.Begin(engine);
  program.Apply(nullptr, nullptr);
  for (const Draw& draw : shadowList.GetDraws()) {
    program.SetObject(*draw.objectToScene, GetObjectToWorld(draw),
                      GetObjectToClip(worldToClip, draw), 0);
    DrawSubmesh(*draw.mesh, draw.submesh);
  }
}

void ForwardRenderer::DrawSky() {
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  // The sky passes every depth test and writes no depth, so whatever the scene draws afterwards
  // covers it.
  glDepthFunc(GL_ALWAYS);
  glDepthMask(GL_FALSE);
  Program& program = Program::ForShader(sky.Get(), {});
  program.Begin(engine);
  program.Apply(nullptr, nullptr);
  DrawSubmesh(*Mesh::OfShape(Shape::Quad), 0);
}

void ForwardRenderer::DrawOverlay() {
  const Vec2 size = Screen::GetSize().ToFloat();
  // One unit is one pixel from the bottom left: at 1280 by 720, x = 640 lies in the middle.
  const View view({},
                  Mat4::Orthographic(0.0f, size.x, 0.0f, size.y, -kOverlayDepth, kOverlayDepth));
  // The cameras' draws have been submitted by now, so their list can be reused. The picture goes
  // to the target that is still bound.
  drawList.Build(view, DrawList::Pass::Screen);
  SetView(view);
  Submit(drawList, true);
}

void ForwardRenderer::Submit(const DrawList& list, bool isOverlay) {
  Program* program = nullptr;
  const Material* material = nullptr;
  const ShaderValues* overrides = nullptr;
  for (const Draw& draw : list.GetDraws()) {
    const ShaderValues& own = draw.renderer->GetOverrides();
    // Remembers whether the draw before had overrides, since its values must be replaced even if
    // the material stays the same.
    const bool hadOverrides = std::exchange(overrides, own.GetValues().empty() ? nullptr : &own);
    // `material` starts null and a draw always has one, so the first draw counts as new and sets
    // `program` before it is used.
    const bool isNewMaterial = std::exchange(material, draw.material) != draw.material;
    if (isNewMaterial) {
      Program& next = Program::ForShader(material->GetShader().Get(), material->GetKeywords());
      if (std::exchange(program, &next) != &next) program->Begin(engine);
      ApplyRenderState(*material, isOverlay);
    }
    // For four draws of one material where only the second has overrides, this applies values at
    // the first, second and third; the fourth finds them in place.
    if (isNewMaterial || overrides || hadOverrides) program->Apply(overrides, material);

    const Mat4 objectToWorld = GetObjectToWorld(draw);
    // Front faces run clockwise. A mirroring transform, known by its negative determinant, turns
    // them round, and culling would otherwise drop the wrong side.
    glFrontFace(objectToWorld.Determinant() < 0.0f ? GL_CCW : GL_CW);
    program->SetObject(*draw.objectToScene, objectToWorld, GetObjectToClip(worldToClip, draw),
                       GetLightMask(*draw.renderer));
    DrawSubmesh(*draw.mesh, draw.submesh);
  }
}

int ForwardRenderer::GetLightMask(const Renderer& renderer) const {
  const int layer = renderer.GetSceneObject()->GetLayer();
  int mask = 0;
  // Each light whose mask includes the layer sets its bit: the main light and the second
  // additional one give 1 + 4 = 5.
  for (size_t i = 0; i < lightLayers.size(); ++i) mask |= lightLayers[i].Contains(layer) << i;
  return mask;
}

}  // namespace
}  // namespace vp::gl

void vp::Graphics::DrawFrame(const Target& target, const Eye* eye) {
  // Tested first, because the renderer's constructor already makes GL objects.
  if (!HasContext()) Fail("there is no graphics context to draw with");
  gl::PerContext<gl::ForwardRenderer>().DrawFrame(target, eye);
}
