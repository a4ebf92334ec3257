#include <gtest/gtest.h>
#include <pwd.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "fake_platform.hpp"
#include "navigation/navigation.hpp"

namespace tavelle {
namespace {

namespace fs = std::filesystem;
using testing::FakePlatform;

// A temporary home folder for each test, put back afterwards.
class Downloads : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const char* home = std::getenv("HOME")) saved_home_ = home;
    std::string pattern = (fs::temp_directory_path() / "tavelle-home-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    home_ = pattern;
    folder_ = home_ / "Downloads";
    fs::create_directory(folder_);
    setenv("HOME", home_.c_str(), 1);
  }
  void TearDown() override {
    if (saved_home_)
      setenv("HOME", saved_home_->c_str(), 1);
    else
      unsetenv("HOME");
    std::error_code ignored;
    fs::remove_all(home_, ignored);
  }

  void touch(const std::string& name) { std::ofstream(folder_ / name) << "x"; }

  fs::path request(DownloadId id, fs::path suggestion, std::string url = "https://tavelle.ai/f") {
    DownloadEvent event;
    event.kind = DownloadEvent::Kind::requested;
    event.id = id;
    event.url = std::move(url);
    event.destination = std::move(suggestion);
    EXPECT_TRUE(handle_download(app, event));
    return event.destination;
  }
  void finish(DownloadId id, fs::path saved, bool success) {
    DownloadEvent event;
    event.kind = DownloadEvent::Kind::finished;
    event.id = id;
    event.url = "https://tavelle.ai/f";
    event.destination = std::move(saved);
    event.success = success;
    EXPECT_TRUE(handle_download(app, event));
  }

  std::optional<std::string> saved_home_;
  fs::path home_;
  fs::path folder_;
  FakePlatform platform;
  App app{platform};
};

TEST_F(Downloads, FolderIsHomeDownloadsAndIsNotCreated) {
  fs::remove(folder_);
  EXPECT_EQ(download_folder(), folder_);
  EXPECT_EQ(request(1, "report.pdf"), folder_ / "report.pdf");
  EXPECT_FALSE(fs::exists(folder_));

  // Without HOME, the account's home folder.
  const passwd* account = getpwuid(getuid());
  const fs::path expected = account != nullptr && account->pw_dir != nullptr && *account->pw_dir
                                ? fs::path(account->pw_dir) / "Downloads"
                                : fs::path("Downloads");
  setenv("HOME", "", 1);
  EXPECT_EQ(download_folder(), expected);
  unsetenv("HOME");
  EXPECT_EQ(download_folder(), expected);
}

