/*
 * Answers device questions by running small pieces of JavaScript against the browser's navigator
 * and window objects, copying strings across the boundary.
 */
#include "engine/platform/WebDevice.h"

#include <emscripten.h>

#include "engine/core/Log.h"

namespace engine {

WebDevice::WebDevice(Options options) : options_(std::move(options)) {
  identifier_ = KeptDeviceIdentifier(options_.dataFolder);
}

bool WebDevice::IsInternetReachable() const {
  return EM_ASM_INT({ return navigator.onLine ? 1 : 0; }) != 0;
}

std::string WebDevice::SystemLanguage() const {
  if (!options_.lang.empty()) return options_.lang;
  char tag[64] = {};
  EM_ASM({ stringToUTF8(navigator.language || "en", $0, $1); }, tag, sizeof tag);
  std::string code(tag);
  // "pt-BR" becomes "pt"; a tag without a separator stays whole. A language set in the options was
  // returned above uncut.
  code = code.substr(0, code.find_first_of("-_"));
  return code.size() >= 2 ? code : "en";
}

bool WebDevice::OpenLink(std::string_view url) {
  if (!IsWebLink(url)) {
    Log::Warning("refused to open a link that is not http or https");
    return false;
  }
  // UTF8ToString reads up to a terminating zero, which a string_view need not have.
  std::string link(url);
  // A new tab with no way back to this page (noopener), so the linked site cannot steer it.
  EM_ASM({ window.open(UTF8ToString($0), "_blank", "noopener"); }, link.c_str());
  return true;
}

bool WebDevice::CopyToClipboard(std::string_view text) {
  std::string copy(text);
  // True means the write was started: writeText finishes later, and a rejection is swallowed by
  // the empty catch.
  return EM_ASM_INT(
             {
               if (!navigator.clipboard) return 0;
               navigator.clipboard.writeText(UTF8ToString($0)).catch(function(){});
               return 1;
             },
             copy.c_str()) != 0;
}

}  // namespace engine
