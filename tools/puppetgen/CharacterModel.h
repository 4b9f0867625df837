#pragma once
// The puppet of one character: its parameters, parts, groups and drawn layers.
#include "tools/puppetgen/Look.h"
#include "tools/puppetgen/PuppetWriter.h"

namespace puppetgen {

// Model file name for the character ("a".."e", "w").
std::string ModelName(const Look& look);

// False if some layer came out empty (a drawing fault).
bool BuildCharacter(const Look& look, PuppetWriter& out);

}  // namespace puppetgen
