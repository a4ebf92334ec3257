// Any text read as a window-state file: no crash, and what survives parsing is written and
// read back unchanged.
#include "app/window_state.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const tavelle::WindowStates first = tavelle::parse_window_states(text);
  const std::string written = tavelle::serialize_window_states(first);
  const tavelle::WindowStates second = tavelle::parse_window_states(written);
  if (second != first) std::abort();
  if (tavelle::serialize_window_states(second) != written) std::abort();
  for (const auto& [label, state] : second) {
    if (state.width < 1 || state.height < 1) std::abort();
  }
  return 0;
}
