/*
 * Tests the way from JSON text to objects, assets and records, and back to text. A few types
 * declared here describe their fields by macro, and loader and writer work from those
 * descriptions. Content files are written by hand and treated strictly: an unknown field or a
 * number that is not finite is an error. Saved records are more lenient, skipping unknown fields
 * and keeping infinities. Other tests cover allocation, standard JSON escaping and the check of a
 * whole content folder.
 */
#include "engine/content/content.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <utility>

#include "engine/content/reflection.h"
#include "engine/math/color.h"
#include "engine/math/curve.h"
#include "engine/math/quat.h"
#include "engine/scene/application.h"
#include "engine/scene/asset.h"
#include "engine/scene/scene.h"
#include "support/world_test.h"

namespace vp {
namespace {

// The values have gaps, so a member's number cannot be mistaken for its position. Content files
// give the name, while saved records hold the number, 4 for Angry.
enum class Mood { Calm = 1, Angry = 4 };
VP_ENUM(Mood, Calm, Angry);

// The base of a shared record: a list of Shape can hold a Star, and the "class" member in the JSON
// tells them apart. Without that member a Shape is made.
struct Shape {
  VP_DESCRIBED(Shape);
  virtual ~Shape() = default;
  float size = 1.0f;
};
VP_DESCRIBE(Shape) { VP_FIELDS(size); }

struct Star final : Shape {
  VP_DESCRIBED(Star);
  int points = 5;
};
VP_DESCRIBE(Star, Shape) { VP_FIELDS(points); }

// Refers to its own class, so paints can form a cycle.
struct Paint final : Asset {
  VP_DESCRIBED(Paint);
  Ref<Paint> undercoat;
};
VP_DESCRIBE(Paint, Asset) { VP_FIELDS(undercoat); }

struct Gadget final : Component {
  VP_DESCRIBED(Gadget);
  void Add(int amount) { count += amount; }
  void Link(Gadget& to, Mood newMood) {
    other = to;
    mood = newMood;
  }

  int count = 0;
  Mood mood = Mood::Calm;
  Curve curve;
  std::vector<std::shared_ptr<Shape>> shapes;
  Ref<Gadget> other;
  Ref<Paint> paint;
  Event<int> onUsed;
};
VP_DESCRIBE(Gadget, Component) {
  VP_FIELDS(count, mood, curve, shapes, other, paint, onUsed);
  // Operations can be called by name from an event wired in a content file.
  VP_OPERATIONS(Add, Link);
  // Attaches a value to the description of the field, not to the object. It is read back through
  // FindMark.
  VP_MARK(count, Mood::Angry);
}

struct Progress {
  VP_DESCRIBED(Progress);
  int64_t ticks = 0;
  Mood mood = Mood::Calm;
  Vec3 place;
  float best = 0.1f;
  std::vector<bool> seen;
  std::shared_ptr<Shape> shape;
};
VP_DESCRIBE(Progress) { VP_FIELDS(ticks, mood, place, best, seen, shape); }

/// Every kind of member that a save file may hold, for the writer that builds no value.
struct Journal {
  VP_DESCRIBED(Journal);
  std::string title;
  std::optional<int> page;
  std::optional<Quat> turn;
  Ref<Paint> paint;
  Event<int> onRead;
  Json note;
  std::array<Color, 2> inks;
  std::vector<Vec2> marks;
  std::vector<std::shared_ptr<Shape>> shapes;
  std::vector<Ref<Paint>> paints;
  std::vector<Progress> entries;
  uint64_t stamp = 0;
  double exact = 0.0;
};
VP_DESCRIBE(Journal) {
  VP_FIELDS(title, page, turn, paint, onRead, note, inks, marks, shapes, paints, entries, stamp,
            exact);
}

using ContentFiles = WorldTest;

TEST_F(ContentFiles, TemplatesNestAndTakeOverrides) {
  // The mark ":#b" names the other Gadget on the same object, so each copy of the template must
  // link to its own #b.
  Content::AddMemoryFile("inner.json", R"({"name": "Inner", "components": {
    "Gadget#a": {"count": 1, "mood": "Angry", "other": ":#b"}, "Gadget#b": {"count": 2}}})");
  Content::AddMemoryFile("outer.json", R"({"name": "Outer", "children": [
    {"template": "@inner", "components": {"Gadget#a": {"count": 3}}}]})");
  // Two overrides a part that lies two templates down. "#One/Inner" is looked up from the top of
  // the scene, across to the other instance.
  LoadObjects(R"({"name": "One", "template": "@outer"},
    {"name": "Two", "template": "@outer", "overrides": {"Inner": {"position": [1, 2, 3],
      "components": {"Gadget#b": {"other": "#One/Inner"}}}}})");

  const Ref<Gadget> two = Find<Gadget>("Two/Inner");
  // The count 3 comes from the outer template, while the mood was set by the inner one and is
  // kept, since an override replaces just the members it names.
  EXPECT_EQ(two->count, 3);
  EXPECT_EQ(two->mood, Mood::Angry);
  EXPECT_EQ(two->other->GetSceneObject(), two->GetSceneObject());
  EXPECT_EQ(two->other->other, Find<Gadget>("One/Inner"));
  EXPECT_EQ(ReadMember(*Find("Two/Inner"), "Transform.position.y").AsNumber(), 2.0);
  // The template itself can be loaded as an object to copy from, and it never wakes.
  EXPECT_FALSE(Content::Load<Gadget>("inner")->HasWoken());
}

