#pragma once
// The test application's control channel: a Unix socket on which the desktop test harness sends
// one JSON request per line and gets one JSON answer per line. Requests:
//   {"op":"eval","window":"main","script":"return document.title"}  -> {"ok":true,"value":...}
//                                                                     | {"ok":false,"error":"..."}
//   {"op":"windows"}           -> {"ok":true,"value":[{"label":"main","url":"vintrelle://...",
//                                   "title":"Vintrelle","minimized":false,"focused":true}]}
//   {"op":"dialogs","answers":[{"dialog":"save","path":"/tmp/a.pexa"}, ...]} -> {"ok":true}
//   {"op":"records"}           -> {"ok":true,"value":{"opener":[{"kind":"url","target":"..."}],
//                                                      "dialogs":[...]}}
//   {"op":"menu","id":"open"}  -> {"ok":true}  (as if the user chose the item)
//   {"op":"menu-bar"}          -> {"ok":true,"value":[{"caption":..., "entries":[...]}]}
//   {"op":"activate-menu-item","window":"main","id":"open"}  (the real menu widget)
//   {"op":"key","window":"main","accelerator":"CmdOrCtrl+O"}  (a key press through GTK)
//   {"op":"minimize","window":"help"}
//   {"op":"print-pdf","window":"main","path":"/tmp/x.pdf"}  -> {"ok":true} once the file is written
//   {"op":"close","window":"help"}  -> {"ok":true}  (as if the user closed the window)
//   {"op":"quit"}              -> {"ok":true}, then the application exits with code 0
// Nothing of this is in the production executable.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/app.h"
#include "platform/testing/recording_opener.h"
#include "platform/testing/scripted_dialogs.h"

namespace harness {

struct ControlHooks {
    std::shared_ptr<platform::testing::ScriptedDialogs> dialogs;
    std::shared_ptr<platform::testing::RecordingOpener> opener;
};

class ControlServer {
  public:
    // Main thread, after the application is built. Listens on `socket_path` on a thread of its
    // own; each request is handled on the main thread.
    static std::expected<std::unique_ptr<ControlServer>, std::string> start(
        platform::AppHandle app, ControlHooks hooks, std::filesystem::path socket_path);

    ~ControlServer();

    struct Impl;

  private:
    explicit ControlServer(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace harness
