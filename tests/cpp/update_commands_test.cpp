// The update commands and the updater's HTTP side against a small HTTP server on 127.0.0.1 that
// this test runs: manifests, downloads with and without a length, failures, and what each leaves.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/testing/fake_app.h"
#include "shell/update/http.h"
#include "shell/update/updater.h"
#include "shell/update_commands.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;
using test_support::read_file;
using test_support::TempDir;

// Serves fixed answers by path, one connection at a time, and remembers each request's head.
class LocalServer {
  public:
    // A default Reply is a plain 200 with its length. `cut` is looked at only when with_length is
    // true, and `location` is sent whenever it is not empty, whatever the status.
    struct Reply {
        int status = 200;
        std::string body;
        bool with_length = true;  // false: chunked, no Content-Length
        bool cut = false;         // announce the whole length, send half, close
        std::string location;     // a redirect's target
    };

    // The port field stays zero, so the system picks a free port, which getsockname then reads
    // back. The socket is listening before the thread starts, so a client may connect as soon as
    // the constructor returns.
    LocalServer() {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        int one = 1;
        ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(fd_, 16) != 0)
            throw std::runtime_error("cannot listen");
        socklen_t length = sizeof address;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { serve(); });
    }
    // The order matters: the thread polls fd_, so it must have ended before the descriptor is
    // closed. The join waits for a poll to time out or for the answer in progress to finish.
    ~LocalServer() {
        stop_ = true;
        thread_.join();
        ::close(fd_);
    }

    // A second call for the same path replaces the first answer, which lets a test change what the
    // server says between two requests.
    void route(const std::string& path, Reply reply) {
        std::lock_guard lock(mutex_);
        routes_[path] = std::move(reply);
    }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    // Gives a copy made under the lock, because the server thread may append while the test reads.
    std::vector<std::string> heads() const {
        std::lock_guard lock(mutex_);
        return heads_;
    }

  private:
    void serve() {
        while (!stop_) {
            pollfd p{fd_, POLLIN, 0};
            // The 20 ms limit lets the loop look at stop_ again; a plain blocking accept could
            // hold up the destructor's join for good.
            if (::poll(&p, 1, 20) <= 0) continue;
            int client = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0) continue;
            answer(client);
            ::close(client);
        }
    }
    // send may take only part of the data, so the loop goes on from where it stopped. MSG_NOSIGNAL
    // turns a client that has hung up into an error return; otherwise SIGPIPE could end the whole
    // test process.
    static void send_all(int fd, const std::string& data) {
        std::size_t at = 0;
        while (at < data.size()) {
            ssize_t n = ::send(fd, data.data() + at, data.size() - at, MSG_NOSIGNAL);
            if (n <= 0) return;
            at += static_cast<std::size_t>(n);
        }
    }
    void answer(int client) {
        std::string head;
        char buffer[4096];
        // Reads up to the blank line that ends the head, or until 64 KiB have come in. A client
        // that closes earlier gets no answer and is not added to heads_, so it does not count as a
        // request.
        while (head.find("\r\n\r\n") == std::string::npos && head.size() < 65536) {
            ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
            if (n <= 0) return;
            head.append(buffer, static_cast<std::size_t>(n));
        }
        // Expects a GET: the path starts at index 4, after "GET ". For "GET /p HTTP/1.1" the next
        // space is at 6, so substr(4, 2) gives "/p".
        std::string path = head.substr(4, head.find(' ', 4) - 4);
        Reply reply;
        {
            // The lock covers only the bookkeeping and the copy of the reply. Sending happens
            // after it, so a slow client does not block route() or heads().
            std::lock_guard lock(mutex_);
            heads_.push_back(head);
            auto it = routes_.find(path);
            if (it == routes_.end())
                reply = Reply{.status = 404, .body = "not found"};
            else
                reply = it->second;
        }
        std::string out =
            "HTTP/1.1 " + std::to_string(reply.status) + " X\r\nConnection: close\r\n";
        if (!reply.location.empty()) out += "Location: " + reply.location + "\r\n";
        if (reply.with_length) {
            out += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n\r\n";
            send_all(client, out);
            // A cut reply has already announced the full size. For the 300,011-byte package it
            // sends 150,005 bytes, and the close in serve() then ends the transfer early.
            send_all(client, reply.cut ? reply.body.substr(0, reply.body.size() / 2) : reply.body);
            return;
        }
        out += "Transfer-Encoding: chunked\r\n\r\n";
        send_all(client, out);
        // Each chunk is its size in hex, the data and a line end. A body of 2 MiB + 12,345 bytes
        // goes out as 32 chunks of "10000" and one of "3039".
        constexpr std::size_t kChunk = 64 * 1024;
        for (std::size_t at = 0; at < reply.body.size(); at += kChunk) {
            std::string part = reply.body.substr(at, kChunk);
            char size[32];
            std::snprintf(size, sizeof size, "%zx\r\n", part.size());
            send_all(client, size + part + "\r\n");
        }
        // The chunk of size zero marks the end of the body; without it the client would see a
        // broken transfer.
        send_all(client, "0\r\n\r\n");
    }

    int fd_ = -1;
    std::uint16_t port_ = 0;
    // Atomic because the test's thread sets it while the server thread reads it.
    std::atomic<bool> stop_{false};
    std::thread thread_;
    // Guards routes_ and heads_, which both threads use. It is mutable so that heads() can lock it
    // and stay const.
    mutable std::mutex mutex_;
    std::map<std::string, Reply> routes_;
    std::vector<std::string> heads_;
};

