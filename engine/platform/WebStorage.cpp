/*
 * Hooks into file replacement and copies the in-memory file system to persistent storage, one save
 * at a time.
 */
#include "engine/platform/WebStorage.h"

#include <emscripten.h>

#include "engine/core/Files.h"

namespace engine {

void KeepFilesInBrowserStorage() {
  OnFileReplaced([](const std::filesystem::path&) {
    EM_ASM({
      var keep =
          Module.velmoraStorage || (Module.velmoraStorage = {running : false, again : false});
      if (keep.running) {
        keep.again = true;
        return;
      }
      var save = function() {
        keep.running = true;
        // Cleared before the sync starts, so a write during it sets the flag anew; three such
        // writes cause one further save.
        keep.again = false;
        FS.syncfs(
            false, function(err) {
              if (err) console.warn("velmora: saving the player's files failed: " + err);
              keep.running = false;
              keep.saved = (keep.saved || 0) + 1;
              if (keep.again) save();
            });
      };
      save();
    });
  });
}

}  // namespace engine
