#pragma once
// The browser build's data folder lives in the page's memory and is kept in IndexedDB: the page
// loads it before the game starts (see the web page's script), and from here each file the game
// replaces is saved back, so a reload or a closed tab keeps the player.
#include <filesystem>

namespace engine {

// Saves the page's files to IndexedDB after every file written from now on. Writes that come
// while a save runs are gathered into one more save when it ends.
void KeepFilesInBrowserStorage();

}  // namespace engine
