#pragma once
// The player's own files in the data folder (the uid, the sign-in session, the preferences):
// what is done with one that does not read, and with one that others can read.
#include <filesystem>

namespace engine {

// A local file that does not read is moved aside, never deleted, so that what was in it can
// still be looked at: it becomes "<name>.corrupt-<time>" in the same folder, and the next write
// starts a fresh file. The path the file now has; empty when it could not be moved (it then
// stays where it was).
std::filesystem::path SetAsideCorrupt(const std::filesystem::path& file);

// Takes away the group's and others' access to a file an older build wrote readable by all
// (rw-r--r--). False when that was needed and failed.
bool RestrictToOwner(const std::filesystem::path& file);

}  // namespace engine
