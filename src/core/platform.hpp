// What the application needs from a desktop web-view shell. A shell implements these two
// interfaces and turns native events into calls of the application's handlers; it holds no
// rule of the product itself. Every call happens on the main thread.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "core/expected.hpp"

namespace tavelle {

struct LogicalSize {
  int width = 0;
  int height = 0;
  friend bool operator==(const LogicalSize&, const LogicalSize&) = default;
};

// A page among the embedded assets, by its path in the front-end folder ("index.html").
// The shell serves it under its asset scheme.
struct AssetPage {
  std::string path;
  friend bool operator==(const AssetPage&, const AssetPage&) = default;
};
// The first page of a window: an absolute remote URL (text) or an embedded asset.
using FirstPage = std::variant<std::string, AssetPage>;

enum class LoadPhase : std::uint8_t { started, finished };

struct PageLoad {
  std::string_view url;  // the web view's URL at that moment
  LoadPhase phase;
};

// Identifies one download across its two events; the shell picks it (a native pointer, say).
using DownloadId = std::uintptr_t;

// A download, as the shell reports it: once when it is requested (the handler sets
// `destination`) and once when it has ended.
struct DownloadEvent {
  enum class Kind : std::uint8_t { requested, finished };
  Kind kind = Kind::requested;
  DownloadId id = 0;
  std::string url;
  // requested: in, the shell's suggestion (only its file name counts); out, the path to save to.
  // finished: the saved file's path, empty when the shell has none.
  std::filesystem::path destination;
  bool success = false;  // finished only
};

// What a page asked of a new window; reported, never used.
struct WindowFeatures {
  std::optional<int> x, y, width, height;
};

class WebWindow;

// The options of a window and the callbacks through which the application governs its web
// view. The shell calls the callbacks synchronously on the main thread.
struct WindowOptions {
  std::string label;
  FirstPage first_page;
  std::string title;
  LogicalSize inner_size;
  LogicalSize min_inner_size;
  std::string user_agent;
  // true: load it here; false: refuse it (the handler has done whatever else is needed).
  std::function<bool(std::string_view url)> on_navigation;
  // A request for a new window. The shell refuses it always and creates no window.
  std::function<void(std::string_view url, const WindowFeatures& features)> on_new_window;
  // Answers true to go ahead (to `event.destination` when requested).
  std::function<bool(DownloadEvent& event)> on_download;
  std::function<void(WebWindow& window, const PageLoad& load)> on_page_load;
};

class WebWindow {
 public:
  virtual ~WebWindow() = default;
  virtual const std::string& label() const = 0;
  // Failures of these are the shell's and are ignored by the application.
  virtual void show() = 0;
  virtual void hide() = 0;
  virtual void focus() = 0;
  // The web view's current URL; nothing when the shell cannot tell.
  virtual std::optional<std::string> current_url() const = 0;
  virtual void navigate(std::string_view url) = 0;
  // Runs the script in the page without waiting for a result.
  virtual void evaluate_script(std::string script) = 0;
};

class Platform {
 public:
  virtual ~Platform() = default;
  // The window with this label, or null.
  virtual WebWindow* window(std::string_view label) = 0;
  // Creates and shows a window with its web view, which starts loading the first page.
  virtual Expected<WebWindow*> create_window(WindowOptions options) = 0;
  // Opens the URL with the system's default handler for its scheme. Errors are dropped.
  virtual void open_external(std::string_view url) = 0;
  // Shows the file selected in the file manager. Errors are dropped.
  virtual void reveal_file(const std::filesystem::path& path) = 0;
};

}  // namespace tavelle
