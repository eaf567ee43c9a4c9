#pragma once
// The command channel: page calls of `window.__KX_IPC__.invoke(cmd, args, options)` reach one
// installed handler, which answers each through its resolver.

#include <atomic>
#include <cstdint>
#include <expected>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <variant>
#include <vector>

namespace platform {

class App;
class Window;
class WebView;

// Raw bytes sent by the page (an ArrayBuffer or Uint8Array as `args`) with `options.headers`.
// Header names are kept in lower case; values as the page gave them.
struct RawBody {
    std::vector<std::uint8_t> bytes;
    std::map<std::string, std::string> headers;

    // The header's value, looked up without regard to letter case; none when absent.
    const std::string* header(std::string_view name) const;
};

// A JSON object of keyed arguments, or raw bytes with headers.
using Payload = std::variant<nlohmann::json, RawBody>;

// Carries exactly one answer back to the page. Copies share one answer: the first resolve() or
// reject() wins and later ones are ignored (they return false). When the last copy goes away
// unanswered, the page's call is rejected with "the command ended without an answer", so that a
// page promise never hangs. Any thread: the answer is posted to the event loop.
class Resolver {
  public:
    struct Sink {
        virtual ~Sink() = default;
        // Called once, on any thread.
        virtual void deliver(bool ok, nlohmann::json value) = 0;
    };

    Resolver() = default;
    explicit Resolver(std::shared_ptr<Sink> sink);

    // Settles the page's promise with `value` (null for nothing).
    bool resolve(nlohmann::json value = nullptr) const;
    // Rejects the page's promise; the page sees an Error whose message is `text`.
    bool reject(std::string text) const;
    // Settles from a command result: the value on success, the error text otherwise.
    template <class E>
    bool answer(const std::expected<nlohmann::json, E>& result) const {
        return result ? resolve(*result) : reject(result.error());
    }

    bool answered() const;

  private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
};

// One page call as the framework delivers it.
struct Invoke {
    std::string command;
    Payload payload;
    std::shared_ptr<Window> window;
    std::shared_ptr<WebView> webview;
    std::shared_ptr<App> app;
    Resolver resolver;
};

// The one handler of all page commands, called on the main thread. True: the call is the handler's
// and is answered (now or later) through `call.resolver`. False: the framework rejects the call
// with "command " + name + " not found".
using CommandHandler = std::function<bool(Invoke& call)>;

// The framework's failure text for a name that no handler claims.
std::string command_not_found_text(std::string_view command);

}  // namespace platform