// A throwaway minisign key pair and the package signed with it, made once for the suite.
struct Release {
    std::unique_ptr<TempDir> dir = std::make_unique<TempDir>("vintrelle-release");
    // 300,011 bytes, large enough for the download to arrive in several pieces.
    std::string package = std::string(300 * 1000, 'n') + "new program";
    std::string signature;
    std::string pubkey;

    // Needs the minisign and base64 tools on the machine. The package must be on disk before it is
    // signed, and the key pair must exist before the signing. The signature is kept as the text of
    // the .minisig file, the public key as base64 of its whole file on one line.
    Release() {
        std::ofstream(dir->path() / "package", std::ios::binary) << package;
        const std::string d = dir->path().string();
        // -W makes a key without a password, so neither this command nor the signing has to ask
        // for one.
        run("minisign -G -W -p " + d + "/k.pub -s " + d + "/k.key");
        run("minisign -S -s " + d + "/k.key -m " + d + "/package -t 'version:0.1.7'");
        run("base64 -w0 " + d + "/k.pub > " + d + "/k.b64");
        signature = read_file(dir->path() / "package.minisig");
        pubkey = read_file(dir->path() / "k.b64");
    }
    // Input comes from /dev/null, so a tool that asks a question gets end of file instead of
    // hanging the suite. Any status other than zero throws.
    static void run(const std::string& command) {
        if (std::system((command + " 2>/dev/null </dev/null").c_str()) != 0)
            throw std::runtime_error("failed: " + command);
    }
};

std::string manifest_for(const std::string& version, const std::string& url,
                         const std::string& signature) {
    // The same address and signature stand under both platform keys, so a lookup by either name
    // finds the same package.
    nlohmann::json m = {{"version", version},
                        {"notes", "Καλύτερο ποτήρι"},
                        {"pub_date", "2026-12-01T10:00:00Z"},
                        {"platforms",
                         {{"linux-x86_64", {{"url", url}, {"signature", signature}}},
                          {"linux", {{"url", url}, {"signature", signature}}}}}};
    return m.dump();
}

// Drops whatever is delivered: the tests look at the value each command returns, but an Invoke
// needs a resolver to be built.
class Sink : public platform::Resolver::Sink {
  public:
    void deliver(bool, nlohmann::json) override {}
};

class UpdateCommands : public ::testing::Test {
  protected:
    // Making keys and signing runs outside programs, so it happens once for the suite. The tests
    // only read the result; one that wants a different package changes a copy.
    static void SetUpTestSuite() { release_ = new Release(); }
    static void TearDownTestSuite() {
        delete release_;
        release_ = nullptr;
    }

