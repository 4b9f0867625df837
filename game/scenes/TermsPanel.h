#pragma once
// A document the sign-up asks the player to agree to (the terms of service, the privacy
// policy), to be read before ticking its box: a panel over the form with the document's
// articles as a scrolling list, each a heading and its text, in the language in force.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Object;
class ScrollRect;
class Text;
}  // namespace engine

namespace game {

class TermsPanel : public engine::Behaviour {
 public:
  static constexpr int kArticles = 7;

  std::string name;     // the transcript's `panel NAME`: "terms", "privacy"
  std::string textKey;  // the document: articles "HEADING\nTEXT", apart by an empty line
  engine::Ref<engine::ScrollRect> list;
  struct Article {
    engine::Ref<engine::Object> row;
    engine::Ref<engine::Text> heading, text;
  };
  std::vector<Article> articles;

  // Fills the articles, scrolls to the top, shows the panel and says so.
  void Open();
  void Close();
};

// The panel (hidden) on `parent`, titled by `titleKey`.
TermsPanel& BuildTermsPanel(engine::Object* parent, std::string objectName, std::string name,
                            const char* titleKey, std::string textKey);

}  // namespace game
