// Any suggested name and URL: the chosen file lies directly in the download folder and is
// never an entry that already exists or another download's.
#include <stdlib.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "fake_platform.hpp"
#include "navigation/navigation.hpp"

namespace {

namespace fs = std::filesystem;

fs::path folder;

void remove_home() {
  std::error_code ignored;
  fs::remove_all(folder.parent_path(), ignored);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::string home = (fs::temp_directory_path() / "tavelle-fuzz-XXXXXX").string();
  if (mkdtemp(home.data()) == nullptr) std::abort();
  setenv("HOME", home.c_str(), 1);
  folder = fs::path(home) / "Downloads";
  fs::create_directory(folder);
  std::atexit(remove_home);
  for (const char* name : {"Download", "Download 2", "a", "a.b", "report.pdf", ".x", "x."})
    std::ofstream(folder / name) << "x";
  fs::create_directory(folder / "dir");
  fs::create_symlink("report.pdf", folder / "link");
  fs::create_symlink("nowhere", folder / "dangling");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte splits the rest into the suggestion and the URL.
  const std::size_t split = std::min<std::size_t>(data[0], size - 1);
  const std::string suggestion(reinterpret_cast<const char*>(data + 1), split);
  const std::string url(reinterpret_cast<const char*>(data + 1 + split), size - 1 - split);

  tavelle::testing::FakePlatform platform;
  tavelle::App app(platform);
  fs::path chosen[2];
  for (tavelle::DownloadId id : {1, 2}) {
    tavelle::DownloadEvent event;
    event.kind = tavelle::DownloadEvent::Kind::requested;
    event.id = id;
    event.url = url;
    event.destination = suggestion;
    if (!tavelle::handle_download(app, event)) std::abort();
    chosen[id - 1] = event.destination;
    std::error_code error;
    const auto type = fs::symlink_status(event.destination, error).type();
    if (event.destination.parent_path() != folder) std::abort();
    // A name too long for the file system cannot be tested; the shell then fails to save.
    if (type != fs::file_type::not_found && error != std::errc::filename_too_long) std::abort();
    const auto name = event.destination.filename();
    if (name.empty() || name == "." || name == "..") std::abort();
  }
  if (chosen[0] == chosen[1]) std::abort();
  for (tavelle::DownloadId id : {1, 2}) {
    tavelle::DownloadEvent done;
    done.kind = tavelle::DownloadEvent::Kind::finished;
    done.id = id;
    tavelle::handle_download(app, done);
  }
  return 0;
}
