// The process entry of the Linux application: one GtkApplication per user session, which
// forwards later launches (and the URLs they carry) to the running instance.
#include <glib-unix.h>
#include <gtk/gtk.h>

#include <csignal>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "app/application.hpp"
#include "app/menu.hpp"
#include "config/identity.hpp"
#include "core/app.hpp"
#include "shells/gtk/gtk_platform.hpp"
#include "shells/gtk/launch_arguments.hpp"
#include "shells/gtk/menu_bar.hpp"
#include "shells/gtk/window_icon.hpp"
#include "sign_in/sign_in.hpp"

namespace {

using tavelle::gtk_shell::GtkPlatform;

struct Shell {
  tavelle::App& app;
  GtkPlatform& platform;
  bool launched = false;  // the first command line has been seen
};

Shell& shell_of(gpointer data) {
  return *static_cast<Shell*>(data);
}

// Runs once, in the primary instance, before its first command line.
void on_startup(GApplication* application, gpointer data) {
  Shell& shell = shell_of(data);
  auto* gtk_application = GTK_APPLICATION(application);
  tavelle::gtk_shell::set_default_window_icon();
  shell.platform.attach(gtk_application);
  tavelle::gtk_shell::install_menu_bar(gtk_application, shell.app, tavelle::build_menu(shell.app));
  // Creates the main window, which the window-state store restores as it is created.
  const tavelle::Status setup = tavelle::setup_application(shell.app);
  if (!setup) tavelle::fail_start(setup.error().description);
  tavelle::handle_run_event(shell.app, tavelle::RunEvent::ready);
}

// Every launch of the application: the first one here, later ones forwarded by GApplication.
int on_command_line(GApplication*, GApplicationCommandLine* command_line, gpointer data) {
  Shell& shell = shell_of(data);
  int count = 0;
  gchar** argv = g_application_command_line_get_arguments(command_line, &count);
  std::vector<std::string_view> arguments;
  for (int i = 1; i < count; ++i) arguments.emplace_back(argv[i]);
  const auto payload = tavelle::gtk_shell::deep_link_payload(arguments);
  g_strfreev(argv);

  const bool again = shell.launched;
  shell.launched = true;
  if (payload) {
    tavelle::App& app = shell.app;
    shell.platform.when_first_pages_done(
        [&app, payload = *payload] { tavelle::handle_sign_in_callback(app, payload); });
  } else if (again) {
    // Opening the application while it runs brings its window back.
    tavelle::handle_run_event(shell.app, tavelle::RunEvent::reopen);
  }
  return EXIT_SUCCESS;
}

// The desktop's own request to bring the application forward (D-Bus Activate).
void on_activate(GApplication*, gpointer data) {
  tavelle::handle_run_event(shell_of(data).app, tavelle::RunEvent::reopen);
}

void on_shutdown(GApplication*, gpointer data) {
  Shell& shell = shell_of(data);
  shell.platform.save_window_states();
  tavelle::handle_run_event(shell.app, tavelle::RunEvent::exit);
}

// A request to end the process from outside (logging out, kill) quits like the menu does, so
// the window state is written.
gboolean on_terminate(gpointer data) {
  tavelle::handle_run_event(shell_of(data).app, tavelle::RunEvent::exit_requested);
  g_application_quit(g_application_get_default());
  return G_SOURCE_CONTINUE;
}

}  // namespace

int main(int argc, char** argv) {
  GtkPlatform platform{tavelle::gtk_shell::WindowStateStore()};
  tavelle::App app(platform);
  Shell shell{app, platform};

  const std::string identifier(tavelle::config::identifier);
  if (!g_application_id_is_valid(identifier.c_str())) {
    tavelle::fail_start("\"" + identifier + "\" is not a valid application identifier");
  }
  tavelle::gtk_shell::GObjectPtr<GtkApplication> application(
      gtk_application_new(identifier.c_str(), G_APPLICATION_HANDLES_COMMAND_LINE));
  g_signal_connect(application.get(), "startup", G_CALLBACK(on_startup), &shell);
  g_signal_connect(application.get(), "command-line", G_CALLBACK(on_command_line), &shell);
  g_signal_connect(application.get(), "activate", G_CALLBACK(on_activate), &shell);
  g_signal_connect(application.get(), "shutdown", G_CALLBACK(on_shutdown), &shell);
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    g_unix_signal_add(signal, on_terminate, &shell);
  }

  return g_application_run(G_APPLICATION(application.get()), argc, argv);
}
