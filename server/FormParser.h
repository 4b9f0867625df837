#pragma once
// The query string and the URL-encoded form body of a request, decoded into Params.
#include <string_view>

#include "server/Api.h"

namespace server {

// Fields "name=value" joined by '&', in order; '+' is a space and %XX a byte. An empty field
// is skipped, a field without '=' has an empty value, and a malformed escape is kept as
// written.
void ParseForm(std::string_view body, Params& params);

}  // namespace server
