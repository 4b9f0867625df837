#pragma once
// The player's own files in the data folder (the uid, the sign-in session, the preferences):
// what is done with one that does not read, and with one that others can read.
#include <cstddef>
#include <filesystem>
#include <string>

namespace engine {

// The most a file of each kind may hold. Anything larger was not written by the game.
inline constexpr size_t kIdentityFileLimit = 16 * 1024;    // uid, device id, token, session
inline constexpr size_t kPreferencesFileLimit = 4u << 20;  // preferences, read lines

struct LocalFileRead {
  enum class State {
    Read,        // bytes holds the whole file
    Missing,     // nothing there (a first launch)
    Unusable,    // not a regular file (a device, a FIFO, a link to one) or too large
    Unreadable,  // there, but it cannot be read now (a folder, permissions, an I/O error)
  };
  State state = State::Missing;
  std::string bytes;
  std::string error;  // why, for the log, when not Read
};

// Reads one of the player's files, never more than maxBytes of it: only a regular file is
// opened (a link to a device is never read, a FIFO never waited on). An Unusable file is to
// be set aside as a corrupt one is.
LocalFileRead ReadLocalFile(const std::filesystem::path& file, size_t maxBytes);

// A local file that does not read is moved aside, never deleted, so that what was in it can
// still be looked at: it becomes "<name>.corrupt-<time>" in the same folder, and the next write
// starts a fresh file. The path the file now has; empty when it could not be moved (it then
// stays where it was).
std::filesystem::path SetAsideCorrupt(const std::filesystem::path& file);

// Takes away the group's and others' access to a file an older build wrote readable by all
// (rw-r--r--). False when that was needed and failed.
bool RestrictToOwner(const std::filesystem::path& file);

}  // namespace engine