TEST_F(ContentFiles, AssetsAreSharedAndRecordsKeepTheirClass) {
  // The undercoat of red is a nameless Paint written in place, whose own undercoat is red again.
  // Loading must survive this circle.
  Content::AddMemoryFile("paints.json", R"({"assets": {
    "red": {"class": "Paint", "undercoat": {"undercoat": "@paints#red"}}}})");
  LoadObjects(R"({"name": "G", "components": {"Gadget": {"paint": "@paints#red",
    "curve": [[0, 0], [2, 4]], "shapes": [{"size": 2}, {"class": "Star", "points": 7}]}}})");

  const Ref<Gadget> copy = Instantiate(Find<Gadget>("G"));
  // Copying an object shares its assets but duplicates its records, so the two lists of shapes
  // hold different pointers.
  EXPECT_EQ(copy->paint, Content::Load<Paint>("paints#red"));
  EXPECT_EQ(copy->paint->undercoat->undercoat->GetName(), "red");
  // The curve is straight from (0, 0) to (2, 4), so it gives 1 at 0.5.
  EXPECT_FLOAT_EQ(copy->curve.Evaluate(0.5f), 1.0f);
  EXPECT_NE(copy->shapes[1], Find<Gadget>("G")->shapes[1]);
  EXPECT_EQ(*FindField(*copy, "shapes.1.points").As<int>(), 7);
  EXPECT_EQ(*copy->GetClass().FindField("count")->FindMark<Mood>(), Mood::Angry);
}

TEST_F(ContentFiles, WiredCallsTakeStoredArgumentsOrTheEvents) {
  LoadObjects(R"({"name": "A", "components": {"Gadget": {"onUsed": [
      {"call": "Add", "with": 100}, {"target": "#B", "call": "Gadget.Add"},
      {"target": "#B", "call": "Link", "with": [".", "Angry"]}]}}},
    {"name": "B", "components": {"Gadget": {}}})");
  // The first call has a stored 100 and ignores the 5. The second has no "with" and takes the 5
  // from the event. The third takes both arguments from the file, and its "." means A, the object
  // that holds the wiring, not the target B.
  Find<Gadget>("A")->onUsed.Raise(5);
  EXPECT_EQ(Find<Gadget>("A")->count, 100);
  EXPECT_EQ(Find<Gadget>("B")->count, 5);
  EXPECT_EQ(Find<Gadget>("B")->other, Find<Gadget>("A"));
}

