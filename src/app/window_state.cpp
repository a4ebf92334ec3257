/*
 * Turns per-label window records into indented JSON text and back, and keeps that text in a file.
 * Parsing is lenient per record: read_record accepts a record only when read_int and read_flag
 * accept every field, and a rejected record drops only its own label. Writing fills a hidden
 * temporary file in the target folder, flushes it and renames it over the target. The File guard
 * closes descriptors on every early return.
 */
#include "app/window_state.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <system_error>

namespace tavelle {

namespace {

using Json = nlohmann::json;

// Far more than any real record; a bigger file is not ours.
inline constexpr std::uintmax_t max_file_size = 1 << 20;

// Accepts only an integer within [low, high]. Unsigned JSON numbers are checked against high
// before the cast, so a value such as 18446744073709551615 is rejected instead of wrapping to -1
// as a signed 64-bit number.
bool read_int(const Json& record, const char* key, int low, int high, int& out) {
  const auto it = record.find(key);
  if (it == record.end() || !it->is_number_integer()) return false;
  std::int64_t value = 0;
  if (it->is_number_unsigned()) {
    const auto positive = it->get<std::uint64_t>();
    if (positive > static_cast<std::uint64_t>(high)) return false;
    value = static_cast<std::int64_t>(positive);
  } else {
    value = it->get<std::int64_t>();
  }
  if (value < low || value > high) return false;
  out = static_cast<int>(value);
  return true;
}

// A flag that is present must be a boolean; a missing one keeps its default.
bool read_flag(const Json& record, const char* key, bool& out) {
  const auto it = record.find(key);
  if (it == record.end()) return true;
  if (!it->is_boolean()) return false;
  out = it->get<bool>();
  return true;
}

// All or nothing: one bad field rejects the whole record. Positions may go one below the negative
// extent, so x ranges from -32768 to 32767, while sizes must be 1 to 32767.
std::optional<WindowState> read_record(const Json& record) {
  if (!record.is_object()) return std::nullopt;
  constexpr int max = window_state_max_extent;
  WindowState state;
  if (!read_int(record, "width", 1, max, state.width) ||
      !read_int(record, "height", 1, max, state.height) ||
      !read_int(record, "x", -max - 1, max, state.x) ||
      !read_int(record, "y", -max - 1, max, state.y) ||
      !read_flag(record, "maximized", state.maximized) ||
      !read_flag(record, "fullscreen", state.fullscreen) ||
      !read_flag(record, "decorated", state.decorated) ||
      !read_flag(record, "visible", state.visible))
    return std::nullopt;
  return state;
}

// Owns one descriptor, and a negative one means none. close can run more than once; only the first
// call reaches the system, and its result tells whether that close succeeded.
class File {
 public:
  explicit File(int fd) noexcept : fd_(fd) {}
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  ~File() { close(); }
  int get() const noexcept { return fd_; }
  bool close() noexcept {
    if (fd_ < 0) return true;
    const bool ok = ::close(fd_) == 0;
    fd_ = -1;
    return ok;
  }

 private:
  int fd_;
};

// write may take fewer bytes than asked. The loop drops what was written and tries again, also
// after EINTR, until everything is out or a real error stops it.
bool write_all(int fd, std::string_view data) {
  while (!data.empty()) {
    const auto written = ::write(fd, data.data(), data.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

Error system_error(std::string_view what, const std::filesystem::path& path, int code) {
  return Error{std::string(what) + " " + path.string() + ": " + std::strerror(code)};
}

}  // namespace

std::string serialize_window_states(const WindowStates& states) {
  Json root = Json::object();
  for (const auto& [label, state] : states) {
    root[label] = {
        {"width", state.width},
        {"height", state.height},
        {"x", state.x},
        {"y", state.y},
        {"maximized", state.maximized},
        {"fullscreen", state.fullscreen},
        {"decorated", state.decorated},
        {"visible", state.visible},
    };
  }
  // A label that is not valid UTF-8 is written with replacement characters rather than
  // losing the whole file.
  return root.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

WindowStates parse_window_states(std::string_view text) {
  // With exceptions off, bad JSON yields a discarded value, which is not an object, so it gives
  // empty states.
  const Json root = Json::parse(text, nullptr, /*allow_exceptions=*/false);
  WindowStates states;
  if (!root.is_object()) return states;
  for (const auto& [label, record] : root.items()) {
    if (auto state = read_record(record)) states.insert_or_assign(label, *state);
  }
  return states;
}

WindowStates read_window_states(const std::filesystem::path& file) {
  std::error_code error;
  const auto size = std::filesystem::file_size(file, error);
  // A missing file sets the error code instead of throwing, and the size is checked before
  // anything is read.
  if (error || size > max_file_size) return {};
  std::ifstream in(file, std::ios::binary);
  if (!in) return {};
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) return {};
  return parse_window_states(text);
}

Status write_window_states(const std::filesystem::path& file, const WindowStates& states) {
  const std::string text = serialize_window_states(states);
  const auto folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) return Error{"cannot create " + folder.string() + ": " + error.message()};

  // The new record goes to a fresh file beside the old one and replaces it in one rename, so
  // a crash or a full disk leaves the previous record whole.
  std::string temp = (folder / ("." + file.filename().string() + ".XXXXXX")).string();
  // mkstemp replaces the XXXXXX in place, which is why the buffer must be a mutable string. It
  // creates the file with mode 0600, hence the fchmod below.
  File out(::mkstemp(temp.data()));
  if (out.get() < 0) return system_error("cannot create a file in", folder, errno);
  const auto fail = [&](std::string_view what) {
    // errno is saved first because close and unlink can overwrite it before the message is built.
    const int code = errno;
    out.close();
    ::unlink(temp.c_str());
    return Status(system_error(what, file, code));
  };
  if (::fchmod(out.get(), 0644) != 0) return fail("cannot set the mode of");
  if (!write_all(out.get(), text)) return fail("cannot write");
  // Flushing before the rename means the target name never points at a file whose bytes are not
  // yet on disk.
  if (::fsync(out.get()) != 0) return fail("cannot flush");
  if (!out.close()) return fail("cannot close");
  if (::rename(temp.c_str(), file.c_str()) != 0) return fail("cannot replace");

  // Make the rename itself durable; failing that the record is still in place.
  File dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() >= 0) ::fsync(dir.get());
  return Ok{};
}

}  // namespace tavelle
