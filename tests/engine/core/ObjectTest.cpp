/*
 * Checks how objects and their components live: when callbacks run, how activity passes down the
 * tree, what copying carries over and when destruction takes effect. The Life component writes
 * each callback into a shared journal, which the tests compare with the expected sequence and
 * clear between phases. Some callbacks run inside the call that causes them, others wait for
 * App::Step, so the tests check the journal on both sides of a step.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/Event.h"
#include "tests/support/TempFolder.h"

namespace engine {
namespace {

// Shared by all Life components, whichever object they sit on, so it shows the order across
// objects too. The fixture empties it before each test.
std::vector<std::string> journal;

// Journal entries carry the tag, such as "a.Awake". A copy has the same tag as its template, so
// the two cannot be told apart in the journal.
struct Life : Cloneable<Life> {
  std::string tag;
  int value = 0;
  explicit Life(std::string t = "", int v = 0) : tag(std::move(t)), value(v) {}
  void Awake() override { journal.push_back(tag + ".Awake"); }
  void OnEnable() override { journal.push_back(tag + ".OnEnable"); }
  void Start() override { journal.push_back(tag + ".Start"); }
  void Update() override { journal.push_back(tag + ".Update"); }
  void LateUpdate() override { journal.push_back(tag + ".LateUpdate"); }
  void OnDisable() override { journal.push_back(tag + ".OnDisable"); }
  void OnDestroy() override { journal.push_back(tag + ".OnDestroy"); }
};

class ObjectTest : public ::testing::Test {
 protected:
  void SetUp() override { journal.clear(); }
  // Declared before app, which is built from its path; the app is also destroyed first, while the
  // folder still exists.
  test_support::TempFolder dir{"velmora-object"};
  App app{{dir.path()}};
};

TEST_F(ObjectTest, LifeCycleOrder) {
  Object* o = app.CreateObject("A");
  o->AddComponent<Life>("a");
  // Both callbacks run inside AddComponent because the object is active; Start waits for the first
  // step.
  EXPECT_EQ(journal, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
  journal.clear();
  app.Step(0.016);
  EXPECT_EQ(journal, (std::vector<std::string>{"a.Start", "a.Update", "a.LateUpdate"}));
  journal.clear();
  // Disabling takes effect at once. The step that follows adds nothing, since an inactive object
  // gets no updates.
  o->SetActive(false);
  app.Step(0.016);
  Destroy(o);
  // Destroy by itself adds no entry: OnDestroy comes during the next step. OnDisable is not
  // repeated, because the component was disabled already.
  EXPECT_EQ(journal, (std::vector<std::string>{"a.OnDisable"}));
  app.Step(0.016);
  EXPECT_EQ(journal, (std::vector<std::string>{"a.OnDisable", "a.OnDestroy"}));
}

TEST_F(ObjectTest, InactiveObjectsWakeWhenFirstActivated) {
  Object* parent = app.CreateObject("P");
  parent->SetActive(false);
  // The child's own flag is left alone; it is inactive only through its parent. Activating the
  // parent is therefore enough to wake it.
  Object* child = parent->CreateChild("C");
  child->AddComponent<Life>("c");
  EXPECT_TRUE(journal.empty());
  EXPECT_FALSE(child->ActiveInHierarchy());
  parent->SetActive(true);
  EXPECT_EQ(journal, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
}

TEST_F(ObjectTest, FindByRelativePathIncludingInactive) {
  Object* root = app.CreateObject("Root");
  Object* panel = root->CreateChild("Panel");
  panel->SetActive(false);
  Object* text = panel->CreateChild("Button")->CreateChild("Text");
  // The path starts below the object it is asked of, while App::FindObject and Path() include the
  // root's own name. The hidden panel on the way does not stop the search.
  EXPECT_EQ(root->Find("Panel/Button/Text"), text);
  EXPECT_EQ(app.FindObject("Root/Panel/Button/Text"), text);
  EXPECT_EQ(root->Find("Panel/Missing"), nullptr);
  EXPECT_EQ(text->Path(), "Root/Panel/Button/Text");
}

TEST_F(ObjectTest, InstantiateMakesADeepCopyWithNamesComponentsAndFlags) {
  Object* list = app.CreateObject("List");
  Object* row = list->CreateChild("Row");
  row->AddComponent<Life>("row", 7);
  Object* label = row->CreateChild("Label");
  label->AddComponent<Life>("label", 3);
  label->SetActive(false);
  row->SetActive(false);  // templates usually sit hidden
  // Drops the entries made while building the template, which was active until just now, so what
  // follows comes from the copy.
  journal.clear();

  Object* copy = Instantiate(*row, list);
  EXPECT_EQ(copy->name(), "Row");
  // The copy is placed under the given parent, next to its template.
  EXPECT_EQ(list->ChildCount(), 2u);
  EXPECT_FALSE(copy->activeSelf());
  ASSERT_NE(copy->GetComponent<Life>(), nullptr);
  EXPECT_NE(copy->GetComponent<Life>(), row->GetComponent<Life>());
  EXPECT_EQ(copy->GetComponent<Life>()->value, 7);
  Object* copiedLabel = copy->Find("Label");
  ASSERT_NE(copiedLabel, nullptr);
  EXPECT_EQ(copiedLabel->GetComponent<Life>()->value, 3);
  // The label's own flag is copied as well, not just the row's.
  EXPECT_FALSE(copiedLabel->activeSelf());
  EXPECT_TRUE(journal.empty());  // nothing wakes while the copy is inactive
  copy->SetActive(true);
  // The copy gets an Awake of its own although its template had one already. The label stays
  // silent because its own flag is still off.
  EXPECT_EQ(journal, (std::vector<std::string>{"row.Awake", "row.OnEnable"}));
}

// A row template with a handler on its button and links into its own tree and out of it.
struct Row : Cloneable<Row> {
  Event<> onClick;                 // a button's
  Ref<Object> label;               // a child of the row
  Ref<Life> labelLife;             // a component of that child
  Ref<Object> list;                // outside the row
  std::string title = "untitled";  // a setting
};

TEST_F(ObjectTest, InstantiateCopiesSettingsAndLinksButNoListeners) {
  Object* list = app.CreateObject("List");
  Object* rowObject = list->CreateChild("Row");
  Object* label = rowObject->CreateChild("Label");
  Life& labelLife = label->AddComponent<Life>("label");
  Row& row = rowObject->AddComponent<Row>();
  row.label = label;
  // Links to a component and not to an object, so copying has to find the matching component on
  // the copied child.
  row.labelLife = &labelLife;
  row.list = list;
  row.title = "Ep.1";
  int templateClicks = 0;
  row.onClick.AddListener([&] { ++templateClicks; });

  Object* copy = Instantiate(*rowObject, list);
  Row* copied = copy->GetComponent<Row>();
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->title, "Ep.1");
  // The template's handler stays with the template.
  EXPECT_EQ(copied->onClick.ListenerCount(), 0u);
  // Invoking an event with no listeners is allowed and does nothing; the click count proves that
  // the template's handler was not reached.
  copied->onClick.Invoke();
  EXPECT_EQ(templateClicks, 0);
  row.onClick.Invoke();
  EXPECT_EQ(templateClicks, 1);
  // Links into the template's tree name the copy's own parts; a link out of it is kept.
  EXPECT_EQ(copied->label.get(), copy->Find("Label"));
  EXPECT_EQ(copied->labelLife.get(), copy->Find("Label")->GetComponent<Life>());
  // The list lies outside the copied tree and has no counterpart in the copy, so the link still
  // names the original.
  EXPECT_EQ(copied->list.get(), list);
  EXPECT_EQ(row.label.get(), label);  // the template keeps its own
}

TEST_F(ObjectTest, RefsTurnNullAndListenersStopAfterDestroy) {
  Object* a = app.CreateObject("A");
  Life& owner = a->AddComponent<Life>("a");
  Ref<Object> ref(a);
  Event<int> changed;
  int heard = 0, heardUnowned = 0;
  // Passing an owner ties this listener to the component's life; the one added below has no owner
  // and stays.
  changed.AddListener(&owner, [&](int v) { heard += v; });
  changed.AddListener([&](int v) { heardUnowned += v; });
  changed.Invoke(2);
  Destroy(a);
  EXPECT_TRUE(ref);  // deferred to the end of the frame
  app.Step(0.016);
  EXPECT_FALSE(ref);
  changed.Invoke(5);
  // Both listeners heard the 2 sent before the destruction. Only the one without an owner heard
  // the 5, which makes 2 for the first and 2 + 5 = 7 for the other.
  EXPECT_EQ(heard, 2);
  EXPECT_EQ(heardUnowned, 7);
}

TEST_F(ObjectTest, ReparentingUpdatesActivation) {
  Object* hidden = app.CreateObject("Hidden");
  hidden->SetActive(false);
  Object* shown = app.CreateObject("Shown");
  Object* item = shown->CreateChild("Item");
  item->AddComponent<Life>("item");
  journal.clear();
  // The item's own flag stays on, but its new parent is inactive, so it is disabled inside this
  // call without waiting for a step.
  item->SetParent(hidden);
  EXPECT_EQ(journal, (std::vector<std::string>{"item.OnDisable"}));
  EXPECT_EQ(hidden->Find("Item"), item);
  // The item has moved: the old parent no longer counts it.
  EXPECT_EQ(shown->ChildCount(), 0u);
}

}  // namespace
}  // namespace engine
