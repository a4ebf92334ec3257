/*
 * Tests the window state record format and the file that stores it. parse_window_states and
 * serialize_window_states round-trip a map from window label to size, position and four flags.
 * Parsing drops any record that is malformed or out of range, and gives nothing for text that is
 * not a JSON object. The fixture makes a fresh temporary folder per test to check that writes
 * create missing folders and replace the file through a temporary without leaving it behind, and
 * that unusable files read as empty.
 */
#include "app/window_state.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace tavelle {
namespace {

namespace fs = std::filesystem;

// Covers edges the parser accepts: positions -32768 and 32767, sizes down to 1, each flag in both
// states, and a label with a quote that must be escaped plus non-ASCII bytes.
const WindowStates sample = {
    {"main", {1320, 860, 120, -40, false, true, true, false}},
    {"other", {960, 640, -32768, 32767, true, false, false, true}},
    {"quote \" and \xc3\xa9", {1, 1, 0, 0, false, false, true, true}},
};

TEST(WindowState, SerialisedRecordsParseBack) {
  // An empty map also round-trips.
  EXPECT_EQ(parse_window_states(serialize_window_states(sample)), sample);
  EXPECT_EQ(parse_window_states(serialize_window_states({})), WindowStates{});
}

TEST(WindowState, ReadsTheFileFormatByLabel) {
  // Unknown keys such as "later" are ignored. Values map to the fields in order: width, height, x,
  // y, maximized, fullscreen, decorated, visible.
  const auto states = parse_window_states(
      R"({"main": {"width": 800, "height": 600, "x": 10, "y": -20, "maximized": true,
                   "fullscreen": false, "decorated": false, "visible": false, "later": [1]}})");
  EXPECT_EQ(states, (WindowStates{{"main", {800, 600, 10, -20, true, false, false, false}}}));
}

// The text of a file with one record, "main", whose fields are the good ones below with
// `field` set to `value` (or left out when `value` is empty).
std::string record_with(const std::string& field, const std::string& value) {
  // The eight fields of a valid record, in order; one value is swapped for the case's value, or
  // the field is omitted when that value is empty.
  const std::vector<std::pair<std::string, std::string>> good = {
      {"width", "800"},
      {"height", "600"},
      {"x", "0"},
      {"y", "0"},
      {"maximized", "false"},
      {"fullscreen", "false"},
      {"decorated", "true"},
      {"visible", "true"},
  };
  std::string text = R"({"main": {)";
  bool first = true;
  for (const auto& [name, good_value] : good) {
    // Example: record_with("x", "") gives {"main": {"width": 800, "height": 600, "y": 0, ...}},
    // with x left out.
    const std::string& v = name == field ? value : good_value;
    if (v.empty()) continue;
    if (!first) text += ", ";
    first = false;
    text += '"' + name + "\": " + v;
  }
  return text + "}}";
}

TEST(WindowState, RecordsThatMakeNoSenseAreLeftOut) {
  struct Case {
    std::string field;
    std::string value;
  };
  // Width 0, -1 and 32768 are rejected, as are height 0 and positions beyond -32768 and 32767.
  // Quoted, fractional, exponent, null and boolean numbers are refused, width, height, x and y are
  // required, and flags must be JSON booleans. The record is the only one, so its rejection leaves
  // the result empty.
  const Case cases[] = {
      {"width", "0"},
      {"width", "-1"},
      {"width", "32768"},
      {"width", "\"800\""},
      {"width", "800.5"},
      {"width", "8e2"},
      {"width", ""},
      {"height", "0"},
      {"height", "null"},
      {"height", ""},
      {"x", ""},
      {"y", ""},
      {"x", "32768"},
      {"y", "-32769"},
      {"x", "1.0"},
      {"x", "18446744073709551615"},
      {"y", "-9223372036854775808"},
      {"x", "true"},
      {"maximized", "1"},
      {"fullscreen", "\"yes\""},
      {"decorated", "null"},
      {"visible", "[]"},
  };
  for (const auto& c : cases) {
    const auto text = record_with(c.field, c.value);
    SCOPED_TRACE(text);
    EXPECT_TRUE(parse_window_states(text).empty());
  }
}

TEST(WindowState, MissingFlagsKeepTheirDefaults) {
  const auto states = parse_window_states(R"({"main": {"width": 5, "height": 6, "x": 7, "y": 8}})");
  // Absent flags take their defaults: maximized and fullscreen false, decorated and visible true.
  EXPECT_EQ(states, (WindowStates{{"main", {5, 6, 7, 8, false, false, true, true}}}));
}

