#pragma once
// Platform services the App carries for the game (device, identity, push, audio, ...),
// looked up by type so the core needs none of their headers.
#include <memory>
#include <typeindex>
#include <unordered_map>

namespace engine {

class Services {
 public:
  template <class T>
  T* Get() const {
    auto it = services_.find(typeid(T));
    return it == services_.end() ? nullptr : static_cast<T*>(it->second.get());
  }
  template <class T>
  void Provide(std::shared_ptr<T> service) {
    services_[typeid(T)] = std::move(service);
  }

 private:
  std::unordered_map<std::type_index, std::shared_ptr<void>> services_;
};

}  // namespace engine
