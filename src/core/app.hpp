// The application handle: the platform it runs on and its managed state. One instance for
// the life of the process, owned by the shell; every handler takes it.
#pragma once

#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "core/platform.hpp"

namespace tavelle {

// A desktop sign-in in progress.
struct PendingSignIn {
  std::string verifier;   // 43 characters of unpadded base64url
  std::string next_path;  // "/app" or "/app" + an accepted next
  std::string provider;   // "apple" or "google"
  friend bool operator==(const PendingSignIn&, const PendingSignIn&) = default;
};

// One value behind its own lock, held only while a value moves in or out.
template <class T>
class Slot {
 public:
  std::optional<T> take() {
    std::lock_guard lock(mutex_);
    return std::exchange(value_, std::nullopt);
  }
  void put(T value) {
    std::lock_guard lock(mutex_);
    value_ = std::move(value);
  }
  // A copy of the content, for tests and checks; does not change it.
  std::optional<T> peek() const {
    std::lock_guard lock(mutex_);
    return value_;
  }

 private:
  mutable std::mutex mutex_;
  std::optional<T> value_;
};

struct State {
  Slot<PendingSignIn> pending_sign_in;
  Slot<std::string> pending_script;
  // Names chosen for downloads still in flight, so two of them never get the same file.
  std::mutex downloads_mutex;
  std::map<DownloadId, std::filesystem::path> downloads_in_flight;
};

struct App {
  explicit App(Platform& p) : platform(p) {}
  Platform& platform;
  State state;
};

}  // namespace tavelle
