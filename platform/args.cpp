/*
 * Builds the failure texts for command arguments and looks a key up in a call's payload. The
 * argument templates call find_key first and wrap the reason they get in invalid_args_text, so the
 * reason builders leave that prefix out.
 */
#include "platform/args.h"

namespace platform {

std::string invalid_args_text(std::string_view key, std::string_view command,
                              std::string_view reason) {
    return "invalid args `" + std::string(key) + "` for command `" + std::string(command) +
           "`: " + std::string(reason);
}

std::string missing_key_reason(std::string_view command, std::string_view key) {
    return "command " + std::string(command) + " missing required key " + std::string(key);
}

std::string bytes_payload_reason(std::string_view command, std::string_view key) {
    return "command " + std::string(command) + " expected a value for key " + std::string(key) +
           " but the IPC call used a bytes payload";
}

std::string state_missing_text(std::string_view parameter, std::string_view command) {
    return "state `" + std::string(parameter) + "` of command `" + std::string(command) +
           "` is not managed";
}

namespace detail {

std::expected<const nlohmann::json*, std::string> find_key(const Invoke& call,
                                                           std::string_view key) {
    const auto* json = std::get_if<nlohmann::json>(&call.payload);
    // A bytes payload is an error even for an optional argument, while the null results below let
    // the caller decide.
    if (!json) return std::unexpected(bytes_payload_reason(call.command, key));
    if (!json->is_object()) return nullptr;
    auto found = json->find(key);
    if (found == json->end() || found->is_null()) return nullptr;
    // Points into call.payload, so it is valid only while that payload lives unchanged.
    return &*found;
}

}  // namespace detail

const RawBody* raw_body(const Invoke& call) { return std::get_if<RawBody>(&call.payload); }

}  // namespace platform
