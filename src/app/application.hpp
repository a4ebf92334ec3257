// Start-up, the main window and the lifecycle rules of a one-window application.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/app.hpp"
#include "core/expected.hpp"
#include "core/platform.hpp"

namespace tavelle {

// Ends the process: "Tavelle failed to start: <description>" on standard error, status 1.
[[noreturn]] void fail_start(std::string_view description);

enum class Reachability : std::uint8_t { reachable, unreachable };

// The options and callbacks of the main window for a probe outcome.
WindowOptions main_window_spec(App& app, Reachability reachability);

// How the service is probed; probe_service (probe.hpp) in the product.
using ProbeFunction = Reachability (*)();

// Probes the service, then has the shell create the main window.
Expected<WebWindow*> create_main_window(App& app);
Expected<WebWindow*> create_main_window(App& app, ProbeFunction probe);

// The setup hook, called once when the shell's event loop is ready. The shell has already
// routed deep links to handle_sign_in_callback; this creates the main window.
Status setup_application(App& app);
Status setup_application(App& app, ProbeFunction probe);

enum class WindowEvent : std::uint8_t { close_requested, other };
enum class CloseAnswer : std::uint8_t { proceed, cancel };

// Close requests are cancelled and the window hidden.
CloseAnswer handle_window_event(WebWindow& window, WindowEvent event);

enum class RunEvent : std::uint8_t { ready, reopen, exit_requested, exit };

// Reopen shows and focuses the main window; everything else is ignored.
void handle_run_event(App& app, RunEvent event);

}  // namespace tavelle
