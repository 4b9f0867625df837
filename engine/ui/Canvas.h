#pragma once
#include "engine/core/Behaviour.h"

namespace engine {

// On a root object: roots with a higher sortingOrder draw above (and take hits before)
// the others; equal orders keep creation order.
class Canvas : public Cloneable<Canvas> {
 public:
  int sortingOrder = 0;
};

}  // namespace engine
