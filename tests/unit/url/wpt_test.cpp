// The URL parser against the web-platform-tests conformance data: every case of every file.
#include <gtest/gtest.h>

#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "url/form_urlencoded.hpp"
#include "url/url.hpp"

namespace {

using nlohmann::json;

std::string read_text(const std::string& name) {
  const std::string path = std::string(TAVELLE_WPT_DIR) + "/" + name;
  std::ifstream file(path, std::ios::binary);
  // Missing data must fail the run, never pass it with nothing checked.
  if (!file) throw std::runtime_error("cannot read " + path + " (set TAVELLE_WPT_DIR)");
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// Control and non-ASCII bytes escaped, so a failure message shows what was parsed.
std::string show(std::string_view text) {
  std::string out = "<";
  for (const char ch : text) {
    const auto b = static_cast<unsigned char>(ch);
    if (b < 0x20 || b >= 0x7F) {
      constexpr char hex[] = "0123456789ABCDEF";
      out += "\\x";
      out += hex[b >> 4];
      out += hex[b & 0xF];
    } else {
      out += ch;
    }
  }
  return out + ">";
}

// A JavaScript binding turns each lone surrogate of its string argument into U+FFFD before the
// URL parser sees it (the USVString conversion); a UTF-8 caller can only pass the result. The
// JSON escapes of lone surrogates are rewritten that way, which the JSON reader requires anyway.
std::string replace_lone_surrogates(std::string text, int& replaced) {
  const auto unit_at = [&](std::size_t i) -> long {
    if (i + 6 > text.size() || text[i] != '\\' || text[i + 1] != 'u') return -1;
    return std::stol(text.substr(i + 2, 4), nullptr, 16);
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') continue;
    const long unit = unit_at(i);
    if (unit < 0) {
      ++i;  // an escaped character other than \u
      continue;
    }
    if (unit >= 0xD800 && unit <= 0xDBFF) {
      const long next = unit_at(i + 6);
      if (next >= 0xDC00 && next <= 0xDFFF) {
        i += 11;
        continue;
      }
    }
    if (unit >= 0xD800 && unit <= 0xDFFF) {
      text.replace(i + 2, 4, "FFFD");
      ++replaced;
    }
    i += 5;
  }
  return text;
}

struct Tally {
  int passed = 0;
  std::vector<std::string> failures;

  void report(const char* file) const {
    std::cout << file << ": " << passed << " passed, " << failures.size() << " failed\n";
    for (const auto& failure : failures) ADD_FAILURE() << failure;
  }
};

// Runs one case of urltestdata.json; returns what differs, or nothing.
std::string run_url_case(const json& test) {
  const std::string input = test.at("input");
  std::optional<url::Url> base;
  bool base_failed = false;
  if (!test.at("base").is_null()) {
    auto parsed_base = url::parse(test.at("base").get<std::string>());
    if (parsed_base) {
      base = *parsed_base;
    } else {
      base_failed = true;
    }
  }
  const std::string label =
      "parse " + show(input) +
      (test.at("base").is_null() ? "" : " against " + show(test.at("base").get<std::string>()));
  const auto result = base_failed
                          ? url::ParseResult(url::ParseError::missing_scheme_non_relative_url)
                          : url::parse(input, base ? &*base : nullptr);

  if (test.value("failure", false)) {
    if (result) return label + ": expected failure, got " + show(result->href());
    return {};
  }
  if (!result) {
    return label + ": expected " + show(test.at("href").get<std::string>()) + ", got failure (" +
           std::string(url::describe(result.error())) + ")";
  }
  const url::Url& u = *result;
  std::string diff;
  const auto check = [&](const char* key, std::string_view actual) {
    if (!test.contains(key)) return;
    const std::string expected = test.at(key);
    if (actual != expected) {
      diff += std::string("\n  ") + key + ": expected " + show(expected) + ", got " + show(actual);
    }
  };
  check("href", u.href());
  check("protocol", u.protocol());
  check("username", u.username());
  check("password", u.password());
  check("host", u.host_and_port());
  check("hostname", u.host());
  check("port", u.port_text());
  check("pathname", u.path());
  check("search", u.search());
  check("hash", u.hash());
  if (test.contains("origin")) check("origin", u.origin().serialize());
  if (test.contains("searchParams")) {
    const auto query = u.query().value_or("");
    check("searchParams", url::form_urlencoded_serialize(url::form_urlencoded_parse(query)));
  }
  // The serialisation must read back as itself.
  const auto again = url::parse(u.href());
  if (!again) {
    diff += "\n  href does not parse again";
  } else if (again->href() != u.href()) {
    diff += "\n  href parses again as " + show(again->href());
  }
  return diff.empty() ? std::string() : label + diff;
}

void run_url_file(const char* file, std::string text) {
  const json cases = json::parse(text);
  Tally tally;
  for (const auto& test : cases) {
    if (test.is_string()) continue;  // a comment
    const std::string failure = run_url_case(test);
    if (failure.empty()) {
      ++tally.passed;
    } else {
      tally.failures.push_back(failure);
    }
  }
  tally.report(file);
  EXPECT_GT(tally.passed, 0);
}

TEST(WptUrlTestData, EveryCasePasses) {
  run_url_file("urltestdata.json", read_text("urltestdata.json"));
}

TEST(WptUrlTestData, JavaScriptOnlyCasesPassAfterTheBindingsConversion) {
  int replaced = 0;
  std::string text =
      replace_lone_surrogates(read_text("urltestdata-javascript-only.json"), replaced);
  std::cout << "urltestdata-javascript-only.json: " << replaced
            << " lone surrogates read as U+FFFD\n";
  run_url_file("urltestdata-javascript-only.json", std::move(text));
}

// percent-encoding.json: the document's encoding applies to the query only; the fragment is
// always UTF-8. The web-platform-tests put each input in both, so the UTF-8 column is checked
// through both.
TEST(WptPercentEncoding, EveryUtf8CasePasses) {
  const json cases = json::parse(read_text("percent-encoding.json"));
  Tally tally;
  for (const auto& test : cases) {
    if (test.is_string()) continue;
    const std::string input = test.at("input");
    const std::string expected = test.at("output").at("utf-8");
    const auto parsed = url::parse("https://doesnotmatter.invalid/?" + input + "#" + input);
    std::string failure;
    if (!parsed) {
      failure = show(input) + ": does not parse";
    } else if (parsed->search() != "?" + expected || parsed->hash() != "#" + expected) {
      failure = show(input) + ": expected " + show(expected) + ", got search " +
                show(parsed->search()) + " and hash " + show(parsed->hash());
    }
    if (failure.empty()) {
      ++tally.passed;
    } else {
      tally.failures.push_back(failure);
    }
  }
  tally.report("percent-encoding.json");
  EXPECT_GT(tally.passed, 0);
}

}  // namespace