    void SetUp() override {
        installed_ = dir_.write("vintrelle", "old program");
        // Starts from the configured settings and replaces the three that must not be real: where
        // to ask, which key to accept and which file to overwrite. An install can then touch only
        // the temporary folder.
        update::Settings settings = update::configured_settings();
        settings.endpoints = {server_.url("/vintrelle/update.json")};
        settings.pubkey = release_->pubkey;
        settings.executable = installed_;
        pending_ = std::make_shared<update::Pending>(settings);
        app_ = std::make_shared<platform::testing::FakeApp>();
        // The commands and the test share this object, so a test can read pending_->offer after a
        // command has run.
        app_->manage(pending_);
        for (const char* label : {"main", "page-0"})
            ASSERT_TRUE(
                app_->open_window({.label = label, .url = platform::WindowUrl::app("index.html")}));
        // The default scene is a newer version with a valid signature; a test then changes just
        // the part it is about.
        offer("0.1.7", server_.url("/p"), release_->signature);
        server_.route("/p", {.status = 200, .body = release_->package});
    }

    void offer(const std::string& version, const std::string& url, const std::string& signature) {
        server_.route("/vintrelle/update.json",
                      {.status = 200, .body = manifest_for(version, url, signature)});
    }

    // Calls the command function directly, as if from the named window. Any name other than
    // "update_check" runs the install.
    shell::CommandResult call(const std::string& command, nlohmann::json args,
                              const std::string& window = "main") {
        auto w = app_->fake_window(window);
        platform::Invoke invoke{command, std::move(args),
                                w,       w->webview(),
                                app_,    platform::Resolver(std::make_shared<Sink>())};
        return command == "update_check" ? shell::update_check(invoke)
                                         : shell::update_install(invoke);
    }

    // The names come in no fixed order, so a comparison is dependable only while one file is
    // expected, which is how the tests use it.
    std::vector<std::string> folder() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_.path()))
            names.push_back(e.path().filename().string());
        return names;
    }

    // Counts every request whose head was read, including those answered with 404.
    std::size_t requests() const { return server_.heads().size(); }

    static Release* release_;
    LocalServer server_;
    TempDir dir_{"vintrelle-installed"};
    fs::path installed_;
    std::shared_ptr<update::Pending> pending_;
    std::shared_ptr<platform::testing::FakeApp> app_;
};
Release* UpdateCommands::release_ = nullptr;

TEST_F(UpdateCommands, ACheckOffersVersionAndNotesAndKeepsTheUpdate) {
    auto found = call("update_check", {{"auto", false}});
    ASSERT_TRUE(found) << found.error();
    EXPECT_EQ(*found, nlohmann::json::array({"0.1.7", "Καλύτερο ποτήρι"}));
    ASSERT_TRUE(pending_->offer);
    EXPECT_EQ(pending_->offer->url, server_.url("/p"));
    ASSERT_EQ(requests(), 1u);
    EXPECT_NE(server_.heads()[0].find("GET /vintrelle/update.json HTTP/1.1"), std::string::npos);
}

TEST_F(UpdateCommands, ACheckThatFindsNothingClearsTheUpdateFoundBefore) {
    ASSERT_TRUE(call("update_check", {{"auto", false}}));
    ASSERT_TRUE(pending_->offer);
    // With the configured settings 0.1.6 is not offered while 0.1.7 is, so this check succeeds and
    // finds nothing. Its result is JSON null, and the earlier offer has to go, or an install could
    // still use it.
    offer("0.1.6", server_.url("/p"), release_->signature);
    auto found = call("update_check", {{"auto", true}});
    ASSERT_TRUE(found) << found.error();
    EXPECT_EQ(*found, nullptr);
    EXPECT_FALSE(pending_->offer);
}

TEST_F(UpdateCommands, AFailedCheckSaysWhyAndLeavesTheUpdateFoundBefore) {
    ASSERT_TRUE(call("update_check", {{"auto", false}}));
    server_.route("/vintrelle/update.json", {.status = 503, .body = "busy"});
    auto failed = call("update_check", {{"auto", false}});
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error(), "Update check request failed with status: 503");
    server_.route("/vintrelle/update.json", {.status = 200, .body = "{not json"});
    EXPECT_EQ(call("update_check", {{"auto", false}}).error(),
              "the update manifest is not valid JSON");
    // Neither a bad status nor bad JSON says anything about the update found earlier, so that
    // offer stays ready to install.
    EXPECT_TRUE(pending_->offer);
}

