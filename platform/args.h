#pragma once
// Reading a command's arguments from its page call, with the framework's failure texts:
//   "invalid args `url` for command `open_page`: command open_page missing required key url"
//   "invalid args `k` for command `c`: command c expected a value for key k but the IPC call used
//    a bytes payload"
//   "invalid args `k` for command `c`: " + the JSON reader's error text (wrong type, out of range)
// and, for managed state that is not registered,
//   "state `opened` of command `opened_files` is not managed"
// Every function here may be called on any thread.

#include <cstdint>
#include <expected>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <type_traits>

#include "platform/app.h"
#include "platform/ipc.h"

namespace platform {

std::string invalid_args_text(std::string_view key, std::string_view command,
                              std::string_view reason);
std::string missing_key_reason(std::string_view command, std::string_view key);
std::string bytes_payload_reason(std::string_view command, std::string_view key);
std::string state_missing_text(std::string_view parameter, std::string_view command);

namespace detail {

// The value of `key` in the call's JSON object: the JSON value, nullptr when the key is absent
// (or its value is null, or the payload is JSON but not an object), or an error for a bytes
// payload.
std::expected<const nlohmann::json*, std::string> find_key(const Invoke& call,
                                                           std::string_view key);

// Converts one JSON value to T; the error is the JSON reader's text.
template <class T>
std::expected<T, std::string> convert(const nlohmann::json& value) {
    try {
        if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
            if (!value.is_number_integer())
                return std::unexpected("invalid type: expected an integer, found " +
                                       std::string(value.type_name()));
            if (value.is_number_unsigned()) {
                auto v = value.get<std::uint64_t>();
                if (v > static_cast<std::uint64_t>(std::numeric_limits<T>::max()))
                    return std::unexpected("invalid value: integer " + std::to_string(v) +
                                           " is out of range");
                return static_cast<T>(v);
            }
            auto v = value.get<std::int64_t>();
            if (v < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
                (v > 0 && static_cast<std::uint64_t>(v) >
                              static_cast<std::uint64_t>(std::numeric_limits<T>::max())))
                return std::unexpected("invalid value: integer " + std::to_string(v) +
                                       " is out of range");
            return static_cast<T>(v);
        } else {
            return value.get<T>();
        }
    } catch (const nlohmann::json::exception& e) {
        return std::unexpected(std::string(e.what()));
    }
}

}  // namespace detail

// A required keyed argument: absent or null fails with the missing-key text.
template <class T>
std::expected<T, std::string> required_arg(const Invoke& call, std::string_view key) {
    auto found = detail::find_key(call, key);
    if (!found) return std::unexpected(invalid_args_text(key, call.command, found.error()));
    if (*found == nullptr)
        return std::unexpected(
            invalid_args_text(key, call.command, missing_key_reason(call.command, key)));
    auto value = detail::convert<T>(**found);
    if (!value) return std::unexpected(invalid_args_text(key, call.command, value.error()));
    return value;
}

// An optional keyed argument: absent or null gives none.
template <class T>
std::expected<std::optional<T>, std::string> optional_arg(const Invoke& call,
                                                          std::string_view key) {
    auto found = detail::find_key(call, key);
    if (!found) return std::unexpected(invalid_args_text(key, call.command, found.error()));
    if (*found == nullptr) return std::optional<T>{};
    auto value = detail::convert<T>(**found);
    if (!value) return std::unexpected(invalid_args_text(key, call.command, value.error()));
    return std::optional<T>(std::move(*value));
}

// The raw-bytes body of the call, or none when the call carries JSON.
const RawBody* raw_body(const Invoke& call);

// A managed state as a command parameter named `parameter`.
template <class T>
std::expected<std::shared_ptr<T>, std::string> state_arg(const Invoke& call,
                                                         std::string_view parameter) {
    std::shared_ptr<T> state = call.app ? call.app->states().template get<T>() : nullptr;
    if (!state) return std::unexpected(state_missing_text(parameter, call.command));
    return state;
}

}  // namespace platform
