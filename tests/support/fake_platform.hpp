// A platform for tests: records every request and lets a test set the current URL and
// deliver events.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/app.hpp"
#include "core/platform.hpp"

namespace tavelle::testing {

class FakeWindow final : public WebWindow {
 public:
  explicit FakeWindow(WindowOptions options) : options_(std::move(options)) {}

  const std::string& label() const override { return options_.label; }
  void show() override {
    calls.push_back("show");
    visible = true;
  }
  void hide() override {
    calls.push_back("hide");
    visible = false;
  }
  void focus() override { calls.push_back("focus"); }
  std::optional<std::string> current_url() const override { return url; }
  void navigate(std::string_view target) override {
    calls.push_back("navigate " + std::string(target));
    navigations.emplace_back(target);
  }
  void evaluate_script(std::string script) override {
    calls.push_back("evaluate");
    scripts.push_back(std::move(script));
  }

  const WindowOptions& options() const { return options_; }
  // Delivers a page-load event through the window's callback.
  void load(std::string_view page, LoadPhase phase) {
    url = std::string(page);
    options_.on_page_load(*this, PageLoad{page, phase});
  }

  // Everything asked of the window, in order ("show", "navigate <url>", "evaluate", ...).
  std::vector<std::string> calls;
  std::vector<std::string> navigations;
  std::vector<std::string> scripts;
  std::optional<std::string> url;  // what current_url() answers
  bool visible = true;

 private:
  WindowOptions options_;
};

class FakePlatform final : public Platform {
 public:
  WebWindow* window(std::string_view label) override {
    for (auto& w : windows)
      if (w->label() == label) return w.get();
    return nullptr;
  }
  Expected<WebWindow*> create_window(WindowOptions options) override {
    if (fail_create) return Error{"no display"};
    windows.push_back(std::make_unique<FakeWindow>(std::move(options)));
    return windows.back().get();
  }
  void open_external(std::string_view url) override { opened.emplace_back(url); }
  void reveal_file(const std::filesystem::path& path) override { revealed.push_back(path); }

  FakeWindow* main() { return static_cast<FakeWindow*>(window("main")); }
  // Adds a main window directly, for handlers that only need one to exist.
  FakeWindow& add_main_window(std::optional<std::string> current = std::nullopt) {
    WindowOptions options;
    options.label = "main";
    options.on_page_load = [](WebWindow&, const PageLoad&) {};
    windows.push_back(std::make_unique<FakeWindow>(std::move(options)));
    auto& w = static_cast<FakeWindow&>(*windows.back());
    w.url = std::move(current);
    return w;
  }

  std::vector<std::unique_ptr<FakeWindow>> windows;
  std::vector<std::string> opened;
  std::vector<std::filesystem::path> revealed;
  bool fail_create = false;
};

}  // namespace tavelle::testing