TEST_F(UpdateCommands, AnAutomaticCheckFromAnotherWindowMakesNoRequest) {
    auto found = call("update_check", {{"auto", true}}, "page-0");
    ASSERT_TRUE(found);
    EXPECT_EQ(*found, nullptr);
    // The window is checked before any network use: the answer is null, as when nothing is found,
    // but the server has seen no request.
    EXPECT_EQ(requests(), 0u);
    EXPECT_FALSE(pending_->offer);
    // Asked for by the user, the same window's check goes out.
    EXPECT_EQ(*call("update_check", {{"auto", false}}, "page-0"),
              nlohmann::json::array({"0.1.7", "Καλύτερο ποτήρι"}));
    EXPECT_EQ(requests(), 1u);
}

TEST_F(UpdateCommands, AServerThatIsDownGivesTheTransportText) {
    update::Settings settings = pending_->settings;
    // Nothing listens on this port once spare_port has closed its socket, so the connection is
    // refused at once.
    const std::string port = std::to_string(test_support::spare_port());
    settings.endpoints = {"http://127.0.0.1:" + port + "/u"};
    auto updater = update::Updater::build(settings);
    ASSERT_TRUE(updater);
    auto checked = updater->check();
    ASSERT_FALSE(checked);
    EXPECT_TRUE(checked.error().starts_with("Failed to connect to 127.0.0.1 port " + port))
        << checked.error();
    // The next address is tried when one fails.
    settings.endpoints.push_back(server_.url("/vintrelle/update.json"));
    // The dead address is still first in the list, so success here means that the failure was
    // passed over and the second address asked.
    auto second = update::Updater::build(settings)->check();
    ASSERT_TRUE(second) << second.error();
    EXPECT_TRUE(*second);
}

TEST_F(UpdateCommands, InstallTwiceAfterOneCheckFailsTheSecondTime) {
    ASSERT_TRUE(call("update_check", {{"auto", false}}));
    // The check has stored an offer, but its package cannot be fetched. The failed install still
    // uses the offer up, so the second call finds none and asks for a new check.
    server_.route("/p", {.status = 404, .body = "gone"});
    auto first = call("update_install", nlohmann::json::object());
    ASSERT_FALSE(first);
    EXPECT_EQ(first.error(), "Download request failed with status: 404");
    auto second = call("update_install", nlohmann::json::object());
    ASSERT_FALSE(second);
    EXPECT_EQ(second.error(), "no update to install: check first");
    EXPECT_EQ(read_file(installed_), "old program");
    EXPECT_EQ(folder(), std::vector<std::string>{"vintrelle"});
}

TEST_F(UpdateCommands, ABadSignatureIsNeverInstalled) {
    std::string other = release_->package;
    // Flips one bit of the last byte, turning 'm' into 'l'. The length stays the same, so the
    // download itself completes and only the signature check can refuse it.
    other.back() ^= 1;
    server_.route("/p", {.status = 200, .body = other});
    ASSERT_TRUE(call("update_check", {{"auto", false}}));
    auto failed = call("update_install", nlohmann::json::object());
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error(),
              "the update was not installed: the package's signature does not verify");
    EXPECT_EQ(read_file(installed_), "old program");
    // The program's own file must be the only one left, so no temporary file may remain after a
    // refusal.
    EXPECT_EQ(folder(), std::vector<std::string>{"vintrelle"});
    // The whole download was reported, up to 100 percent, to the calling window only.
    auto scripts = app_->fake_window("main")->fake_webview()->evaluated();
    ASSERT_FALSE(scripts.empty());
    const std::string total = std::to_string(other.size());
    EXPECT_EQ(scripts.back(), "window.__kxDesktop && window.__kxDesktop.updateProgress(" + total +
                                  ", " + total + ")");
    // Whole percentages from 0 to 100 make 101 values, so progress must not send a script for
    // every piece received.
    EXPECT_LE(scripts.size(), 101u);
    EXPECT_TRUE(app_->fake_window("page-0")->fake_webview()->evaluated().empty());
}

TEST_F(UpdateCommands, ADownloadCutShortLeavesNothingBehind) {
    server_.route("/p", {.status = 200, .body = release_->package, .cut = true});
    ASSERT_TRUE(call("update_check", {{"auto", false}}));
    auto failed = call("update_install", nlohmann::json::object());
    ASSERT_FALSE(failed);
    // Only a part of the message is compared, since the rest of its wording does not matter here.
    EXPECT_NE(failed.error().find("transfer closed"), std::string::npos) << failed.error();
    EXPECT_EQ(read_file(installed_), "old program");
    EXPECT_EQ(folder(), std::vector<std::string>{"vintrelle"});
}

