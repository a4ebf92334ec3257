/*
 * Tests the bundled asset lookup and the icon files the configuration names. The offline page test
 * rebuilds the expected page from the source template by filling its single placeholder with the
 * service app address, compares it byte for byte, and checks that the page needs no network
 * resources. The icon test reads the files from the source tree and parses just enough of the
 * image headers to confirm their pixel sizes.
 */
#include "app/assets.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "config/identity.hpp"
#include "service/service.hpp"

namespace tavelle {
namespace {

namespace fs = std::filesystem;

// Reads a file under the source directory in binary mode; a missing file yields empty text, which
// the later assertions then catch.
std::string read_source_file(const std::string& relative) {
  std::ifstream in(fs::path(TAVELLE_SOURCE_DIR) / relative, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Lowercases byte by byte through unsigned char, since tolower on a negative char value is
// undefined.
std::string lowered(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

TEST(OfflinePage, ServedPageIsTheTemplateWithTheServiceAddress) {
  std::string expected = read_source_file("dist/index.html");
  const std::string placeholder = "@SERVICE_APP_URL@";
  const auto at = expected.find(placeholder);
  ASSERT_NE(at, std::string::npos);
  expected.replace(at, placeholder.size(), TAVELLE_SERVICE_APP_URL);
  // No '@' remains after the one replacement, so the template had exactly one placeholder and
  // nothing else marked with '@'.
  ASSERT_EQ(expected.find('@'), std::string::npos) << "one placeholder, filled";

  auto asset = load_asset("index.html");
  ASSERT_TRUE(asset);
  EXPECT_EQ(asset->content_type, "text/html");
  EXPECT_EQ(asset->body, expected);

  // Try again goes where the main window goes when the service answers.
  EXPECT_EQ(TAVELLE_SERVICE_APP_URL, service_url(route::app)->href());
}

TEST(OfflinePage, ContentIsTheOfflineNotice) {
  auto asset = load_asset("/index.html");
  ASSERT_TRUE(asset);
  const std::string& page = asset->body;
  const std::string app_url = TAVELLE_SERVICE_APP_URL;
  // Each fragment must appear verbatim; the Try again button sends the page to the same app
  // address the main window uses.
  for (const std::string& part : {
           std::string("<html lang=\"en\">"),
           std::string("<meta charset=\"utf-8\">"),
           std::string("<title>Tavelle</title>"),
           std::string("<h1>You\u2019re offline</h1>"),
           std::string("<p>Tavelle needs an internet connection. It will reconnect when you try "
                       "again.</p>"),
           std::string("type=\"button\""),
           std::string(">Try again</button>"),
           "location.href = '" + app_url + "'",
           std::string("color-scheme: light only"),
           std::string("background: #622f8c"),
       }) {
    EXPECT_NE(page.find(part), std::string::npos) << part;
  }
  // Searching the lowercased copy makes the absence checks catch every letter case, e.g.
  // "<SCRIPT".
  const std::string lower = lowered(page);
  // Shown without a network: nothing of its own to fetch, no script element.
  for (const char* absent : {"<script", "<link", "<img", "src=", "url(", "@import", "<a "})
    EXPECT_EQ(lower.find(absent), std::string::npos) << absent;
}

TEST(OfflinePage, OnlyItsOwnPathIsAnAsset) {
  EXPECT_TRUE(load_asset("index.html"));
  EXPECT_TRUE(load_asset("/index.html"));
  // Only "index.html", with or without a single leading slash, is an asset; case variants, other
  // spellings, traversal, extra segments and query text are all rejected.
  for (const char* path :
       {"", "/", "index.htm", "//index.html", "INDEX.HTML", "index.html/", "./index.html",
        "../index.html", "dist/index.html", "index.html?x=1", "favicon.ico"}) {
    SCOPED_TRACE(path);
    EXPECT_FALSE(load_asset(path));
  }
}

// Reads four bytes at `at` as one big-endian unsigned value, e.g. bytes 00 00 01 00 give 256;
// bytes.at throws if fewer than four remain.
std::uint32_t big_endian(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i)
    value = value << 8 | static_cast<unsigned char>(bytes.at(at + i));
  return value;
}

// Width and height of a PNG image, from its header.
std::pair<std::uint32_t, std::uint32_t> png_size(const std::string& png) {
  // Requires the PNG signature and an IHDR chunk first, whose width and height are the 4-byte
  // values at offsets 16 and 20; anything else gives {0, 0}, so the size comparison fails.
  if (png.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 || png.compare(12, 4, "IHDR") != 0) return {0, 0};
  return {big_endian(png, 16), big_endian(png, 20)};
}

TEST(Icons, TheConfiguredFilesHaveTheirSizes) {
  // The first three icons are square PNGs of the listed sides, in that order; the fourth is an
  // icns file.
  ASSERT_EQ(config::icons.size(), 4u);
  const std::array<std::uint32_t, 3> png_sides = {32, 128, 256};
  for (std::size_t i = 0; i < png_sides.size(); ++i) {
    SCOPED_TRACE(config::icons[i]);
    const auto png = read_source_file(std::string(config::icons[i]));
    EXPECT_EQ(png_size(png), std::make_pair(png_sides[i], png_sides[i]));
  }

  const auto icns = read_source_file(std::string(config::icons[3]));
  ASSERT_GE(icns.size(), 8u);
  EXPECT_EQ(icns.substr(0, 4), "icns");
  // The second header word of an icns file is its total length, checked against the bytes actually
  // read.
  EXPECT_EQ(big_endian(icns, 4), icns.size());
  std::vector<std::pair<std::string, std::pair<std::uint32_t, std::uint32_t>>> entries;
  // Walks entries that each start with a 4-byte type and a 4-byte length counting that header.
  // Requiring a length of at least 8 that stays inside the file keeps the loop advancing and in
  // bounds.
  for (std::size_t at = 8; at + 8 <= icns.size();) {
    const auto length = big_endian(icns, at + 4);
    ASSERT_GE(length, 8u);
    ASSERT_LE(at + length, icns.size());
    entries.emplace_back(icns.substr(at, 4), png_size(icns.substr(at + 8, length - 8)));
    at += length;
  }
  // Exactly two entries, ic07 holding a 128-pixel PNG and ic08 a 256-pixel one.
  const decltype(entries) expected = {{"ic07", {128, 128}}, {"ic08", {256, 256}}};
  EXPECT_EQ(entries, expected);
}

}  // namespace
}  // namespace tavelle
