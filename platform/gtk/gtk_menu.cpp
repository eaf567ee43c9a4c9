/*
 * Builds a window's GTK menu bar from a MenuBar description and sends item activations to the
 * application by item id. Applying a menu replaces the earlier bar, its accelerator group and the
 * id lookup together, so the three stay in step. A click and an accelerator both end in the same
 * "activate" signal and hence in on_menu_activate.
 */
#include "platform/ascii.h"
#include "platform/gtk/internal.h"
#include "platform/menu.h"
#include "platform/thread.h"

namespace platform::gtk {

// Single characters are lowered first, so "S" and "s" give the same keyval and Shift is expressed
// by the modifier mask alone. Longer keys go through the named-key table, then are tried as X
// names; an unknown name gives GDK's void symbol.
guint accelerator_keyval(const std::string& key) {
    if (key.size() == 1)
        return gdk_unicode_to_keyval(static_cast<unsigned char>(ascii_lower(key[0])));
    for (const NamedKey& named : named_keys())
        if (named.name == key) return gdk_keyval_from_name(std::string(named.keysym).c_str());
    // F1..F24 carry their X names already.
    return gdk_keyval_from_name(key.c_str());
}

namespace {

// Holds the application weakly, so a menu item neither keeps it alive nor calls into it after it
// has gone.
struct MenuActivation {
    std::weak_ptr<GtkApp> app;
    std::string id;
};

void on_menu_activate(GtkMenuItem*, gpointer data) {
    auto* activation = static_cast<MenuActivation*>(data);
    if (auto app = activation->app.lock()) app->emit_menu_event(activation->id);
}

void free_activation(gpointer data, GClosure*) { delete static_cast<MenuActivation*>(data); }

}  // namespace

void GtkWindowImpl::apply_menu(const MenuBar& menu) {
    assert_main_thread("Window::apply_menu");
    auto* window = window_.load();
    if (!window) return;
    // Destroying the bar takes its submenus and items with it, which leaves the pointers in
    // menu_items_ dangling until the clear() below.
    if (menubar_) gtk_widget_destroy(menubar_);
    if (accel_) {
        // The group leaves the window before our own reference is dropped; otherwise its old
        // shortcuts would stay active beside the new ones.
        gtk_window_remove_accel_group(window, accel_);
        g_object_unref(accel_);
    }
    accel_ = gtk_accel_group_new();
    gtk_window_add_accel_group(window, accel_);
    menubar_ = gtk_menu_bar_new();
    menu_items_.clear();
    for (const auto& sub : menu.submenus) {
        auto* top = gtk_menu_item_new_with_label(sub.caption.c_str());
        gtk_widget_set_sensitive(top, sub.enabled);
        auto* items = gtk_menu_new();
        gtk_menu_set_accel_group(GTK_MENU(items), accel_);
        for (const auto& entry : sub.entries) {
            if (std::holds_alternative<MenuSeparator>(entry)) {
                gtk_menu_shell_append(GTK_MENU_SHELL(items), gtk_separator_menu_item_new());
                continue;
            }
            const auto& item = std::get<MenuItem>(entry);
            auto* widget = gtk_menu_item_new_with_label(item.caption.c_str());
            gtk_widget_set_sensitive(widget, item.enabled);
            if (item.accelerator) {
                guint mods = (item.accelerator->ctrl ? GDK_CONTROL_MASK : 0) |
                             (item.accelerator->shift ? GDK_SHIFT_MASK : 0) |
                             (item.accelerator->alt ? GDK_MOD1_MASK : 0);
                gtk_widget_add_accelerator(widget, "activate", accel_,
                                           accelerator_keyval(item.accelerator->key),
                                           GdkModifierType(mods), GTK_ACCEL_VISIBLE);
            }
            // GTK calls free_activation when the handler's closure is finalized, so the activation
            // lives as long as the connection.
            g_signal_connect_data(widget, "activate", G_CALLBACK(on_menu_activate),
                                  new MenuActivation{app_, item.id}, free_activation,
                                  GConnectFlags(0));
            gtk_menu_shell_append(GTK_MENU_SHELL(items), widget);
            // With a repeated id the later item wins the lookup, though both remain in the menu.
            menu_items_[item.id] = widget;
        }
        gtk_menu_item_set_submenu(GTK_MENU_ITEM(top), items);
        gtk_menu_shell_append(GTK_MENU_SHELL(menubar_), top);
    }
    // The bar is packed at the start and the web view at the end of the box, so the bar sits on
    // top even when it is added later.
    gtk_box_pack_start(GTK_BOX(box_), menubar_, FALSE, FALSE, 0);
    gtk_widget_show_all(menubar_);
}

GtkWidget* GtkWindowImpl::menu_item(const std::string& id) const {
    auto found = menu_items_.find(id);
    return found == menu_items_.end() ? nullptr : found->second;
}

}  // namespace platform::gtk