TEST_F(UpdateCommands, TheDownloadAsksForThePackageAndFollowsRedirects) {
    offer("0.1.7", server_.url("/moved"), release_->signature);
    server_.route("/moved", {.status = 302, .location = server_.url("/p")});
    // Uses the updater itself instead of the command, so the downloaded bytes and the progress
    // numbers can be inspected.
    update::Updater updater = *update::Updater::build(pending_->settings);
    auto found = updater.check();
    ASSERT_TRUE(found && *found);
    std::vector<std::pair<std::uint64_t, std::optional<std::uint64_t>>> reports;
    auto package =
        updater.download(**found, [&](std::uint64_t got, std::optional<std::uint64_t> total) {
            reports.emplace_back(got, total);
        });
    ASSERT_TRUE(package) << package.error();
    EXPECT_EQ(std::string(package->begin(), package->end()), release_->package);
    EXPECT_TRUE(updater.verify(**found, *package));
    auto heads = server_.heads();
    // In order: the manifest, the redirect at /moved, then the package at /p. The header asked for
    // must survive the redirect, so it is looked for in the third head.
    ASSERT_EQ(heads.size(), 3u);
    EXPECT_NE(heads[2].find("GET /p HTTP/1.1"), std::string::npos);
    EXPECT_NE(heads[2].find("Accept: application/octet-stream"), std::string::npos) << heads[2];
    ASSERT_FALSE(reports.empty());
    // The total comes from the final reply, 300,011 bytes, and not from the redirect, whose own
    // body is empty.
    EXPECT_EQ(reports.back(),
              std::make_pair(std::uint64_t(release_->package.size()),
                             std::optional<std::uint64_t>(release_->package.size())));
}

TEST_F(UpdateCommands, ADownloadWithoutLengthReportsTheFirstChunkThenEachMiB) {
    constexpr std::uint64_t kMiB = 1024 * 1024;
    // 2,109,497 bytes, which passes the 1 MiB and the 2 MiB mark and then ends 12,345 bytes later.
    const std::string body(2 * kMiB + 12345, 'z');
    server_.route("/big", {.status = 200, .body = body, .with_length = false});
    update::Updater updater = *update::Updater::build(pending_->settings);
    std::vector<std::uint64_t> got;
    auto package =
        updater.download({"0.1.7", "", server_.url("/big"), ""},
                         [&](std::uint64_t received, std::optional<std::uint64_t> total) {
                             // A chunked reply announces no length, so there is no total to
                             // report.
                             EXPECT_FALSE(total);
                             got.push_back(received);
                         });
    ASSERT_TRUE(package) << package.error();
    EXPECT_EQ(package->size(), body.size());
    ASSERT_EQ(got.size(), 3u);
    EXPECT_LT(got[0], kMiB);
    // A report comes with the first piece that reaches a new MiB, seldom exactly on the mark, so
    // the test divides: 1,050,000 / 1,048,576 gives 1. The last 12,345 bytes bring no fourth
    // report.
    EXPECT_EQ(got[1] / kMiB, 1u);
    EXPECT_EQ(got[2] / kMiB, 2u);
}

TEST_F(UpdateCommands, ConfiguredHeadersGoWithEveryRequest) {
    update::Settings settings = pending_->settings;
    // Set on a copy of the settings, so the shared Pending object is left alone. The entry is the
    // complete header line, name and value together.
    settings.headers = {"X-School: 17"};
    auto updater = update::Updater::build(settings);
    ASSERT_TRUE(updater->check());
    ASSERT_EQ(requests(), 1u);
    EXPECT_NE(server_.heads()[0].find("X-School: 17"), std::string::npos);
}

TEST(UpdateHttp, OnlyWebAddressesAreFetched) {
    // A client that accepted any scheme could read a local file through the first address, so the
    // scheme itself must lead to an error.
    for (const char* url : {"file:///etc/hostname", "ftp://127.0.0.1/x"}) {
        auto got =
            update::http_get({url, {}, std::chrono::seconds(2), std::chrono::seconds(2), 1024});
        EXPECT_FALSE(got) << url;
    }
}

}  // namespace
