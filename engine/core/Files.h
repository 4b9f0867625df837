#pragma once
// Whole-file reads and atomic whole-file writes, the one way the tree reads and replaces files.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Result.h"

namespace engine {

// rw-r--r--: content and tool output.
constexpr std::filesystem::perms kReadableByAll =
    std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
    std::filesystem::perms::group_read | std::filesystem::perms::others_read;
// rw-------: a player's own data (preferences, sign-in session, ids).
constexpr std::filesystem::perms kOwnerOnly =
    std::filesystem::perms::owner_read | std::filesystem::perms::owner_write;

// Every byte of the file; an error naming the file when it cannot be opened or read.
Result<std::string> ReadFile(const std::filesystem::path& path);

// Replaces the file with these bytes so that a reader, or the next start after a crash, sees
// either the old file or the new one, never a part: the bytes go to a temporary file beside it
// (a name no other writer uses), are flushed to the disk, and the temporary file is renamed over
// the target. Creates missing parent folders. The file gets `permissions` (less the umask).
Result<void> WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                                 std::filesystem::perms permissions = kReadableByAll);

// Called on the writer's thread after each file WriteFileAtomically replaced; the browser build
// keeps its data folder in the page's storage and saves it from here. Set it before any writer
// starts (it is read without a lock); unset: nothing is called.
void OnFileReplaced(std::function<void(const std::filesystem::path&)> observer);

}  // namespace engine
