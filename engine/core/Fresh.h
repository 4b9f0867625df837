#pragma once
// Runtime state inside a copyable component. A copy of the component does not take it: the copy
// starts with a T made anew, so the implicit copy constructor copies the settings and only them
// (see the copy rule in Object.h).
//
//   struct Voices { int main = kNoVoice; std::vector<Shot> shots; };
//   Fresh<Voices> voices_;      // voices_->main, voices_->shots
namespace engine {

template <class T>
class Fresh {
 public:
  Fresh() = default;
  Fresh(const Fresh&) {}
  Fresh& operator=(const Fresh&) = delete;

  T& operator*() { return value_; }
  const T& operator*() const { return value_; }
  T* operator->() { return &value_; }
  const T* operator->() const { return &value_; }

 private:
  T value_{};
};

}  // namespace engine
