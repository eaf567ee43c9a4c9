#pragma once
// ASCII case folding for protocol texts (schemes, hosts, header names, key names): only A to Z
// change, whatever the process locale says (GTK sets it from the user's), and every other byte,
// UTF-8 included, stays as it is. Any thread.

#include <string>
#include <string_view>

namespace platform {

constexpr char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

inline std::string ascii_lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = ascii_lower(c);
    return out;
}

}  // namespace platform
