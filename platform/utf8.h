#pragma once
// UTF-8 checks shared by the shell and the MCP server: strict well-formedness (no overlong forms,
// no surrogates, nothing above U+10FFFF; NUL is a character) and the lossy reading that replaces
// every maximal ill-formed subpart by one U+FFFD, as the usual decoders do. Any thread.

#include <string>
#include <string_view>

namespace platform {

bool is_valid_utf8(std::string_view bytes);

std::string lossy_utf8(std::string_view bytes);

}  // namespace platform
