/*
 * Builds a small glTF model in memory, loads it through Content and checks how it is drawn,
 * animated and, when broken, replaced. kFlag describes the model, MakeFlagBuffer supplies the
 * bytes its accessors point into, and MakeBinaryFlag packs both into one binary file. The byte
 * offsets in the JSON and the order of the add calls must agree, so neither can change alone.
 */
#include "engine/animation/animation_clip.h"
#include "engine/content/content.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/picture_test.h"

namespace vp {
namespace {

/// A square flag that faces +z, red above and blue below. Its top edge hangs on the bone "Top",
/// which the clip "Wave" moves along x while it blends in the shape "Lift".
constexpr const char* kFlag = R"({
  "asset": {"version": "2.0"}, "scenes": [{"nodes": [0, 1]}],
  "nodes": [{"name": "Cloth", "mesh": 0, "skin": 0}, {"name": "Base", "children": [2]},
            {"name": "Top", "translation": [0, 1, 0]}],
  "skins": [{"joints": [1, 2], "inverseBindMatrices": 5}],
  "meshes": [{"name": "Flag", "extras": {"targetNames": ["Lift"]}, "primitives": [{
    "attributes": {"POSITION": 0, "TEXCOORD_0": 1, "JOINTS_0": 2, "WEIGHTS_0": 3},
    "indices": 4, "material": 0, "targets": [{"POSITION": 0}]}]}],
  "materials": [{"pbrMetallicRoughness": {"baseColorTexture": {"index": 0}}}],
  "textures": [{"source": 0, "sampler": 0}], "samplers": [{"magFilter": 9728}],
  "images": [{"uri": "flag.png"}],
  "animations": [{"name": "Wave",
    "samplers": [{"input": 6, "output": 7}, {"input": 6, "output": 6}],
    "channels": [{"sampler": 0, "target": {"node": 2, "path": "translation"}},
                 {"sampler": 1, "target": {"node": 0, "path": "weights"}}]}],
  "buffers": [{"uri": "flag.bin", "byteLength": 328}],
  "bufferViews": [{"buffer": 0, "byteLength": 328}],
  "accessors": [
    {"bufferView": 0, "byteOffset": 0, "componentType": 5126, "count": 4, "type": "VEC3"},
    {"bufferView": 0, "byteOffset": 48, "componentType": 5126, "count": 4, "type": "VEC2"},
    {"bufferView": 0, "byteOffset": 304, "componentType": 5121, "count": 4, "type": "VEC4"},
    {"bufferView": 0, "byteOffset": 80, "componentType": 5126, "count": 4, "type": "VEC4"},
    {"bufferView": 0, "byteOffset": 320, "componentType": 5121, "count": 6, "type": "SCALAR"},
    {"bufferView": 0, "byteOffset": 144, "componentType": 5126, "count": 2, "type": "MAT4"},
    {"bufferView": 0, "byteOffset": 272, "componentType": 5126, "count": 2, "type": "SCALAR"},
    {"bufferView": 0, "byteOffset": 280, "componentType": 5126, "count": 2, "type": "VEC3"}]})";

// Lays the blocks out at the accessors' offsets: positions at 0, texture coordinates at 48,
// weights at 80, matrices at 144, times at 272, translations at 280, joints at 304 and indices at
// 320. Two bytes of padding bring the end to 328. The numbers are copied as the host holds them,
// and glTF wants them little-endian.
std::string MakeFlagBuffer() {
  std::string bytes;
  const auto add = [&]<class T>(std::initializer_list<T> numbers) {
    bytes.append(reinterpret_cast<const char*>(numbers.begin()), numbers.size() * sizeof(T));
  };
  using Floats = std::initializer_list<float>;
  using Bytes = std::initializer_list<uint8_t>;
  add(Floats{-1, -1, 0, 1, -1, 0, 1, 1, 0, -1, 1, 0});           // positions
  add(Floats{0, 1, 1, 1, 1, 0, 0, 0});                           // texture coordinates
  add(Floats{1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0});   // weights
  add(Floats{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});   // bind matrices
  // The bone "Top" rests at y = 1, so its inverse bind matrix moves vertices down by 1 and the two
  // cancel at rest.
  add(Floats{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, -1, 0, 1});  //
  add(Floats{0, 1});                                             // times
  add(Floats{0, 1, 0, 3, 1, 0});                                 // translations
  // Four joint slots for each vertex, of which only the first has weight: the two lower vertices
  // follow joint 0, "Base", the two upper ones joint 1, "Top".
  add(Bytes{0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0});    // joints
  add(Bytes{0, 1, 2, 0, 2, 3, 0, 0});                            // indices
  return bytes;
}

// Replaces the first match only. If from does not occur, find gives npos and replace throws
// std::out_of_range, so a pattern that no longer fits kFlag cannot pass unnoticed.
std::string Replaced(std::string text, std::string_view from, std::string_view to) {
  return text.replace(text.find(from), from.size(), to);
}

// Without a uri, buffer 0 means the binary chunk of the file itself. The JSON is padded with
// spaces to a multiple of 4, as glTF asks of chunks; the buffer's 328 bytes need no padding.
std::string MakeBinaryFlag() {
  std::string json = Replaced(kFlag, R"("uri": "flag.bin", )", "");
  json.resize((json.size() + 3) / 4 * 4, ' ');
  const std::string buffer = MakeFlagBuffer();
  const auto word = [](size_t value) { return std::string(reinterpret_cast<char*>(&value), 4); };
  const std::string chunks =
      word(json.size()) + "JSON" + json + word(buffer.size()) + std::string("BIN\0", 4) + buffer;
  return "glTF" + word(2) + word(12 + chunks.size()) + chunks;
}

