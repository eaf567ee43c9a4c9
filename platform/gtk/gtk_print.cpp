/*
 * Prints a web view, either through the print dialog or straight to a PDF. The dialog path reports
 * success once the work is queued, not when printing is done. The PDF path starts an asynchronous
 * operation whose signals lead to a single call of the caller's callback; the operation owns the
 * job record that the signal handlers share.
 */
#include "platform/gtk/internal.h"
#include "platform/thread.h"

namespace platform::gtk {

namespace {

// Two separate flags are needed: a failure answers the caller, but the operation is released on
// "finished", which may follow it.
struct PdfJob {
    std::function<void(std::expected<void, std::string>)> done;
    bool answered = false;
    bool released = false;
};

void answer_pdf(PdfJob* job, std::expected<void, std::string> outcome) {
    if (job->answered) return;
    // Set before the callback runs, so a signal arriving during the callback cannot answer a
    // second time.
    job->answered = true;
    if (job->done) job->done(std::move(outcome));
}

void on_pdf_failed(WebKitPrintOperation*, GError* error, gpointer data) {
    answer_pdf(static_cast<PdfJob*>(data),
               std::unexpected(std::string(error ? error->message : "printing failed")));
}

void on_pdf_finished(WebKitPrintOperation* op, gpointer data) {
    auto* job = static_cast<PdfJob*>(data);
    // After a failure this is a no-op, because answer_pdf has already recorded that outcome.
    answer_pdf(job, {});
    if (job->released) return;
    job->released = true;
    // The unref is deferred because it may finalize the operation and delete the job, and the
    // operation is still emitting this signal.
    post_to_main([op] { g_object_unref(op); });
}

}  // namespace

std::expected<void, std::string> GtkWebView::show_print_dialog() {
    assert_main_thread("WebView::show_print_dialog");
    if (!view_) return std::unexpected(std::string("the web view is gone"));
    // The dialog runs its own loop; it is started from an idle callback so that the caller returns
    // before the user answers.
    auto* view = WEBKIT_WEB_VIEW(g_object_ref(view_));
    post_to_main([view] {
        auto* op = webkit_print_operation_new(view);
        // For a view that is no longer inside a window, the toplevel is not a GtkWindow and the
        // dialog opens without a parent.
        GtkWidget* top = gtk_widget_get_toplevel(GTK_WIDGET(view));
        webkit_print_operation_run_dialog(op, GTK_IS_WINDOW(top) ? GTK_WINDOW(top) : nullptr);
        g_object_unref(op);
        g_object_unref(view);
    });
    return {};
}

void GtkWebView::print_to_pdf(const std::filesystem::path& path,
                              std::function<void(std::expected<void, std::string>)> done) {
    // Failures found before the operation starts are reported by calling `done` directly, so it
    // may run before this method returns.
    assert_main_thread("WebView::print_to_pdf");
    if (!view_) {
        if (done) done(std::unexpected(std::string("the web view is gone")));
        return;
    }
    GError* error = nullptr;
    char* uri = g_filename_to_uri(std::filesystem::absolute(path).c_str(), nullptr, &error);
    if (!uri) {
        std::string text = error ? error->message : "bad path";
        if (error) g_error_free(error);
        if (done) done(std::unexpected(text));
        return;
    }
    auto* settings = gtk_print_settings_new();
    // Selects GTK's print-to-file backend by its printer name; the output format and URI settings
    // below then direct it to the wanted PDF.
    gtk_print_settings_set_printer(settings, "Print to File");
    gtk_print_settings_set_print_pages(settings, GTK_PRINT_PAGES_ALL);
    gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT, "pdf");
    gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_URI, uri);
    g_free(uri);
    auto* setup = gtk_page_setup_new();
    auto* a4 = gtk_paper_size_new(GTK_PAPER_NAME_A4);
    gtk_page_setup_set_paper_size(setup, a4);
    gtk_print_settings_set_paper_size(settings, a4);
    gtk_paper_size_free(a4);

    auto* op = webkit_print_operation_new(view_);
    webkit_print_operation_set_print_settings(op, settings);
    webkit_print_operation_set_page_setup(op, setup);
    // The operation holds its own references to both objects, so ours can go.
    g_object_unref(settings);
    g_object_unref(setup);
    // The job lives as long as the operation; each signal may come more than once or not at all,
    // so the first outcome wins and our reference is dropped from the loop, once.
    auto* job = new PdfJob{std::move(done)};
    // The destroy notify deletes the job when the operation is finalized, which is why the
    // handlers can take it as a plain pointer.
    g_object_set_data_full(G_OBJECT(op), "vintrelle-pdf-job", job,
                           [](gpointer data) { delete static_cast<PdfJob*>(data); });
    g_signal_connect(op, "failed", G_CALLBACK(on_pdf_failed), job);
    g_signal_connect(op, "finished", G_CALLBACK(on_pdf_finished), job);
    webkit_print_operation_print(op);
}

}  // namespace platform::gtk