TEST_F(Downloads, NamesNeverClash) {
  struct Entry {
    enum Kind { file, folder, link } kind;
    std::string name;
    std::string target = {};  // link only
  };
  struct Case {
    std::vector<Entry> present;
    std::string suggestion;
    std::string url;
    std::string expected;
  };
  const Case cases[] = {
      {{}, "report.pdf", "https://tavelle.ai/f", "report.pdf"},
      {{{Entry::file, "report.pdf"}, {Entry::file, "report 2.pdf"}},
       "report.pdf",
       "",
       "report 3.pdf"},
      {{{Entry::file, "report.pdf"}, {Entry::file, "report 3.pdf"}},
       "report.pdf",
       "",
       "report 2.pdf"},
      {{{Entry::file, ".bashrc"}}, ".bashrc", "", ".bashrc 2"},
      {{{Entry::file, "name."}}, "name.", "", "name 2."},
      {{{Entry::file, "archive.tar.gz"}}, "archive.tar.gz", "", "archive.tar 2.gz"},
      {{{Entry::file, "..gz"}}, "..gz", "", ". 2.gz"},
      {{{Entry::folder, "photos.zip"}}, "photos.zip", "", "photos 2.zip"},
      // Only the suggestion's final component counts, and never one that leaves the folder.
      {{}, "/somewhere/else/report.pdf", "", "report.pdf"},
      {{}, "../../etc/passwd", "", "passwd"},
      {{}, "..", "https://tavelle.ai/files/a.txt", "a.txt"},
      {{}, ".", "https://tavelle.ai/files/a.txt", "a.txt"},
      {{}, "dir/", "https://tavelle.ai/files/a.txt", "a.txt"},
      {{}, "bad\xFF\xFEname.txt", "", "bad\xEF\xBF\xBD\xEF\xBF\xBDname.txt"},
      {{}, std::string("cut\0here.txt", 12), "", "cut\xEF\xBF\xBDhere.txt"},
      // Without a suggestion: the URL's last segment as written, else "Download".
      {{}, "", "https://tavelle.ai/files/my%20report.pdf?x=1#y", "my%20report.pdf"},
      {{}, "", "https://tavelle.ai/files/caf%C3%A9.txt", "caf%C3%A9.txt"},
      {{}, "", "https://tavelle.ai/files/", "Download"},
      {{{Entry::file, "Download"}}, "", "https://tavelle.ai/", "Download 2"},
      {{}, "", "https://tavelle.ai/files/..", "Download"},
      {{}, "", "data:text/plain,hello", "Download"},
      {{}, "", "blob:https://tavelle.ai/0b6c0d0e", "Download"},
      {{}, "", "not a url", "Download"},
      // Links count as taken, whether they lead anywhere or not.
      {{{Entry::file, "target.bin"}, {Entry::link, "linked.pdf", "target.bin"}},
       "linked.pdf",
       "",
       "linked 2.pdf"},
      {{{Entry::link, "gone.pdf", "nowhere.pdf"}}, "gone.pdf", "", "gone 2.pdf"},
      {{{Entry::link, "loop.pdf", "loop.pdf"}}, "loop.pdf", "", "loop 2.pdf"},
  };
  DownloadId id = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.suggestion + " " + c.url);
    fs::remove_all(folder_);
    fs::create_directory(folder_);
    for (const Entry& e : c.present) {
      if (e.kind == Entry::file) touch(e.name);
      if (e.kind == Entry::folder) fs::create_directory(folder_ / e.name);
      if (e.kind == Entry::link) fs::create_symlink(e.target, folder_ / e.name);
    }
    const fs::path chosen = request(id, c.suggestion, c.url);
    EXPECT_EQ(chosen, folder_ / c.expected);
    EXPECT_EQ(chosen.parent_path(), folder_);
    finish(id++, {}, false);
  }
}

TEST_F(Downloads, NamesInFlightAreReservedUntilFinished) {
  touch("a.txt");
  const fs::path first = request(1, "a.txt");
  const fs::path second = request(2, "a.txt");
  EXPECT_EQ(first, folder_ / "a 2.txt");
  EXPECT_EQ(second, folder_ / "a 3.txt");

  // A failed download gives its name back; the other one keeps its own.
  finish(1, {}, false);
  EXPECT_EQ(request(3, "a.txt"), folder_ / "a 2.txt");
  EXPECT_EQ(request(4, "a.txt"), folder_ / "a 4.txt");

  // Once saved, the file itself holds the name.
  touch("a 3.txt");
  finish(2, folder_ / "a 3.txt", true);
  EXPECT_EQ(request(5, "a.txt"), folder_ / "a 5.txt");

  // Asking again for the same download does not collide with itself.
  EXPECT_EQ(request(5, "b.txt"), folder_ / "b.txt");
  EXPECT_EQ(request(6, "a.txt"), folder_ / "a 5.txt");
  EXPECT_EQ(platform.revealed, std::vector<fs::path>{folder_ / "a 3.txt"});
}

TEST_F(Downloads, OnlyASavedFileIsRevealed) {
  const fs::path saved = folder_ / "report.pdf";
  finish(1, {}, true);
  finish(2, saved, false);
  finish(3, {}, false);
  EXPECT_TRUE(platform.revealed.empty());
  finish(4, saved, true);
  EXPECT_EQ(platform.revealed, std::vector<fs::path>{saved});
}

}  // namespace
}  // namespace tavelle
