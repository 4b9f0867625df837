/*
 * Keeps a tree of objects in which parents own their children and the App owns the roots. Whether
 * an object is active depends on its own flag and those of its ancestors, so a flag change or a
 * move compares the state before and after, and pushes a real flip down the subtree. Waking and
 * destruction are queued in the App, while sleeping happens at once. Copying builds a whole tree
 * first and relinks its references afterwards.
 */
#include "engine/core/Object.h"

#include <algorithm>

#include "engine/core/App.h"
#include "engine/core/Log.h"

namespace engine {

Object::Object(App& app, std::string name) : app_(&app), name_(std::move(name)) {}

Object::~Object() {
  // Children first, then components, so a component never outlives its object's subtree.
  children_.clear();
  components_.clear();
}

bool Object::ActiveInHierarchy() const {
  for (const Object* o = this; o; o = o->parent_)
    if (!o->active_) return false;
  return true;
}

void Object::SetActive(bool active) {
  if (active_ == active) return;
  bool was = ActiveInHierarchy();
  active_ = active;
  // Under an inactive parent both readings are false, so only the flag changes and no component is
  // told.
  if (was != ActiveInHierarchy()) PropagateActivation(was);
}

void Object::PropagateActivation(bool wasActive) {
  bool now = !wasActive;
  // Indexing with a fresh size on each pass keeps the loop valid if a callback appends to the
  // list.
  for (size_t i = 0; i < components_.size(); ++i) {
    Behaviour& b = *components_[i];
    if (now)
      app_->QueueAwake(b);
    else
      b.Sleep(Behaviour::SleepCause::ObjectDeactivated);
  }
  // A child whose own flag is off was inactive before and stays so, which lets its whole subtree
  // be skipped.
  for (size_t i = 0; i < children_.size(); ++i)
    if (children_[i]->active_) children_[i]->PropagateActivation(wasActive);
}

void Object::Attach(std::unique_ptr<Behaviour> component) {
  component->object_ = this;
  Behaviour& b = *component;
  components_.push_back(std::move(component));
  if (ActiveInHierarchy()) app_->QueueAwake(b);
}

Object* Object::Child(size_t index) const {
  return index < children_.size() ? children_[index].get() : nullptr;
}

Object* Object::CreateChild(std::string name) {
  return app_->CreateObject(std::move(name), this);
}

// Hands ownership to the caller but leaves parent_ at its old value, so SetParent has to overwrite
// it. Null means the object was not in its sibling list.
std::unique_ptr<Object> Object::Detach() {
  auto& siblings = parent_ ? parent_->children_ : app_->roots_;
  auto it = std::find_if(siblings.begin(), siblings.end(),
                         [this](const auto& o) { return o.get() == this; });
  if (it == siblings.end()) return nullptr;
  std::unique_ptr<Object> self = std::move(*it);
  siblings.erase(it);
  return self;
}

void Object::SetParent(Object* parent) {
  if (parent == parent_) return;
  for (Object* p = parent; p; p = p->parent_)
    if (p == this) {
      Log::Error("SetParent refused: an object cannot move under its own child");
      return;
    }
  // Has to be read before parent_ changes, as the answer comes from walking the old ancestors.
  bool was = ActiveInHierarchy();
  std::unique_ptr<Object> self = Detach();
  if (!self) return;
  parent_ = parent;
  (parent ? parent->children_ : app_->roots_).push_back(std::move(self));
  if (was != ActiveInHierarchy()) PropagateActivation(was);
}

int Object::SiblingIndex() const {
  const auto& siblings = parent_ ? parent_->children_ : app_->roots_;
  for (size_t i = 0; i < siblings.size(); ++i)
    if (siblings[i].get() == this) return static_cast<int>(i);
  return -1;
}

void Object::SetSiblingIndex(int index) {
  auto& siblings = parent_ ? parent_->children_ : app_->roots_;
  int from = SiblingIndex();
  if (from < 0) return;
  index = std::clamp(index, 0, static_cast<int>(siblings.size()) - 1);
  auto self = std::move(siblings[from]);
  siblings.erase(siblings.begin() + from);
  // The index counts positions after the removal: moving A in [A, B, C] to 2 leaves [B, C], then
  // gives [B, C, A].
  siblings.insert(siblings.begin() + index, std::move(self));
}

void Object::SetAsLastSibling() {
  const auto& siblings = parent_ ? parent_->children_ : app_->roots_;
  SetSiblingIndex(static_cast<int>(siblings.size()) - 1);
}

// Follows the first child with a matching name at each level and never backtracks to a later
// namesake. Empty segments are skipped, so "a//b" equals "a/b", and an empty path returns this
// object.
Object* Object::Find(std::string_view path) const {
  const Object* current = this;
  while (!path.empty() && current) {
    size_t slash = path.find('/');
    std::string_view segment = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (segment.empty()) continue;
    const Object* next = nullptr;
    for (auto& child : current->children_)
      if (child->name_ == segment) {
        next = child.get();
        break;
      }
    current = next;
  }
  return const_cast<Object*>(current);
}

std::string Object::Path() const {
  std::string path = name_;
  for (const Object* o = parent_; o; o = o->parent_) path = o->name_ + "/" + path;
  return path;
}

namespace {

Object* CopyTree(const Object& original, App& app, Object* parent, CopyMap& made) {
  Object* copy = app.CreateObject(original.name(), parent);
  made.objects[&original] = copy;
  // Set before the components are added, so that Attach queues no wake-up for a copy whose own
  // flag is off.
  copy->SetActive(original.activeSelf());
  for (auto& component : original.components()) {
    if (auto clone = component->Clone()) {
      made.behaviours[component.get()] = clone.get();
      copy->AddComponentCopy(std::move(clone));
    } else {
      Log::Error(Cat("Instantiate: a component of ", original.Path(), " cannot be copied"));
    }
  }
  for (auto& child : original.children()) CopyTree(*child, app, copy, made);
  return copy;
}

}  // namespace

void Object::AddComponentCopy(std::unique_ptr<Behaviour> component) {
  Attach(std::move(component));
}

Object* Instantiate(const Object& original, Object* parent) {
  App& app = original.app();
  app.BeginBuild();
  CopyMap made;
  detail::RefCopies copies;
  Object* copy = CopyTree(original, app, parent, made);
  // Waits for the full tree, since a reference may point to an object that is copied later than
  // its holder.
  copies.Relink(made);
  app.EndBuild();
  return copy;
}

void Destroy(Object* object) {
  if (!object || object->destroyPending_) return;
  // A repeated call stops at this flag, so the object is queued once.
  object->destroyPending_ = true;
  object->app_->QueueDestroy(*object);
}

}  // namespace engine