TEST(WindowState, TextThatIsNotAnObjectOfRecordsGivesNothing) {
  // Includes 100000 nested brackets and a valid object followed by a stray byte; both must give an
  // empty result.
  const std::string texts[] = {
      "",
      "   ",
      "not json",
      "[]",
      "null",
      "42",
      "\"main\"",
      "{",
      R"({"main": 5} x)",
      std::string(100000, '[') + std::string(100000, ']'),
      "{\"main\": {\"width\": 800, \"height\": 600, \"x\": 0, \"y\": 0}}\xff",
  };
  for (const auto& text : texts) {
    SCOPED_TRACE(text.substr(0, 40));
    EXPECT_TRUE(parse_window_states(text).empty());
  }
  // One bad record costs only itself.
  const auto states = parse_window_states(
      R"({"bad": 5, "worse": {"width": 0}, "main": {"width": 1, "height": 2, "x": 3, "y": 4}})");
  // Each record is checked on its own, so "main" still parses, with default flags, beside the two
  // bad ones.
  EXPECT_EQ(states, (WindowStates{{"main", {1, 2, 3, 4}}}));
}

class WindowStateFile : public ::testing::Test {
 protected:
  // mkdtemp fills in the XXXXXX and creates the folder, giving each test its own; TearDown removes
  // it with everything inside.
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "tavelle-window-state-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
  }
  void TearDown() override { fs::remove_all(folder_); }

  static void write_text(const fs::path& file, std::string_view text) {
    std::ofstream(file, std::ios::binary) << text;
  }
  static std::vector<std::string> names_in(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path folder_;
};

TEST_F(WindowStateFile, WriteCreatesTheFolderAndReadsBack) {
  // Two missing folder levels under the temporary folder, which the write must create.
  const fs::path file = folder_ / "a" / "b" / window_state_file_name;
  ASSERT_TRUE(write_window_states(file, sample));
  EXPECT_EQ(read_window_states(file), sample);
  EXPECT_EQ(names_in(file.parent_path()), std::vector<std::string>{".window-state.json"})
      << "no temporary file is left behind";
}

TEST_F(WindowStateFile, WriteReplacesThePreviousRecord) {
  const fs::path file = folder_ / window_state_file_name;
  ASSERT_TRUE(write_window_states(file, sample));
  const WindowStates later = {{"main", {1000, 700, 5, 5}}};
  ASSERT_TRUE(write_window_states(file, later));
  EXPECT_EQ(read_window_states(file), later);
  EXPECT_EQ(names_in(folder_), std::vector<std::string>{".window-state.json"});
}

TEST_F(WindowStateFile, FailedWriteReportsAndLeavesNothingBehind) {
  // The folder's place is taken by a file.
  const fs::path blocker = folder_ / "blocker";
  write_text(blocker, "x");
  // The parent path is a regular file, so the write fails before any file is made.
  EXPECT_FALSE(write_window_states(blocker / window_state_file_name, sample));

  // The file's place is taken by a folder: the rename fails after the temporary was written.
  const fs::path occupied = folder_ / "occupied";
  fs::create_directory(occupied);
  write_text(occupied / "inside", "kept");
  // The target is an existing non-empty folder: the temporary is written beside it and the rename
  // fails. The error must carry a description, the temporary must be gone, and the folder's
  // content must be untouched.
  auto status = write_window_states(occupied, sample);
  ASSERT_FALSE(status);
  EXPECT_FALSE(status.error().description.empty());
  EXPECT_EQ(names_in(folder_), (std::vector<std::string>{"blocker", "occupied"}));
  EXPECT_EQ(names_in(occupied), std::vector<std::string>{"inside"});
}

TEST_F(WindowStateFile, MissingCorruptOrOddFilesGiveNoStates) {
  const fs::path corrupt = folder_ / "corrupt.json";
  write_text(corrupt, R"({"main": {"width": 80)");
  const fs::path huge = folder_ / "huge.json";
  // 2 << 20 is 2097152 trailing spaces; the JSON before them is valid, yet the reader is expected
  // to refuse a file this large.
  write_text(huge, serialize_window_states(sample) + std::string(2 << 20, ' '));
  // A missing file, truncated JSON, an oversized file and a folder all read as an empty map.
  const fs::path paths[] = {folder_ / "missing.json", corrupt, huge, folder_};
  for (const auto& path : paths) {
    SCOPED_TRACE(path.string());
    EXPECT_TRUE(read_window_states(path).empty());
  }
  EXPECT_TRUE(fs::exists(corrupt)) << "reading never removes what it cannot use";
}

}  // namespace
}  // namespace tavelle
