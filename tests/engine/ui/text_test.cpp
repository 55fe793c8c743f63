/*
 * Tests text from its parsing to its pixels: breaking lines, reading tags, building the mesh, and
 * drawing it in the world and on the screen. The line and size tests ask the text directly,
 * without running frames, since it works out its layout on demand. The drawing tests capture a
 * picture and search it for green, the colour their letters have.
 */
#include "engine/ui/text.h"

#include <algorithm>

#include "engine/render/graphics.h"
#include "engine/render/mesh.h"
#include "engine/ui/screen_text.h"
#include "support/world_test.h"

namespace vp {
namespace {

using Lines = std::vector<std::string>;

class TextTest : public WorldTest {
 protected:
  /// Ten characters fit on a line.
  static Ref<Text> LoadMonospaced() {
    // 61 units at size 10 hold ten characters of this font but not eleven.
    LoadObjects(R"({"name": "Label", "components": {
      "UiRect": {"size": [61, 100]}, "Text": {"font": "@Fonts/Mono", "fontSize": 10}}})");
    return Find<Text>("Label");
  }

  /// The box around the pixels whose green is bright.
  static Rect FindInk(const Bitmap& picture) {
    // The box starts inside out, so with no bright pixel its width stays negative, which the last
    // test relies on.
    Vec2 low = Vec2::Splat(Math::kInfinity);
    Vec2 high = -low;
    for (int y = 0; y < picture.height; ++y) {
      for (int x = 0; x < picture.width; ++x) {
        if (picture.bytes[(y * picture.width + x) * 4 + 1] < 128) continue;
        low = Min(low, Vec2(float(x), float(y)));
        high = Max(high, Vec2(float(x), float(y)));
      }
    }
    return Rect::FromMinMax(low, high);
  }
};

TEST_F(TextTest, BreaksLinesAtOnce) {
  const auto text = LoadMonospaced();
  // Spaces at a break hang over the edge and stay with their line, as do newlines and break tags.
  // The quoted line has ten characters before its last space but more bytes, and tags take no
  // width.
  const std::pair<std::string, Lines> cases[] = {
      {"", {}},
      {"0123456789", {"0123456789"}},
      {"one two three", {"one two ", "three"}},
      {"0123456789   next", {"0123456789   ", "next"}},
      {"abcdefghijklm", {"abcdefghij", "klm"}},
      {"well-thought", {"well-", "thought"}},
      {"a\n\nb<br>c", {"a\n", "\n", "b<br>", "c"}},
      {"“ñandú ñu” y", {"“ñandú ñu” ", "y"}},
      {"a<b>bcdefghi</b>j", {"a<b>bcdefghi</b>j"}},
  };
  for (const auto& [source, expected] : cases) {
    text->SetText(source);
    Lines lines;
    for (int i = 0; i < text->GetLineCount(); ++i) lines.emplace_back(text->GetLineText(i));
    EXPECT_EQ(lines, expected);
  }
}

TEST_F(TextTest, PreferredHeightFollowsTheWidth) {
  const auto text = LoadMonospaced();
  text->SetText("one two three");
  const float oneLine = text->GetPreferredSize("one two three", 1000.0f).y;
  EXPECT_FLOAT_EQ(text->GetPreferredSize().y, 2.0f * oneLine);
  // The field is written without telling the text, which must notice the new width by itself.
  text->GetUiRect()->size.x = 200.0f;
  EXPECT_FLOAT_EQ(text->GetPreferredSize().y, oneLine);
}

TEST_F(TextTest, ReadsTagsAndKeepsWhatIsNone) {
  // Closing the inner colour brings back the outer red, and d, outside both, has none of its own.
  const auto tagged = ParseRichText("<color=#F00>a<color='teal'><b>é</b></color>c</color>d",
                                    FontStyle::UpperCase, true);
  ASSERT_EQ(tagged.size(), 4u);
  EXPECT_EQ(tagged[1].code, U'É');
  EXPECT_TRUE(HasAny(tagged[1].style, FontStyle::Bold));
  EXPECT_EQ(tagged[1].color, Color(0.0f, 0.5f, 0.5f));
  EXPECT_EQ(tagged[2].color, Color::Red());
  EXPECT_FALSE(HasAny(tagged[2].style, FontStyle::Bold));
  EXPECT_FALSE(tagged[3].color);

  for (std::string_view plain :
       {"<1.000 2.000>", "<color=#12>", "a < b", "<>", "</>", "<b", "\xFF\xE2"}) {
    // What is not a proper tag stays as text, one character for each byte; the two broken UTF-8
    // bytes count as two.
    EXPECT_EQ(ParseRichText(plain, FontStyle::Normal, true).size(), plain.size()) << plain;
  }
}

