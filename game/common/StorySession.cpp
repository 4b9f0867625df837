/*
 * Holds which episode is being played and where on its stage the story stands, in one session
 * shared by the whole process. NewGame and Resume both go through Launch, which sets the episode
 * and clears the stage, and then add what is particular to them.
 */
#include "game/common/StorySession.h"

#include "game/common/SaveRecord.h"

namespace game {

StorySession& Session() {
  static StorySession session;
  return session;
}

void StorySession::Launch(rules::StoryKind kind, std::string route, std::string episode,
                          StoryOpening opening) {
  // The folder is worked out first, because route and episode are moved away just below.
  launch_.folder = rules::EpisodeFolder(kind, route, episode);
  launch_.kind = kind;
  launch_.route = std::move(route);
  launch_.episode = std::move(episode);
  launch_.opening = opening;
  launch_.title.clear();
  launch_.newGame = false;
  stage_ = StoryStage();
}

void StorySession::NewGame(StoryOpening opening) {
  Launch(rules::StoryKind::Prologue, "0", "0", opening);
  launch_.newGame = true;
}

void StorySession::Resume(const SaveRecord& record) {
  // Any text that names no kind has always been read as a main episode.
  Launch(rules::StoryKindNamed(record.story).value_or(rules::StoryKind::Main), record.ch, record.ep,
         StoryOpening::Saved);
  // Must follow Launch, which resets the stage and would wipe these saved values.
  stage_.line = record.location;  // the line the save was made on
  stage_.place = record.curPlace;
  stage_.background = record.curBg;
  stage_.music = record.curSound;
  stage_.subImage = record.curSub;
  stage_.puppet = record.curCh;
  stage_.costume = record.curClothes;
}

void StorySession::TakeScriptRecord(rules::StoryKind kind, std::string route, std::string episode,
                                    std::string title) {
  // Folder, opening and stage stay as Launch left them; only the episode's identity and title
  // change.
  launch_.kind = kind;
  launch_.route = std::move(route);
  launch_.episode = std::move(episode);
  launch_.title = std::move(title);
}

void StorySession::Retitle(std::string title) {
  launch_.title = std::move(title);
}

void StorySession::EndOpeningTaken() {
  // Only End is used up; an opening of Saved stays as it is.
  if (launch_.opening == StoryOpening::End) launch_.opening = StoryOpening::FirstLine;
}

}  // namespace game
