/*
 * Drives a window's menu as a user would, by activating an item by id or by feeding GTK a made-up
 * key press. Problems come back as error texts that name the window or item. These functions touch
 * GTK widgets directly and therefore belong on the main thread.
 */
#include "platform/gtk/test_hooks.h"

#include "platform/gtk/internal.h"
#include "platform/menu.h"

namespace platform::gtk {

std::expected<void, std::string> activate_menu_item(Window& window, const std::string& id) {
    auto* impl = dynamic_cast<GtkWindowImpl*>(&window);
    if (!impl) return std::unexpected(std::string("not a GTK window"));
    GtkWidget* item = impl->menu_item(id);
    if (!item) return std::unexpected("no menu item " + id + " in window " + window.label());
    gtk_menu_item_activate(GTK_MENU_ITEM(item));
    return {};
}

std::expected<void, std::string> press_accelerator(Window& window, const std::string& text) {
    auto acc = parse_accelerator(text);
    if (!acc) return std::unexpected(acc.error());
    auto* native = static_cast<GtkWindow*>(window.native_handle());
    if (!native) return std::unexpected("window " + window.label() + " is closed");
    GdkWindow* gdk_window = gtk_widget_get_window(GTK_WIDGET(native));
    // The GdkWindow exists once the widget is realized; without it the event would have no target.
    if (!gdk_window) return std::unexpected("window " + window.label() + " is not shown");
    guint keyval = accelerator_keyval(acc->key);
    guint state = (acc->ctrl ? GDK_CONTROL_MASK : 0) | (acc->shift ? GDK_SHIFT_MASK : 0) |
                  (acc->alt ? GDK_MOD1_MASK : 0);
    GdkEvent* event = gdk_event_new(GDK_KEY_PRESS);
    // gdk_event_free releases the event's window, so the event needs a reference of its own.
    event->key.window = GDK_WINDOW(g_object_ref(gdk_window));
    event->key.send_event = TRUE;
    event->key.time = GDK_CURRENT_TIME;
    event->key.state = state;
    event->key.keyval = keyval;
    GdkKeymapKey* keys = nullptr;
    gint count = 0;
    auto* display = gdk_window_get_display(gdk_window);
    // Takes the first physical key that produces the keyval. If the layout has none, the keycode
    // stays zero and the event still carries the keyval.
    if (gdk_keymap_get_entries_for_keyval(gdk_keymap_get_for_display(display), keyval, &keys,
                                          &count) &&
        count > 0)
        event->key.hardware_keycode = static_cast<guint16>(keys[0].keycode);
    g_free(keys);
    auto* seat = gdk_display_get_default_seat(display);
    if (seat) gdk_event_set_device(event, gdk_seat_get_keyboard(seat));
    // Sends the event through GTK's normal dispatch before returning, so the accelerator lookup
    // sees the same modifier masks that apply_menu registered.
    gtk_main_do_event(event);
    gdk_event_free(event);
    return {};
}

}  // namespace platform::gtk
