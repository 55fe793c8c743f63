/*
 * Tests the scene utilities: singletons, hierarchy searches, component copies, the key registry,
 * object pools and file helpers. Small components defined here stand in for game objects; Locker
 * supplies a key and Janitor keeps a diary whose text shows the order of the singleton's calls.
 * Most tests build a little tree under the fixture's top object and compare the references that
 * come back. Those on pools and destruction also check when an object goes away, since some
 * removals happen at once and others need frames.
 */
#include <filesystem>

#include "engine/scene/application.h"
#include "game/core/files/vp_file_system_util.h"
#include "game/core/marks/field_marks.h"
#include "game/core/pooling/multi_object_pool_component.h"
#include "game/core/pooling/object_pool.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/core/scene/base_keyed_object.h"
#include "game/core/scene/component_helpers.h"
#include "game/core/scene/hierarchy_helpers.h"
#include "game/core/scene/scene_searches.h"
#include "game/core/scene/singleton_kestrel.h"
#include "support/world_test.h"

namespace vp {

class Locker : public Component, public IKeyed {
 public:
  std::string key = "locker";
  std::string GetKey() const override { return key; }
  VP_DESCRIBED(Locker);
};
VP_DESCRIBE(Locker, Component) {
  VP_FIELDS(key);
  // The false comes back as AllowEditing when the copy test reads the mark through the class
  // description.
  VP_MARK(key, KeyedStringDropdownAttribute(false));
}

class Janitor : public SingletonKestrel<Janitor> {
 public:
  std::string diary;
  void OnSetSingleton() override { diary += "set "; }
  VP_DESCRIBED(Janitor);
};
VP_DESCRIBE(Janitor, Component) {}

namespace {

using namespace ZoExtensions;
using namespace Vennport::ObjectPooling;

struct Visitor : Component {
  void Greet(Janitor& janitor) { janitor.diary += "greeted "; }
};

class SceneToolboxTest : public WorldTest {
 protected:
  // Puts the new locker on an object of its own below the parent, so each call adds one level or
  // one sibling to the tree.
  static Ref<Locker> AddLocker(std::string name, Component& parent) {
    return CreateEmptyScriptObject<Locker>(*parent.GetTransform(), std::move(name));
  }

