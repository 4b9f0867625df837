#pragma once
// A node of the scene tree: a name, an own active flag, ordered children and components.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {

class App;

class Object {
 public:
  Object(App& app, std::string name);
  ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  App& app() const { return *app_; }
  const Lifetime& GetLifetime() const { return lifetime_; }
  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  bool activeSelf() const { return active_; }
  void SetActive(bool active);
  bool ActiveInHierarchy() const;
  bool IsDestroyPending() const { return destroyPending_; }

  Object* parent() const { return parent_; }
  const std::vector<std::unique_ptr<Object>>& children() const { return children_; }
  size_t ChildCount() const { return children_.size(); }
  Object* Child(size_t index) const;
  Object* CreateChild(std::string name);
  // Moves this object under another parent (nullptr: becomes a root), at the end.
  void SetParent(Object* parent);
  int SiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  // The descendant at a relative path such as "Panel/Button/Text"; finds inactive ones too.
  Object* Find(std::string_view path) const;
  // "Root/Child/..." from the top of the tree.
  std::string Path() const;

  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    Attach(std::move(component));
    return ref;
  }
  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = CastTo<T>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !ActiveInHierarchy()) return nullptr;
    return FindInSubtree<T>(includeInactive);
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> found;
    if (includeInactive || ActiveInHierarchy()) CollectComponents(found, includeInactive);
    return found;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const Object* o = this; o; o = o->parent_)
      if (auto* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Behaviour>>& components() const { return components_; }
  // Adds an already made component (Instantiate's copies).
  void AddComponentCopy(std::unique_ptr<Behaviour> component);

 private:
  friend class App;
  friend class Behaviour;
  friend Object* Instantiate(const Object&, Object*);
  friend void Destroy(Object*);

  // Below an object active in the hierarchy, a child is active in it when it is active itself.
  template <class T>
  T* FindInSubtree(bool includeInactive) const {
    if (auto* t = GetComponent<T>()) return t;
    for (auto& child : children_)
      if (includeInactive || child->active_)
        if (auto* t = child->FindInSubtree<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  void CollectComponents(std::vector<T*>& found, bool includeInactive) const {
    for (auto& c : components_)
      if (auto* t = CastTo<T>(c.get())) found.push_back(t);
    for (auto& child : children_)
      if (includeInactive || child->active_) child->CollectComponents(found, includeInactive);
  }
  void Attach(std::unique_ptr<Behaviour> component);
  void PropagateActivation(bool wasActive);
  std::unique_ptr<Object> Detach();

  App* app_;
  std::string name_;
  bool active_ = true;
  bool destroyPending_ = false;
  bool survivesSceneLoad_ = false;
  Object* parent_ = nullptr;
  std::vector<std::unique_ptr<Object>> children_;
  std::vector<std::unique_ptr<Behaviour>> components_;
  Lifetime lifetime_ = std::make_shared<const bool>(true);
};

// A deep copy of a template (names, active flags, components, children) under a parent.
//
// What a copy takes, one rule for every component: its settings, whole. A component is copied
// by its implicit copy constructor, so every member a builder sets (a text, a sprite, a clip, a
// flag, a link) is copied as it is, and nothing decides field by field. What a copy does not
// take is what happens at run time:
//   - the behaviour's own runtime (owner, tasks, timers, awake/enabled history) starts fresh;
//   - event listeners: a copied Event is empty (a copied button does not run the template's
//     handler; whoever makes the copy adds the handlers the copy needs);
//   - a component's runtime state, which it keeps in an engine::Fresh<T> member (Fresh.h), or,
//     where a copy must rebuild it from the settings, in a member whose copy constructor says so.
// A Ref (Ref.h) to an object or component inside the template points, in the copy, at the
// copy's counterpart; a Ref to anything outside the template is kept as it is. A copy wakes
// (Awake, OnEnable) once the whole copy exists, and only if it is active.
Object* Instantiate(const Object& original, Object* parent);
// Destroys the object and its subtree at the end of the frame.
void Destroy(Object* object);

// For a Ref that may be null (never set, or its object destroyed): shows or hides the object,
// and tells whether it is active itself or in the hierarchy (a null Ref is neither).
inline void Show(const Ref<Object>& object, bool shown) {
  if (Object* o = object.get()) o->SetActive(shown);
}
inline bool ActiveSelf(const Ref<Object>& object) {
  const Object* o = object.get();
  return o && o->activeSelf();
}
inline bool ActiveInHierarchy(const Ref<Object>& object) {
  const Object* o = object.get();
  return o && o->ActiveInHierarchy();
}

}  // namespace engine
