/*
 * Fills a fixed set of article rows from one translated text and shows them as a scrolling list.
 * BuildTermsPanel makes the dialog, the rows and the close button once, and stores the row
 * references in the component. Open then splits the text again on each call, so it follows the
 * language in force, and reuses those rows, hiding the spare ones.
 */
#include "game/scenes/TermsPanel.h"

#include "engine/core/App.h"
#include "engine/core/Transcript.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/common/SceneKit.h"

namespace game {

namespace {

// Splits at each empty line; "A\n\nB" gives "A" and "B". The loop runs while at <= size, so an
// empty text still gives one empty paragraph, and a text ending in "\n\n" gives an empty last one.
std::vector<std::string> Paragraphs(const std::string& text) {
  std::vector<std::string> out;
  size_t at = 0;
  while (at <= text.size()) {
    size_t end = text.find("\n\n", at);
    if (end == std::string::npos) end = text.size();
    out.push_back(text.substr(at, end - at));
    at = end + 2;
  }
  return out;
}

}  // namespace

void TermsPanel::Open() {
  const std::vector<std::string> paragraphs = Paragraphs(Tr(textKey));
  for (size_t i = 0; i < articles.size(); ++i) {
    Article& a = articles[i];
    // Rows beyond the text's paragraphs are hidden, and paragraphs beyond the rows are not shown.
    const bool shown = i < paragraphs.size();
    if (a.row) a.row->SetActive(shown);
    if (!shown) continue;
    const std::string& p = paragraphs[i];
    const size_t line = p.find('\n');
    // With no line break, line is npos: the whole paragraph becomes the heading and the text is
    // emptied, clearing what an earlier opening left there.
    if (a.heading) a.heading->text = p.substr(0, line);
    if (a.text) a.text->text = line == std::string::npos ? std::string() : p.substr(line + 1);
  }
  object().SetActive(true);
  // Runs after the rows are filled and switched, so the layout works from this opening's articles;
  // the scroll position is set after it.
  engine::ApplyLayouts(app());
  if (list) list->SetNormalizedPosition(0);
  app().transcript().Write("panel", name);
}

void TermsPanel::Close() {
  object().SetActive(false);
}

TermsPanel& BuildTermsPanel(engine::Object* parent, std::string objectName, std::string name,
                            const char* titleKey, std::string textKey) {
  using engine::Object;
  const engine::Vec2 frame{680, 1120};
  Object* panel = kit::Dialog(parent, std::move(objectName), Ui(titleKey), "", frame);
  auto& terms = panel->AddComponent<TermsPanel>();
  terms.name = std::move(name);
  terms.textKey = std::move(textKey);

  // Below the title's band, above the close button.
  Object* list = kit::Box(panel, "List", kit::kCenter, {0, 10}, {600, 840}, engine::Color::Clear());
  list->GetComponent<engine::Image>()->raycastTarget = true;  // drags scroll it
  Object* content = list->CreateChild("Content");
  auto& contentRect = content->AddComponent<engine::RectTransform>();
  contentRect.anchorMin = {0, 0};
  contentRect.anchorMax = {1, 0};
  contentRect.pivot = {0.5f, 0};
  contentRect.sizeDelta = {0, 0};
  content->AddComponent<engine::LayoutGroup>().spacing = 16;
  auto& scroll = list->AddComponent<engine::ScrollRect>();
  scroll.content = content;
  terms.list = &scroll;

  for (int i = 0; i < TermsPanel::kArticles; ++i) {
    Object* row = content->CreateChild("Article" + std::to_string(i + 1));
    // The heading spans 2 to 42 and the text 46 to 154, inside the row's 156.
    row->AddComponent<engine::RectTransform>().sizeDelta = {600, 156};
    auto& heading = kit::Label(row, "Heading", "", {0, 0}, {300, 22}, {600, 40}, 26,
                               engine::TextAnchor::MiddleLeft);
    heading.bold = true;
    heading.color = kit::kRoseInk;
    auto& text = kit::Label(row, "Text", "", {0, 0}, {300, 100}, {600, 108}, 23,
                            engine::TextAnchor::UpperLeft);
    text.lineSpacing = 1.1f;
    terms.articles.push_back({row, &heading, &text});
  }

  // y grows downward: 1120 / 2 - 70 puts the centre at 490, so the button starts at 450, 20 below
  // the list's end at 430.
  auto& close = kit::PushButton(panel, "CloseBtn", Ui("common.close"), kit::kCenter,
                                {0, frame.y / 2 - 70}, {240, 80});
  TermsPanel* owner = &terms;
  close.onClick.AddListener(owner, [owner] { owner->Close(); });
  return terms;
}

}  // namespace game
