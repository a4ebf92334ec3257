/* Stands in for the desktop's file manager on the test session bus: owns
 * org.freedesktop.FileManager1 and appends each call, with its URI list, to a JSON-lines log.
 * Usage: tavelle_e2e_file_manager LOG
 * Prints "ready" once the name is owned, so the harness knows calls will reach it. */
#include <gio/gio.h>
#include <stdio.h>

static const char interface_xml[] =
    "<node>"
    "  <interface name='org.freedesktop.FileManager1'>"
    "    <method name='ShowFolders'><arg type='as' direction='in'/><arg type='s' direction='in'/></method>"
    "    <method name='ShowItems'><arg type='as' direction='in'/><arg type='s' direction='in'/></method>"
    "    <method name='ShowItemProperties'><arg type='as' direction='in'/><arg type='s' direction='in'/></method>"
    "  </interface>"
    "</node>";

static const char *log_path;
static GMainLoop *loop;

static void append_call(const char *method, GVariant *uris, const char *startup_id) {
  g_autoptr(GString) line = g_string_new("{\"method\": ");
  g_autofree char *quoted_method = g_strescape(method, NULL);
  g_string_append_printf(line, "\"%s\", \"uris\": [", quoted_method);
  GVariantIter iter;
  const char *uri;
  gboolean first = TRUE;
  g_variant_iter_init(&iter, uris);
  while (g_variant_iter_next(&iter, "&s", &uri)) {
    /* g_strescape keeps bytes >= 0x80 as octal escapes; URIs are ASCII anyway. */
    g_autofree char *quoted = g_strescape(uri, NULL);
    g_string_append_printf(line, "%s\"%s\"", first ? "" : ", ", quoted);
    first = FALSE;
  }
  g_autofree char *quoted_id = g_strescape(startup_id, NULL);
  /* GLib's monotonic clock is the system's, the one the harness stamps its own events with. */
  g_string_append_printf(line, "], \"startup_id\": \"%s\", \"mono\": %.6f}\n", quoted_id,
                         g_get_monotonic_time() / 1e6);
  FILE *f = fopen(log_path, "a");
  if (f) {
    fputs(line->str, f);
    fclose(f);
  }
}

static void on_call(GDBusConnection *connection, const char *sender, const char *object_path,
                    const char *interface_name, const char *method_name, GVariant *parameters,
                    GDBusMethodInvocation *invocation, gpointer user_data) {
  (void)connection, (void)sender, (void)object_path, (void)interface_name, (void)user_data;
  g_autoptr(GVariant) uris = NULL;
  const char *startup_id = NULL;
  g_variant_get(parameters, "(@as&s)", &uris, &startup_id);
  append_call(method_name, uris, startup_id);
  g_dbus_method_invocation_return_value(invocation, NULL);
}

static const GDBusInterfaceVTable vtable = {on_call, NULL, NULL, {0}};

static void on_bus(GDBusConnection *connection, const char *name, gpointer user_data) {
  (void)name;
  GDBusNodeInfo *info = user_data;
  g_dbus_connection_register_object(connection, "/org/freedesktop/FileManager1",
                                    info->interfaces[0], &vtable, NULL, NULL, NULL);
}

static void on_name(GDBusConnection *connection, const char *name, gpointer user_data) {
  (void)connection, (void)name, (void)user_data;
  printf("ready\n");
  fflush(stdout);
}

static void on_lost(GDBusConnection *connection, const char *name, gpointer user_data) {
  (void)connection, (void)name, (void)user_data;
  g_main_loop_quit(loop);
}

int main(int argc, char **argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: %s LOG\n", argv[0]);
    return 2;
  }
  log_path = argv[1];
  GDBusNodeInfo *info = g_dbus_node_info_new_for_xml(interface_xml, NULL);
  loop = g_main_loop_new(NULL, FALSE);
  /* The object must exist before the name is owned, so register it in bus-acquired. */
  guint owner = g_bus_own_name(G_BUS_TYPE_SESSION, "org.freedesktop.FileManager1",
                               G_BUS_NAME_OWNER_FLAGS_NONE, on_bus, on_name, on_lost, info, NULL);
  (void)owner;
  g_main_loop_run(loop);
  return 1;
}