TEST_F(ContentFiles, BadInputGivesOneErrorAndLeavesNothingBehind) {
  Content::AddMemoryFile("loop.json", R"({"name": "L", "children": [{"template": "@loop"}]})");
  // Each file is a template of the next, 300 deep. The limit of 200 is met long before the missing
  // file at the end.
  for (int i = 0; i < 300; ++i) {
    Content::AddMemoryFile(fmt::format("chain{}.json", i),
                           fmt::format(R"({{"template": "@chain{}"}})", i + 1));
  }
  const auto gadget = [](std::string fields) {
    return R"("components": {"Gadget": {)" + fields + "}}";
  };
  // Each pair holds the members to add to an object X and a part of the error they must cause.
  // They run from broken text through unknown names and values of the wrong type to references and
  // templates. For instance, 5000000000 does not fit the int count, and "." as a paint finds the
  // object X, which is no Paint.
  const std::pair<std::string, std::string> kCases[] = {
      {R"("position": [1, 2)", "bad.json is broken: parse error at line 1"},
      {R"("tag": )" + std::string(5000, '['), "nested more than"},
      {R"("components": {"Gizmo": {}})", "bad.json: X: Gizmo: there is no component class"},
      {R"("colour": 1)", "bad.json: X: colour: an object has no such member"},
      {gadget(R"("cuont": 1)"), "bad.json: X (Gadget): cuont: Gadget has no such field"},
      {gadget(R"("count": 5000000000)"), "count: expected a number from"},
      {gadget(R"("mood": "Glum")"), "mood: expected a member of Mood"},
      {gadget(R"("shapes": [{"size": true}])"), "shapes.0.size: expected a number, found true"},
      {gadget(R"("shapes": [{"size": "NaN"}])"), "shapes.0.size: expected a finite number"},
      {gadget(R"("curve": [[0, 1], [1, "-Infinity"]])"),
       "X (Gadget): curve: expected a finite number"},
      {R"("components": {"CharacterController": {"radius": -0.5}})",
       "bad.json: X (CharacterController): radius: expected 0 or more, found -0.5"},
      {gadget(R"("other": "Nowhere")"), "other: \"Nowhere\" leads to no object"},
      {gadget(R"("paint": ".")"), "paint: X is no"},
      {gadget(R"("onUsed": {"call": "Explode"})"), "onUsed: X has no operation Explode"},
      {gadget(R"("paint": "@../CMakePresets")"), "is not within the content folder"},
      {R"("template": "@loop")", "loop.json includes itself"},
      {R"("template": "@chain0")", "objects nest over 200 deep"},
  };
  // Lives in the world before the loads and must outlast them, although LoadMode::Single would
  // replace what is loaded if one succeeded.
  const Ref<Gadget> bystander = Spawn<Gadget>();
  // Counted after the bystander is made, so a half-built X that stays behind would show as a
  // difference.
  const int objectsBefore = CountLiveObjects();
  for (const auto& [members, message] : kCases) {
    // The same file is overwritten for each case, so the load must read the text anew.
    Content::AddMemoryFile("bad.json", R"({"objects": [{"name": "X", )" + members + "}]}");
    const int errorsBefore = Log::GetErrorCount();
    ExpectError(message);
    const auto load = Scenes::LoadAsync("bad", Scenes::LoadMode::Single);
    // The load is asynchronous and reports its failure after some frames.
    RunFrames(2);
    EXPECT_TRUE(load->HasFailed()) << message;
    // Exactly one more error: a single mistake must not set off a trail of others.
    EXPECT_EQ(Log::GetErrorCount(), errorsBefore + 1) << message;
    EXPECT_EQ(CountLiveObjects(), objectsBefore) << message;
  }
  EXPECT_TRUE(bystander);
}

