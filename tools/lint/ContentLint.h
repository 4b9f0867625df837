#pragma once
// Lints every story script of a content tree (the source content/ folder or the built one)
// against the episode bundles of the asset tree and the data files.
#include <optional>
#include <string>
#include <vector>

#include "tools/lint/ScriptLint.h"

namespace lint {

struct FileIssue {
  std::string file;  // relative to the content root, or the data file
  Issue issue;
};

struct ContentLintOptions {
  std::string root;       // has scripts/ and data/; asset/ when built
  std::string assetRoot;  // the asset tree; empty = root + "/asset"
  std::string wMotions;   // optional bundle (or source folder) with the built-in W motions
};

// Where a script file belongs: the request values and the episode's asset folder.
struct ScriptPlace {
  std::string story, character, episode;
  std::string language;  // "" for Korean
  bool tester = false;
  std::string folder;  // prologue, m-1-2, s-3-3
};

// Parses "scripts/<story>/<character>/<episode>[.<lang>][.test].txt" (relative path).
std::optional<ScriptPlace> PlaceOfScript(const std::string& relativePath);

std::vector<FileIssue> LintContent(const ContentLintOptions& options);

}  // namespace lint
