/*
 * Lets a page call be settled at most once: copies of a resolver point to one shared record, whose
 * atomic flag admits a single resolve(), reject() or final destructor to the sink.
 */
#include "platform/ipc.h"

#include <algorithm>
#include <cctype>
#include <mutex>

#include "platform/ascii.h"

namespace platform {

struct Resolver::Shared {
    std::shared_ptr<Sink> sink;
    std::atomic<bool> answered{false};
    ~Shared() {
        if (sink && !answered.exchange(true))
            sink->deliver(false, "the command ended without an answer");
    }
};

Resolver::Resolver(std::shared_ptr<Sink> sink) : shared_(std::make_shared<Shared>()) {
    shared_->sink = std::move(sink);
}

bool Resolver::resolve(nlohmann::json value) const {
    // The null checks come first because a default-made Resolver has no record. exchange(true)
    // tests and sets in one step, so of two threads answering together just one sees false and
    // delivers.
    if (!shared_ || !shared_->sink || shared_->answered.exchange(true)) return false;
    shared_->sink->deliver(true, std::move(value));
    return true;
}

bool Resolver::reject(std::string text) const {
    if (!shared_ || !shared_->sink || shared_->answered.exchange(true)) return false;
    shared_->sink->deliver(false, std::move(text));
    return true;
}

bool Resolver::answered() const { return shared_ && shared_->answered.load(); }

const std::string* RawBody::header(std::string_view name) const {
    auto found = headers.find(ascii_lower(name));
    return found == headers.end() ? nullptr : &found->second;
}

std::string command_not_found_text(std::string_view command) {
    return "command " + std::string(command) + " not found";
}

}  // namespace platform