TEST_F(ContentFiles, RecordsRoundTripInTheirSavedForm) {
  // The tick count is above 2^53 and would lose its last digit if it passed through a double.
  const Progress saved{639'000'000'000'000'001, Mood::Angry, {1, INFINITY, 0.5f}, 0.1f, {true}, {}};
  const std::string text = ToJson(saved).ToText();
  // The float 0.1f is written in its shortest form, infinity becomes a string since JSON has no
  // such number, and the empty shape is written as a blank one.
  EXPECT_EQ(text,
            R"({"ticks":639000000000000001,"mood":4,"place":{"x":1.0,"y":"Infinity","z":0.5},)"
            R"("best":0.1,"seen":[true],"shape":{"size":1.0}})");

  Progress restored;
  FromJson(Json::Parse(text), restored);
  // Unlike in content files, an unknown field is skipped here, and fields that are absent keep
  // their values, so the text below is unchanged.
  FromJson(Json::Parse(R"({"retired": 1})"), restored);
  EXPECT_EQ(ToJson(restored).ToText(), text);
  // The number does not fit the int beneath Mood, and is refused, not cut down.
  EXPECT_THROW(FromJson(Json::Parse(R"({"mood": 99999999999})"), restored), Error);
}

TEST_F(ContentFiles, RecordsWriteTheirSavedTextWithoutBuildingIt) {
  // Filled with awkward values on purpose: quotes, a line break, a sign outside ASCII, NaN,
  // infinities, very small and large floats, empty references, a null within a list and the
  // largest uint64_t.
  Journal full;
  full.title = "A \"long\" title, longer than a short string\n\u2397";
  full.page = 12;
  full.turn = Quat::Euler({0.0f, 90.0f, 0.0f});
  full.note = Json::Parse(R"({"kept": [1, null, "x"], "gone": null})");
  full.inks = {Color(1.0f, 0.5f, 0.25f), Color(NAN, 0.0f, -INFINITY, 0.0f)};
  full.marks = {{1.5f, -2.0f}, {1e-7f, 3e9f}};
  full.shapes = {std::make_shared<Star>(), nullptr, std::make_shared<Shape>()};
  full.paints = {Ref<Paint>(), Ref<Paint>()};
  full.entries = {Progress{-3, Mood::Angry, {0, 1, 2}, 0.3f, {false, true}, nullptr}, Progress{}};
  full.stamp = UINT64_MAX;
  full.exact = 0.1;
  const Journal blank;  // members without a value are left out, as from the value

  // The braces need pointers of one type, and as_const makes the first match the pointer to the
  // const blank.
  for (const Journal* record : {&std::as_const(full), &blank}) {
    // The prefix shows that the text is appended and that what was in the string stays.
    std::string text = "kept:";
    ToJsonText(*record, text);
    EXPECT_EQ(text, "kept:" + ToJson(*record).ToText());
  }

  // Only a missing shared record is made, blank, to be written.
  full.shapes[1] = std::make_shared<Star>();
  // With all shared records in place, and room reserved in the buffer, the writer has no reason
  // left to allocate.
  for (Progress& entry : full.entries) entry.shape = std::make_shared<Shape>();
  std::string kept;
  kept.reserve(4096);
  EXPECT_EQ(CountAllocations([&] { ToJsonText(full, kept); }), 0);
  Journal restored;
  FromJson(Json::Parse(kept), restored);
  // Texts are compared, not values, because a NaN in the inks would not equal itself.
  EXPECT_EQ(ToJson(restored).ToText(), kept);
}

TEST_F(ContentFiles, TextIsWrittenAsStandardJsonIntoAKeptBuffer) {
  // Escapes, and malformed UTF-8 replaced as a standard writer replaces it.
  const std::vector<std::string> kTexts = {"plain",
                                           "quote \" and \\ back",
                                           "\b\f\n\r\t\x01\x1f\x7f",
                                           std::string("nul\0in", 6),
                                           "\u00e9\u2397\U0001F600",
                                           "\xC3",
                                           "\xC3(",
                                           "\xE2\x82",
                                           "\xE2\x82(x",
                                           "\xED\xA0\x80",
                                           "\xF4\x90\x80\x80",
                                           "\xC0\x80\xFF\x80z",
                                           "\xF0\x9F\x98",
                                           "a\xF0\x9F\x98\x80\x80"
                                           "b"};
  // Two entries need their odd spelling. The one with a zero byte gives its length, as it would
  // otherwise end there, and the last is split so that the "b" is not read as part of the hex
  // escape before it.
  for (const std::string& text : kTexts) {
    // Of the arguments, false leaves characters outside ASCII unescaped, and replace puts a
    // substitute in place of malformed bytes, where the default would throw.
    const std::string standard =
        nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    EXPECT_EQ(Json(text).ToText(), standard) << testing::PrintToString(text);
  }

  // Members keep the order in which they were appended, and the exact text below relies on it.
  Json record = Json::Object();
  record.Append("name", "Zo\u00e9");
  record.Append("count", 3);
  record.Append("share", 0.25f);
  // Written as 2.0, not 2, so it is still a floating number when read back.
  record.Append("whole", 2.0);
  Json list = Json::List();
  list.Append(true);
  list.Append(Json());
  record.Append("flags", std::move(list));
  std::string kept = "before:";
  // The finished text fits in 256 bytes, so the string does not have to grow during the count.
  kept.reserve(256);
  EXPECT_EQ(CountAllocations([&] { record.WriteText(kept); }), 0);
  EXPECT_EQ(kept,
            "before:{\"name\":\"Zo\u00e9\",\"count\":3,\"share\":0.25,\"whole\":2.0,"
            "\"flags\":[true,null]}");
  // The prefix "before:" has 7 characters. What follows it must parse, and must come out the same
  // when written again.
  EXPECT_EQ(Json::Parse(kept.substr(7)).ToText(), kept.substr(7));
}

// Checks the content opened by default, not files made by the test, so a mistake in the bundled
// files fails here.
TEST_F(ContentFiles, TheBundledContentIsSound) { EXPECT_TRUE(Content::Check().has_value()); }

TEST_F(ContentFiles, ACheckReportsEveryProblemAndWakesNothing) {
  const std::filesystem::path folder =
      std::filesystem::path(Application::GetSetup().dataFolder) / "content";
  std::filesystem::create_directories(folder / "props");
  // The first two files are sound and add no error. The other three hold one mistake each: cut-off
  // text, an unknown component and a reference that leads nowhere.
  const std::pair<const char*, const char*> kFiles[] = {
      {"project.json", R"({"scenes": ["Start"]})"},
      {"Start.json", R"({"objects": [{"name": "A", "components": {"Gadget": {"count": 1}}}]})"},
      {"props/broken.json", R"({"name": "B", )"},
      {"props/odd.json", R"({"name": "C", "components": {"Gizmo": {}}})"},
      {"props/lost.json", R"({"name": "D", "components": {"Gadget": {"other": "Nowhere"}}})"},
  };
  // Each stream is a temporary that closes at the end of its statement, so the text is on disk
  // before the folder is opened.
  for (const auto& [file, text] : kFiles) std::ofstream(folder / file) << text;
  std::ofstream(folder / "props/huge.json") << std::string(5000, ' ');
  ASSERT_TRUE(Content::Open(folder));
  // Must be lowered before the check. The file of 5000 spaces is then too large, while the small
  // ones still pass.
  Content::SetMaxFileBytes(4096);

  ExpectError("props/huge.json has 5000 bytes, more than the 4096 that a content file may have");
  ExpectError("props/broken.json is broken");
  ExpectError("props/odd.json: C: Gizmo: there is no component class");
  ExpectError("props/lost.json: D (Gadget): other: \"Nowhere\" leads to no object");
  const int errorsBefore = Log::GetErrorCount();
  EXPECT_FALSE(Content::Check().has_value());
  // Four errors in one call show that the check goes on after a problem and reports each one once.
  EXPECT_EQ(Log::GetErrorCount(), errorsBefore + 4);
  // The scene Start is checked along with the rest, but it must not stay behind as a loaded scene.
  EXPECT_TRUE(Scenes::GetLoaded().empty());
}

}  // namespace
}  // namespace vp
