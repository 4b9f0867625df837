// velmora-lint: checks story scripts.
//
//   velmora-lint --content DIR [--assets DIR] [--w-motions PATH] [--werror]
//       every script of a content tree (source or built), against its asset tree and data files
//   velmora-lint [--assets DIR] [--folder NAME] [--story KIND] [--w-motions PATH] [--werror]
//   FILE...
//       single scripts; --assets is an assets folder (asset/assets) holding <folder>/ and
//       puppet_new/, --folder the episode's asset folder (m-1-2)
//
// Prints "file:line: error|warning: message" and exits 1 when there are errors (or warnings,
// with --werror), 2 on bad arguments.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Files.h"
#include "tools/lint/AssetIndex.h"
#include "tools/lint/ContentLint.h"

namespace {

void Print(const std::string& file, const lint::Issue& issue, int& errors, int& warnings) {
  const bool error = issue.severity == lint::Severity::Error;
  (error ? errors : warnings) += 1;
  std::cout << file;
  if (issue.line > 0) std::cout << ":" << issue.line;
  std::cout << ": " << (error ? "error" : "warning") << ": " << issue.message << "\n";
}

int Usage() {
  std::cerr
      << "usage: velmora-lint --content DIR [--assets DIR] [--w-motions PATH] [--werror]\n"
         "       velmora-lint [--assets DIR] [--folder NAME] [--story KIND] [--w-motions PATH] "
         "[--werror] FILE...\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string content, assets, folder, story, wMotions;
  bool werror = false;
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const auto value = [&](std::string& into) {
      if (i + 1 >= argc) return false;
      into = argv[++i];
      return true;
    };
    if (arg == "--content") {
      if (!value(content)) return Usage();
    } else if (arg == "--assets") {
      if (!value(assets)) return Usage();
    } else if (arg == "--folder") {
      if (!value(folder)) return Usage();
    } else if (arg == "--story") {
      if (!value(story)) return Usage();
    } else if (arg == "--w-motions") {
      if (!value(wMotions)) return Usage();
    } else if (arg == "--werror") {
      werror = true;
    } else if (!arg.empty() && arg[0] == '-') {
      return Usage();
    } else {
      files.push_back(arg);
    }
  }
  if (content.empty() == files.empty()) return Usage();

  int errors = 0, warnings = 0;
  if (!content.empty()) {
    lint::ContentLintOptions options{content, assets, wMotions};
    for (const auto& fi : lint::LintContent(options)) Print(fi.file, fi.issue, errors, warnings);
  } else {
    lint::LintContext ctx;
    ctx.story = story;
    if (!assets.empty()) {
      std::vector<std::string> problems;
      if (!folder.empty()) ctx.assets = lint::ReadEpisodeAssets(assets, folder, &problems);
      ctx.puppets = lint::ReadPuppets(assets, &problems);
      ctx.puppetsKnown = ctx.puppets.size() == 5;
      for (const std::string& p : problems)
        Print(assets, {0, lint::Severity::Error, p}, errors, warnings);
    }
    if (!wMotions.empty()) {
      if (auto names = lint::BundleAssetNames(wMotions, "motion")) {
        ctx.puppets["W"] = lint::PuppetInfo{lint::BuiltInMotionNames(*names), {}};
      } else {
        Print(wMotions, {0, lint::Severity::Error, names.error()}, errors, warnings);
      }
    }
    for (const std::string& file : files) {
      auto text = engine::ReadFile(file);
      if (!text) {
        Print(file, {0, lint::Severity::Error, "cannot be read"}, errors, warnings);
        continue;
      }
      for (const lint::Issue& issue : lint::LintScript(*text, ctx))
        Print(file, issue, errors, warnings);
    }
  }
  if (errors || warnings) std::cout << errors << " error(s), " << warnings << " warning(s)\n";
  return errors > 0 || (werror && warnings > 0) ? 1 : 0;
}
