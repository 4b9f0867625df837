#pragma once
// A local file that does not read is moved aside, never deleted, so that what was in it can
// still be looked at: it becomes "<name>.corrupt-<time>" in the same folder, and the next
// write starts a fresh file.
#include <filesystem>

namespace engine {

// The path the file now has; empty when it could not be moved (it then stays where it was).
std::filesystem::path SetAsideCorrupt(const std::filesystem::path& file);

}  // namespace engine
