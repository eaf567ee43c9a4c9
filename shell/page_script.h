#pragma once
// The scripts with which the shell calls the page: each calls one method of `window.__kxDesktop`
// when the page has published that object, and does nothing on a page without it.

#include <optional>
#include <string>
#include <string_view>

#include "shell/page_methods.h"

namespace shell {

inline constexpr std::string_view kPageCallPrefix = "window.__kxDesktop && window.__kxDesktop.";

// Any thread. The method that a page-call script calls: the script is the prefix, a method name
// of ASCII letters, then "(" and the arguments up to a final ")". None for any other text.
constexpr std::optional<std::string_view> called_page_method(std::string_view script) {
    if (!script.starts_with(kPageCallPrefix) || !script.ends_with(")")) return std::nullopt;
    std::string_view rest = script.substr(kPageCallPrefix.size());
    std::size_t end = 0;
    while (end < rest.size() &&
           ((rest[end] >= 'a' && rest[end] <= 'z') || (rest[end] >= 'A' && rest[end] <= 'Z')))
        ++end;
    if (end == 0 || end == rest.size() || rest[end] != '(') return std::nullopt;
    return rest.substr(0, end);
}

constexpr bool is_page_method(std::string_view name) {
    for (std::string_view method : kPageMethods)
        if (method == name) return true;
    return false;
}

// A page-call script, checked while the shell is compiled: a script whose method is not in
// shell/page_methods.json does not build, so the page test of that list covers every call.
consteval std::string_view page_script(std::string_view script) {
    auto method = called_page_method(script);
    if (!method || !is_page_method(*method))
        throw "a page call of a method not in page_methods.json";
    return script;
}

// A method name for page_call(), checked while the shell is compiled as page_script() checks.
consteval std::string_view page_method(std::string_view name) {
    if (!is_page_method(name)) throw "a page call of a method not in page_methods.json";
    return name;
}

// Any thread. The page-call script of `method` (from page_method()) with arguments made at run
// time.
inline std::string page_call(std::string_view method, std::string_view arguments) {
    return std::string(kPageCallPrefix) + std::string(method) + "(" + std::string(arguments) + ")";
}

}  // namespace shell