  Ref<Locker> top = Spawn<Locker>("Top");
};

TEST_F(SceneToolboxTest, SingletonCallsEachWaiterOnceAndRefusesASecond) {
  const Ref<Visitor> visitor = Spawn<Visitor>();
  EXPECT_FALSE(Janitor::IsSingletonSet(*visitor, &Visitor::Greet));
  // Asked twice with the same method on purpose: the diary below has a single greeting, so a
  // repeated request isn't queued again.
  EXPECT_FALSE(Janitor::IsSingletonSet(*visitor, &Visitor::Greet));
  const Ref<Janitor> first = Spawn<Janitor>();
  EXPECT_TRUE(Janitor::IsSingletonSet(*visitor, [](Janitor& janitor) { janitor.diary += "late"; }));
  // OnSetSingleton runs before the waiting callbacks, and a request made once the singleton exists
  // is answered at once.
  EXPECT_EQ(first->diary, "set greeted late");

  const Ref<Janitor> second = top->AddComponent<Janitor>();
  RunFrames();
  // Refusing the duplicate removes the component and leaves the object it was added to.
  EXPECT_TRUE(top && !second);
  DestroyImmediately(first);
  // A later singleton doesn't greet the visitor again, so the waiting list was used up by the
  // first.
  EXPECT_EQ(Spawn<Janitor>()->diary, "set ");
}

TEST_F(SceneToolboxTest, SearchesHonourDepthActivityAndStops) {
  const Ref<Locker> left = AddLocker("Left", *top);
  const Ref<Locker> deep = AddLocker("Deep Hand", *left);
  const Ref<Locker> right = AddLocker("Right Hand", *top);
  Transform& root = *top->GetTransform();
  using Found = std::vector<Ref<Locker>>;

  // Case is ignored here. Deep Hand matches too and lies on the earlier branch, but Right Hand is
  // one level nearer, so the search goes level by level.
  EXPECT_EQ(FindChildWithSearchTerm(root, "HAND", false, 2), right->GetTransform());
  // Deep Hand is two levels down, out of reach for a depth of 1.
  EXPECT_FALSE(FindChildWithSearchTerm(root, "Deep", true, 1));
  EXPECT_EQ(GetFullHierarchyAsString(*deep), "Top/Left/Deep Hand/");
  EXPECT_EQ(GetHierarchyAsString(*deep, 1), "Left/Deep Hand/");
  EXPECT_TRUE(DoesParentChainContain(*deep->GetTransform(), root));
  // An object doesn't count as its own parent.
  EXPECT_FALSE(DoesParentChainContain(root, root));

  left->AddComponent<Janitor>();
  EXPECT_FALSE(GetComponentInParentOrSelf<Janitor>(*deep, 0));
  EXPECT_TRUE(GetComponentInParentOrSelf<Janitor>(*deep, 1));
  SetActiveGentle(*right->GetSceneObject(), false);
  // Left carries a Janitor, so the search skips it and everything below it; the root itself and
  // the inactive Right Hand are included.
  EXPECT_EQ((GetComponentsInChildrenUntilType<Locker, Janitor>(root, true, true)),
            (Found{top, right}));
  EXPECT_EQ(GetComponentsInImmediateChildren<Locker>(root), Found{left});
  // Top, Left and Deep Hand; the inactive Right Hand is left out.
  EXPECT_EQ(
      InterfaceExtensionMethods::GetInterfacesInChildren<IKeyed>(*top->GetSceneObject()).size(),
      3u);
  top->GetSceneObject()->SetActive(false);
  EXPECT_EQ(ZoUtil::FindObjectsOfTypeInScene<Locker>(Scenes::GetMain(), false), Found{});

  DestroyChildren(root);
  // The children are gone without a frame being run, and a reference to a destroyed object is
  // listed as null.
  EXPECT_EQ(ConcatenateNames(Found{top, deep}), "Top, null");
}

TEST_F(SceneToolboxTest, AnExactNameSearchGoesDownEachBranchFirst) {
  const Ref<Locker> left = AddLocker("Left", *top);
  const Ref<Locker> inner = AddLocker("Hand", *AddLocker("Wrist", *left));
  AddLocker("Hand", *top);
  inner->GetSceneObject()->SetActive(false);
  // The match three levels down wins over the one directly below Top because Left's branch is
  // searched to its end first. Being inactive doesn't exclude it.
  EXPECT_EQ(FindDescendantNamedDepthFirst(*top->GetSceneObject(), "Hand"), inner->GetSceneObject());
  EXPECT_FALSE(FindDescendantNamedDepthFirst(*top->GetSceneObject(), "Han"));
  // The starting object itself isn't a candidate, even though its name fits.
  EXPECT_FALSE(FindDescendantNamedDepthFirst(*inner->GetSceneObject(), "Hand"));
}

TEST_F(SceneToolboxTest, CopiesOnlyAComponentsOwnFields) {
  top->key = "spare";
  top->SetEnabled(false);
  const Ref<Locker> copy = ExtensionMethods::AddComponent(*SceneObject::Create("Other"), *top);
  EXPECT_EQ(copy->key, "spare");
  // The enabled state belongs to the component base and not to Locker's own fields, so the copy
  // starts enabled.
  EXPECT_TRUE(copy->IsEnabled());
  EXPECT_FALSE(ExtensionMethods::GetCopyOf(*Spawn<Janitor>(), *top));
  EXPECT_FALSE(
      ClassOf<Locker>().FindField("key")->FindMark<KeyedStringDropdownAttribute>()->AllowEditing);
}

TEST_F(SceneToolboxTest, CollisionMasksAreReadOnce) {
  const LayerMask first = GetCollisionMaskForLayer(5);
  // Flipping the current setting guarantees a real change, so an unchanged mask proves that the
  // first reading is kept.
  Layers::SetCollide(5, 6, !Layers::Collide(5, 6));
  EXPECT_EQ(GetCollisionMaskForLayer(5), first);
  EXPECT_THROW(GetCollisionMaskForLayer(32), std::out_of_range);
}

TEST_F(SceneToolboxTest, KeyedLookupsTakeTheFirstLivingEntry) {
  using Registry = BaseKeyedObjectManager;
  const Ref<Locker> other = Spawn<Locker>();
  top->AddComponent<BaseKeyedObject>();
  const Ref<BaseKeyedObject> entry = other->AddComponent<BaseKeyedObject>();
  const Ref<Janitor> janitor = other->AddComponent<Janitor>();
  EXPECT_EQ(Registry::GetKeyedObject("locker"), top->GetSceneObject());
  // Both entries have the same key, but the first object has no Janitor, so the typed lookup goes
  // on to the second.
  EXPECT_EQ(Registry::GetKeyedObject<Janitor>("locker"), janitor);
  DestroyImmediately(top->GetSceneObject());
  EXPECT_EQ(Registry::GetKeyedObject("locker"), other->GetSceneObject());
  Registry::DeresiterKeyedObject("locker", entry);
  EXPECT_FALSE(Registry::GetKeyedObject("locker"));
}

TEST_F(SceneToolboxTest, MultiPoolReusesOldestFirstAndClearsOnePerFrame) {
  Spawn<GlobalCoroutineContainer>();
  const auto pool = Spawn<MultiObjectPoolComponent<Locker>>();
  EXPECT_THROW(pool->GetInstance(top), Error);
  pool->Init();
  EXPECT_FALSE(pool->GetInstance(nullptr));
  auto item = pool->GetInstanceItem(top);
  const Ref<Locker> a = item.GetInstance();
  const Ref<Locker> b = pool->GetInstance(top);
  item.Return();
  pool->Return(b);
  EXPECT_FALSE(a->IsActiveAndEnabled());
  // Returned in the order a, b, and a is handed out first, so reuse is first in, first out.
  EXPECT_EQ(pool->GetInstance(top), a);
  EXPECT_EQ(a->GetTransform()->GetParent(), pool->GetTransform());

  pool->Return(a);
  // This copy was made outside the pool, which accepts it on return all the same.
  const Ref<Locker> third = Instantiate(top);
  pool->Return(third);
  // Kept to show that clearing a pool of components destroys the component and leaves its object,
  // which then serves as the prototype below.
  const Ref<SceneObject> holder = b->GetSceneObject();
  pool->ClearPool();
  RunFrames();
  // The queue held b, a and this copy, in that order. The first is gone after one frame and the
  // last survives until the second, so the work is spread over frames.
  EXPECT_TRUE(!b && third && holder);
  RunFrames();
  EXPECT_FALSE(third);

  MultiObjectPoolBase objects;
  auto taken = objects.GetInstance(*holder);
  taken.Return();
  EXPECT_EQ(objects.GetInstanceRaw(*holder), taken.GetInstance());
}

TEST_F(SceneToolboxTest, ObjectPoolGrowsAndReturnsChildrenFirst) {
  const Ref<Transform> shelf = SceneObject::Create("Shelf")->GetTransform();
  ObjectPool<Locker> pool(top, shelf, 2);
  EXPECT_EQ(shelf->GetChildCount(), 2);
  const auto items = pool.GetInstances(3);
  EXPECT_EQ(shelf->GetChildCount(), 3);
  // Tying the third item to the first means that returning the first also returns the third, which
  // leaves the second as the sole active item.
  items[0]->AddChild(items[2]);
  items[0]->ReturnToPool();
  EXPECT_EQ(pool.GetActiveItems(), std::vector{items[1]->GetValue()});
  // The child was returned before its parent, so it is at the front of the queue.
  EXPECT_EQ(pool.GetInstance(), items[2]->GetValue());

  pool.DestroyPool();
  RunFrames();
  // Active items are destroyed together with the idle ones.
  EXPECT_EQ(shelf->GetChildCount(), 0);
  EXPECT_THROW(pool.GetInstance(), Error);
}

TEST_F(SceneToolboxTest, FileHelpersWalkFoldersAndReportFailures) {
  using namespace VPFileSystemUtil;
  const std::string folder = Application::GetSetup().dataFolder;
  // Missing folders aren't created by the write, so it fails until the directories exist.
  EXPECT_THROW(WriteStringToFile("x", folder + "/a/b/note.txt"), Error);
  std::filesystem::create_directories(folder + "/a/b");
  WriteStringToFile("text", folder + "/a/b/note.txt");
  WriteStringToFile("other", folder + "/a/note.bin");
  std::string read;
  ProcessAllFilesRecursive(folder, "*.txt", [&](const std::string& path) {
    read += LoadTextFromDisk(path).value();
    EXPECT_TRUE(DeleteFile(path));
    // Deleting or loading a missing file reports failure through the result and doesn't throw.
    EXPECT_FALSE(DeleteFile(path) || LoadTextFromDisk(path));
  });
  EXPECT_EQ(read, "text");
  EXPECT_EQ(GetDateSuffixForFileName().size(), 12u);
  EXPECT_EQ(ConvertAbsolutePathForAssetDatabase(R"(C:\p\Assets\a.png)"), R"(Assets\a.png)");
  // The leading Assets of the relative path and the last part of the given folder are the same
  // directory, so it must appear once in the result.
  EXPECT_EQ(ConvertAssetDatabasePathToAbsolute("Assets/a.png", "/p/Assets"), "/p/Assets/a.png");
}

}  // namespace
}  // namespace vp
