#include "engine/render/FramePlan.h"

#include <bit>
#include <cmath>
#include <string_view>

#include "engine/core/App.h"
#include "engine/media/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"

namespace engine {

namespace {

// Folds values one after another into 64 bits. The order counts, so the same values added in
// another order give another hash.
class Hasher {
 public:
  void Add(std::uint64_t v) {
    h_ ^= v + 0x9e3779b97f4a7c15ULL + (h_ << 6) + (h_ >> 2);
    h_ *= 0xff51afd7ed558ccdULL;
  }
  // Hashes the exact bits, with no tolerance: the smallest change of a float moves the hash, and 0
  // and -0 differ.
  void Add(float v) { Add(static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(v))); }
  void Add(bool v) { Add(static_cast<std::uint64_t>(v ? 0x5bd1e995 : 0x27d4eb2f)); }
  // Goes through 32 bits unsigned, so -1 is added as 0xffffffff and not sign-extended to 64 bits.
  void Add(int v) { Add(static_cast<std::uint64_t>(static_cast<std::uint32_t>(v))); }
  void Add(const void* p) { Add(static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(p))); }
  void Add(std::string_view s) {
    Add(static_cast<std::uint64_t>(std::hash<std::string_view>{}(s)));
    Add(static_cast<std::uint64_t>(s.size()));
  }
  void Add(const Rect& r) {
    Add(r.x);
    Add(r.y);
    Add(r.width);
    Add(r.height);
  }
  void Add(const Color& c) {
    Add(c.r);
    Add(c.g);
    Add(c.b);
    Add(c.a);
  }
  std::uint64_t value() const { return h_; }

 private:
  std::uint64_t h_ = 0xcbf29ce484222325ULL;
};

void HashComponent(Hasher& h, Behaviour& c, bool caretVisible) {
  if (auto* image = CastTo<Image>(&c)) {
    h.Add(1);
    h.Add(image->DrawnColor());
    if (const Sprite* s = image->DrawnSprite()) {
      h.Add(s->picture ? s->picture->serial : 0);
      h.Add(s->rect);
      h.Add(Rect{s->border.left, s->border.top, s->border.right, s->border.bottom});
    }
    h.Add(static_cast<int>(image->type));
    h.Add(image->fillAmount);
    h.Add(image->preserveAspect);
  } else if (auto* text = CastTo<Text>(&c)) {
    h.Add(2);
    h.Add(text->DrawnColor());
    h.Add(std::string_view(text->text));
    h.Add(text->PendingTail());
    h.Add(text->fontSize);
    h.Add(static_cast<int>(text->alignment));
    h.Add(text->richText);
    h.Add(text->wrap);
    h.Add(text->bold);
    h.Add(text->lineSpacing);
    h.Add(text->shrinkToFit);
  } else if (auto* slider = CastTo<Slider>(&c)) {
    h.Add(3);
    h.Add(slider->NormalizedValue());
    h.Add(slider->trackColor);
    h.Add(slider->fillColor);
    h.Add(slider->handleColor);
    h.Add(slider->showHandle);
  } else if (auto* field = CastTo<InputField>(&c)) {
    h.Add(4);
    h.Add(std::string_view(field->text()));
    h.Add(std::string_view(field->placeholder));
    h.Add(field->fontSize);
    h.Add(field->textColor);
    h.Add(field->placeholderColor);
    h.Add(field->focused());  // a long text shows its end while focused
    h.Add(field->focused() && caretVisible);
  } else if (auto* rt = CastTo<RectTransform>(&c)) {
    h.Add(5);
    h.Add(rt->rotation);
  }
}

// Whether an entry lies so far outside its clip (a row scrolled well out of its list) that
// nothing it shows can reach into the clip: farther than its own size from it on some side,
// so even a text running over its box stays out. Custom drawables place their quads anywhere
// and are never counted out.
bool FarOutsideClip(const DrawEntry& e) {
  if (!e.clip) return false;
  const Rect& r = e.rect;
  const Rect& c = *e.clip;
  return r.y + 2 * r.height < c.y || r.y - r.height > c.y + c.height || r.x + 2 * r.width < c.x ||
         r.x - r.width > c.x + c.width;
}

}  // namespace

void PlanFrame(App& app, FramePlan& plan, Rows rows) {
  CollectDrawOrder(app, plan.entries, rows);
  for (DrawEntry& e : plan.entries) {  // drawn where a panel coming in has them now
    if (!e.Moved()) continue;
    e.rect = DrawnRect(e);
    e.clip = DrawnClip(e);
    e.shift = e.clipShift = {};
  }
  plan.quads.clear();
  plan.quadRanges.clear();
  plan.entryHashes.clear();
  plan.caretVisible = std::fmod(app.clock().realTime, 2 * kCaretBlinkSeconds) < kCaretBlinkSeconds;
  Hasher frame;
  frame.Add(app.input().screenWidth);
  frame.Add(app.input().screenHeight);
  for (const DrawEntry& e : plan.entries) {
    Hasher h;  // the entry's share of the frame's hash
    h.Add(static_cast<const void*>(e.object));
    h.Add(e.rect);
    h.Add(e.clip.has_value());
    if (e.clip) h.Add(*e.clip);
    h.Add(e.alpha);
    // Out of view, what the entry shows does not count until it scrolls back: its rectangle
    // (in the hash) moves then, and the renderer draws it as it is by that time.
    const bool outOfView = FarOutsideClip(e);
    size_t begin = plan.quads.size();
    for (auto& component : e.object->components()) {
      if (!component->IsEnabledOnActiveObject()) continue;  // the walk met active objects only
      if (auto* custom = CastTo<CustomDrawable>(component.get())) {
        size_t from = plan.quads.size();
        custom->CollectQuads(e.rect, plan.quads);
        for (size_t i = from; i < plan.quads.size(); ++i) {
          const TexturedQuad& q = plan.quads[i];
          h.Add(q.picture ? q.picture->serial : 0);
          for (const Vec2& p : q.corners) {
            h.Add(p.x);
            h.Add(p.y);
          }
          h.Add(q.tint);
        }
      } else if (!outOfView) {
        HashComponent(h, *component, plan.caretVisible);
      }
    }
    plan.quadRanges.emplace_back(begin, plan.quads.size());
    plan.entryHashes.push_back(h.value());
    frame.Add(h.value());
  }
  plan.hash = frame.value();
}

}  // namespace engine