TEST_F(TextTest, AFontThatCannotBeReadIsAnError) {
  ExpectError("nothing.ttf");
  EXPECT_ANY_THROW(
      LoadObjects(R"({"name": "L", "components": {"Text": {"font": {"file": "nothing.ttf"}}}})"));
}

TEST_F(TextTest, MakesItsMeshAnewOnlyAfterAChange) {
  const auto text = LoadMonospaced();
  text->SetText("a b");
  const uint32_t version = text->GetDrawnMesh()->GetVersion();
  // Two letters of four corners each; the space has none.
  EXPECT_EQ(text->GetDrawnMesh()->GetVertexCount(), 8);
  text->SetText("a b");
  text->SetColor(Color::White());
  RunFrames(2);
  EXPECT_EQ(text->GetDrawnMesh()->GetVersion(), version);

  text->SetFontStyle(FontStyle::Strikethrough);
  // 12 more than before: three strips of four corners, as many as there are characters with the
  // space.
  EXPECT_EQ(text->GetDrawnMesh()->GetVertexCount(), 20);
}

TEST_F(TextTest, DrawsUprightAndOverItsPanel) {
  LoadObjects(R"(
    {"name": "Eye", "position": [0, 0, -1], "components": {"Camera": {"clear": "Color"}}},
    {"name": "Panel", "template": "@templates/ui/canvas", "components": {"Image": {"color": "#0000ff"}},
     "children": [{"name": "Label", "components": {
       "Text": {"text": "L", "fontSize": 200, "alignment": "Center", "color": "#00ff00"}}}]})");
  RunFrames();
  const Bitmap picture = Graphics::Capture();
  const Rect ink = FindInk(picture);
  EXPECT_NEAR(ink.GetCenter().x, picture.width / 2.0f, 25.0f);
  // The product is about 182 pixels.
  EXPECT_NEAR(ink.height, 0.73f * 0.4f * 623.5f, 6.0f);  // cap height x em x pixels per metre
  const auto at = [&](float x, float y) {
    return picture.GetPixel(int(ink.x + ink.width * x), int(ink.y + ink.height * y));
  };
  // Rows count upwards: the stem reaches the upper left, the foot the lower right, and the upper
  // right is open. A mirrored or upturned L would fail.
  EXPECT_EQ(at(0.1f, 0.9f), Color::Green());
  EXPECT_EQ(at(0.9f, 0.05f), Color::Green());
  EXPECT_EQ(at(0.9f, 0.9f), Color::Blue());
}

/// Small text, slightly aslant, whose strokes are thinner than a pixel: a line of underscores is
/// drawn all along, if faint, instead of breaking up where it falls between the pixels' rows.
TEST_F(TextTest, AStrokeThinnerThanAPixelIsDrawnAllAlongIt) {
  LoadObjects(R"(
    {"name": "Eye", "position": [0, 0, -1], "components": {"Camera": {"clear": "Color"}}},
    {"name": "Panel", "template": "@templates/ui/canvas", "rotation": [0, 0, 4], "children": [
      {"name": "Label", "components": {"UiRect": {"size": [900, 100]},
        "Text": {"text": "________________________________", "fontSize": 6, "color": "#00ff00"}}}]})");
  RunFrames();
  const Bitmap picture = Graphics::Capture();
  int first = picture.width, last = -1;
  std::vector<int> brightest(picture.width, 0);
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      const uint8_t* pixel = &picture.bytes[(y * picture.width + x) * 4];
      // Grey has equal channels, so it gives 0 and just the text's green is left.
      const int green = pixel[1] - pixel[0];  // over the panel's grey as well as the black
      brightest[x] = Math::Max(brightest[x], green);
      if (green > 40) first = Math::Min(first, x), last = Math::Max(last, x);
    }
  }
  // This also guards the range below: with nothing found, first is the width and last is -1.
  ASSERT_GT(last - first, 60) << "a line of 32 glyphs, 7.5 pixels to the em";
  // Two columns at each end are left out, as the line may cover them just in part.
  const int faintest =
      *std::min_element(brightest.begin() + first + 2, brightest.begin() + last - 1);
  EXPECT_GT(faintest, 40) << "from x " << first << " to " << last;
}

TEST_F(TextTest, ScreenTextLastsOneFrame) {
  LoadObjects(R"({"name": "Eye", "components": {"Camera": {"clear": "Color"}}})");
  ScreenText::Draw({100, 300}, "Hello", 40.0f, Color::Green());
  const Rect ink = FindInk(Graphics::Capture());
  EXPECT_NEAR(ink.x, 104.0f, 4.0f);
  EXPECT_NEAR(ink.GetMax().y, 292.0f, 4.0f);
  RunFrames();
  // The frame has cleared the text, so the box found nothing and is still inside out.
  EXPECT_LT(FindInk(Graphics::Capture()).width, 0.0f);
}

}  // namespace
}  // namespace vp
