/*
 * Shows GTK file choosers and message boxes and turns their signals into return values or
 * callbacks. Callers may be on the main thread or on another one: wait_on_main puts the dialog on
 * the main loop and holds the caller until the user has answered, while show_message returns at
 * once and reports later. The answer travels through a heap-allocated callback that the response
 * handler takes over and frees. Backing out of a chooser is an empty result, kept apart from an
 * error such as an ended event loop.
 */
#include <future>

#include "platform/gtk/internal.h"
#include "platform/gtk/services.h"
#include "platform/thread.h"

namespace platform::gtk {

namespace {

using PathResult = std::expected<std::optional<std::filesystem::path>, std::string>;

// Gives null both for a missing parent and for a window already closed, whose native handle is
// null; the dialog then stands alone.
GtkWindow* parent_of(const std::shared_ptr<Window>& parent) {
    return parent ? static_cast<GtkWindow*>(parent->native_handle()) : nullptr;
}

void add_filters(GtkFileChooser* chooser, const std::vector<FileFilter>& filters) {
    for (const auto& f : filters) {
        auto* filter = gtk_file_filter_new();
        gtk_file_filter_set_name(filter, f.name.c_str());
        for (const auto& ext : f.extensions) {
            // Case-insensitive on the name, as the pattern "*.[pP][eE]..." would be.
            std::string pattern = "*.";
            // Extensions are expected without their dot: "png" becomes "*.[pP][nN][gG]" and "7z"
            // becomes "*.7[zZ]", as a digit has no case.
            for (char c : ext) {
                if (g_ascii_isalpha(c)) {
                    pattern += '[';
                    pattern += g_ascii_tolower(c);
                    pattern += g_ascii_toupper(c);
                    pattern += ']';
                } else {
                    pattern += c;
                }
            }
            gtk_file_filter_add_pattern(filter, pattern.c_str());
        }
        // The chooser takes over the filter's floating reference, so nothing is released here.
        gtk_file_chooser_add_filter(chooser, filter);
    }
}

// Runs `show` on the main loop and waits for the answer it gives through its callback.
template <class T>
T wait_on_main(std::function<void(std::function<void(T)>)> show, T if_ended) {
    // Shared because std::function needs a copyable callable and a promise is not copyable.
    // set_value throws on a second call, so `show` has to answer exactly once.
    auto promise = std::make_shared<std::promise<T>>();
    auto future = promise->get_future();
    auto answer = [promise](T value) { promise->set_value(std::move(value)); };
    // Blocking on the future in this thread would deadlock, because the answer is delivered by the
    // loop that this thread runs.
    if (on_main_thread()) {
        // A nested loop keeps the window alive while the caller waits.
        auto done = std::make_shared<bool>(false);
        show([answer, done](T value) {
            answer(std::move(value));
            *done = true;
        });
        while (!*done) gtk_main_iteration();
        // The flag is set after the value, so the future is ready here and get() does not block.
        return future.get();
    }
    // On another thread the caller sleeps in get() while the main loop runs `show`. If the post is
    // refused, `show` will not run and nothing would answer, hence if_ended.
    if (!post_to_main([show, answer] { show(answer); })) return if_ended;
    return future.get();
}

// The result has three states: a path, an empty optional when the user backs out, or an error
// text.
PathResult run_chooser(GtkFileChooserAction action, const std::shared_ptr<Window>& parent,
                       const std::string& title, const std::optional<std::filesystem::path>& folder,
                       const std::string& name, const std::vector<FileFilter>& filters) {
    return wait_on_main<PathResult>(
        [=](std::function<void(PathResult)> answer) {
            auto* dialog = gtk_file_chooser_native_new(title.empty() ? nullptr : title.c_str(),
                                                       parent_of(parent), action, nullptr, nullptr);
            auto* chooser = GTK_FILE_CHOOSER(dialog);
            if (folder) gtk_file_chooser_set_current_folder(chooser, folder->c_str());
            // The suggested name and the overwrite question make sense for saving alone; an open
            // chooser skips both.
            if (action == GTK_FILE_CHOOSER_ACTION_SAVE) {
                gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
                if (!name.empty()) gtk_file_chooser_set_current_name(chooser, name.c_str());
            }
            add_filters(chooser, filters);
            // A C signal handler receives a single pointer, so the callback moves to the heap. The
            // response handler wraps it in a unique_ptr, which frees it on return; a second
            // response on the same dialog would find it gone.
            auto* callback = new std::function<void(PathResult)>(std::move(answer));
            g_signal_connect(
                dialog, "response",
                G_CALLBACK(+[](GtkNativeDialog* d, gint response, gpointer data) {
                    std::unique_ptr<std::function<void(PathResult)>> answer(
                        static_cast<std::function<void(PathResult)>*>(data));
                    PathResult result = std::optional<std::filesystem::path>{};
                    if (response == GTK_RESPONSE_ACCEPT) {
                        char* file = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(d));
                        if (file) {
                            result = std::optional<std::filesystem::path>(file);
                            g_free(file);
                        } else {
                            // An accepted item may have no local path, as with some remote
                            // locations; GTK then returns null.
                            result = std::unexpected(std::string("the chosen item is not a path"));
                        }
                    }
                    (*answer)(std::move(result));
                    // Drops the reference that gtk_file_chooser_native_new gave us. It comes last
                    // because the file name is read from the dialog above.
                    g_object_unref(d);
                }),
                callback);
            gtk_native_dialog_show(GTK_NATIVE_DIALOG(dialog));
        },
        std::unexpected(std::string("the event loop has ended")));
}

GtkWidget* make_message(const MessageOptions& o) {
    GtkMessageType type = o.kind == MessageKind::warning ? GTK_MESSAGE_WARNING
                          : o.kind == MessageKind::error ? GTK_MESSAGE_ERROR
                                                         : GTK_MESSAGE_INFO;
    GtkButtonsType buttons = o.buttons == MessageButtons::ok_cancel ? GTK_BUTTONS_OK_CANCEL
                             : o.buttons == MessageButtons::yes_no  ? GTK_BUTTONS_YES_NO
                                                                    : GTK_BUTTONS_OK;
    auto* parent = parent_of(o.parent);
    // The text goes through "%s" so that a percent sign in it, as in "50% done", is not taken for
    // a format directive. The box is modal only when there is a parent to block.
    auto* dialog = gtk_message_dialog_new(parent, parent ? GTK_DIALOG_MODAL : GtkDialogFlags(0),
                                          type, buttons, "%s", o.message.c_str());
    gtk_window_set_title(GTK_WINDOW(dialog), o.title.c_str());
    return dialog;
}

void show_box(const MessageOptions& options, std::function<void(bool)> done) {
    auto* dialog = make_message(options);
    auto* callback = new std::function<void(bool)>(std::move(done));
    g_signal_connect(dialog, "response",
                     G_CALLBACK(+[](GtkDialog* d, gint response, gpointer data) {
                         std::unique_ptr<std::function<void(bool)>> done(
                             static_cast<std::function<void(bool)>*>(data));
                         // The box goes away before the callback runs, so it does not linger on
                         // screen if the callback takes long or opens another dialog.
                         gtk_widget_destroy(GTK_WIDGET(d));
                         // Closing the box through the window manager gives a different response
                         // code and so counts as false, like Cancel or No.
                         if (*done)
                             (*done)(response == GTK_RESPONSE_OK || response == GTK_RESPONSE_YES);
                     }),
                     callback);
    gtk_widget_show_all(dialog);
}

class GtkDialogs : public Dialogs {
  public:
    PathResult pick_file(const OpenDialogOptions& o) override {
        return run_chooser(GTK_FILE_CHOOSER_ACTION_OPEN, o.parent, o.title, o.folder, "",
                           o.filters);
    }
    PathResult save_file(const SaveDialogOptions& o) override {
        return run_chooser(GTK_FILE_CHOOSER_ACTION_SAVE, o.parent, o.title, o.folder, o.file_name,
                           o.filters);
    }
    bool show_message(const MessageOptions& options, std::function<void(bool)> done) override {
        // The closure owns its copies of the options and the callback, since the caller may have
        // returned before the box is built. False means the box could not be queued, and `done` is
        // then not called.
        return post_to_main([options, done = std::move(done)] { show_box(options, done); });
    }
    std::expected<bool, std::string> message(const MessageOptions& options) override {
        using R = std::expected<bool, std::string>;
        return wait_on_main<R>(
            [options](std::function<void(R)> answer) {
                show_box(options, [answer](bool pressed) { answer(pressed); });
            },
            std::unexpected(std::string("the event loop has ended")));
    }
};

}  // namespace

std::shared_ptr<Dialogs> make_dialogs() { return std::make_shared<GtkDialogs>(); }

}  // namespace platform::gtk