class ModelTest : public PictureTest {
 protected:
  ModelTest() {
    Bitmap picture = Bitmap::Filled(1, 2, Color::Blue());
    picture.SetPixel(0, 1, Color::Red());
    Content::AddMemoryFile("models/flag.png", picture.EncodePng());
    Content::AddMemoryFile("models/flag.bin", MakeFlagBuffer());
  }

  static Ref<SceneObject> Load(const std::string& path, std::string bytes) {
    Content::AddMemoryFile(path, std::move(bytes));
    return Content::Load<SceneObject>(path);
  }
};

TEST_F(ModelTest, ASkinnedModelIsDrawnLitAndTexturedAndFollowsItsBones) {
  const auto flag =
      Instantiate(Load("models/flag.gltf", kFlag), {0, 0, 4}, Quat::Euler({0, 180, 0}));
  const Bitmap atRest = Graphics::Capture();
  const Vec3 top = ColorAt(atRest, {0, 0.5f, 4});
  EXPECT_TRUE(top.x > 0.5f && top.x < 0.99f && top.z < 0.1f);
  EXPECT_GT(ColorAt(atRest, {0, -0.5f, 4}).z, 0.5f);
  const int uploads = Graphics::GetStatistics().meshUploads;
  Graphics::Capture();
  EXPECT_EQ(Graphics::GetStatistics().meshUploads, uploads);

  // The lower edge stays put while the upper one moves by 2, so at y = 0.7 the cloth has shifted
  // by 1.7 and spans about 0.7 to 2.7: x = 0 is bare and x = 2 is covered.
  Find("Top")->GetTransform()->Translate({2, 0, 0});
  const Bitmap bent = Graphics::Capture();
  EXPECT_EQ(ColorAt(bent, {0, 0.7f, 4}).x, 0.0f);
  EXPECT_GT(ColorAt(bent, {2, 0.7f, 4}).x, 0.5f);

  // This close to the fixed edge the cloth still covers x = 0, so black here means culling and not
  // a flag that has moved away.
  flag->GetTransform()->SetRotation({});
  EXPECT_TRUE(IsNear(ColorAt(Graphics::Capture(), {0, -0.8f, 4}), Vec3())) << "its back is culled";
}

TEST_F(ModelTest, ClipsMoveBonesAndBlendShapesInOurHandedness) {
  const auto flag = Instantiate(Load("models/flag.glb", MakeBinaryFlag()));
  const auto cloth = Find<SkinnedMeshRenderer>("Cloth");
  EXPECT_EQ(cloth->GetMesh(), Content::Load<Mesh>("models/flag.glb#mesh:Flag"));
  EXPECT_TRUE(IsNear(cloth->GetBounds().GetMax(), {1, 1, 0}));

  // Halfway, "Top" is at x = 1.5 in the file but at -1.5 here, since x changes sign on loading.
  // The weight 0.5 reads as 50. "Lift" adds the positions once more, so half of it stretches the
  // square to 1.5, and the lowest x becomes -1.5 - 1.5 = -3.
  Content::Load<AnimationClip>("models/flag.glb#Wave")->SampleOn(*flag, 0.5f);
  EXPECT_TRUE(IsNear(Find("Top")->GetTransform()->GetPosition(), {-1.5f, 1, 0}));
  EXPECT_NEAR(cloth->GetBlendShapeWeight(cloth->GetMesh()->FindBlendShape("Lift")), 50.0f, 0.01f);
  EXPECT_TRUE(IsNear(cloth->GetBounds().GetMin(), {-3, -1.5f, 0}));
}

TEST_F(ModelTest, ABrokenModelIsReportedAndLeavesAPlaceholder) {
  // Each pair swaps one sound piece of kFlag for a broken one. The first moves the 24 bytes of
  // translations to 320, so they would end at 344 in a buffer of 328.
  const std::pair<const char*, const char*> faults[] = {
      {R"("byteOffset": 280)", R"("byteOffset": 320)"},
      {R"("count": 6)", R"("count": 6000000)"},
      {R"("buffer": 0, "byteLength": 328)", R"("buffer": 0, "byteOffset": 8, "byteLength": 328)"},
      {R"("byteOffset": 320)", R"("byteOffset": 0)"},  // indices beyond the vertices
      {R"("count": 4, "type": "VEC2")", R"("count": 3, "type": "VEC2")"},
      {R"("children": [2])", R"("children": [1])"},
      {R"("joints": [1, 2])", R"("joints": [1])"},
      {R"("POSITION": 0,)", R"("POSITION": 99,)"},
      {R"("material": 0)", R"("material": 7)"},
      {"flag.bin", "../../../../etc/passwd"},
      {"flag.png", "flag.bin"},
  };
  std::vector<std::string> files;
  for (const auto& [sound, broken] : faults) files.push_back(Replaced(kFlag, sound, broken));
  const std::string binary = MakeBinaryFlag();
  for (size_t size : {size_t{0}, size_t{10}, size_t{500}, binary.size() - 4}) {
    files.push_back(binary.substr(0, size));
  }

  Ref<SceneObject> model;
  for (size_t i = 0; i < files.size(); ++i) {
    const std::string path = fmt::format("models/broken{}.gltf", i);
    ExpectError(path);
    model = Load(path, files[i]);
    EXPECT_TRUE(model->FindComponent<MeshRenderer>()) << path;
  }
  Instantiate(model, {0, 0, 3}, Quat());
  EXPECT_TRUE(IsNear(ColorAhead(), {1, 0, 1}));
}

}  // namespace
}  // namespace vp
