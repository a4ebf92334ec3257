// URL parsing speed over a fixed set of URLs read from a file, reported per URL.
//
// Usage: url_parse [set file] [--benchmark_... flags]
// The set file has one URL per line: the input, then optionally a TAB and a base URL to
// resolve it against. Inputs carry no tabs or newlines (the URL Standard removes them first
// anyway), so any parser can read the same file. The committed set (url_set.txt) holds every
// input of the web-platform-tests URL data that parses, and typical navigation URLs of the
// service and of the pages it embeds.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "url/url.hpp"

namespace {

struct Entry {
  std::string input;
  const url::Url* base = nullptr;
};

struct UrlSet {
  std::vector<Entry> entries;
  std::map<std::string, std::unique_ptr<url::Url>> bases;  // parsed once, outside the timing
};

UrlSet load(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    std::fprintf(stderr, "cannot read %s\n", path.c_str());
    std::exit(2);
  }
  UrlSet set;
  std::string line;
  while (std::getline(file, line)) {
    if (line.empty()) continue;
    Entry entry;
    const auto tab = line.find('\t');
    entry.input = line.substr(0, tab);
    if (tab != std::string::npos) {
      const std::string base_text = line.substr(tab + 1);
      auto& base = set.bases[base_text];
      if (!base) {
        auto parsed = url::parse(base_text);
        if (!parsed) {
          std::fprintf(stderr, "base does not parse: %s\n", base_text.c_str());
          std::exit(2);
        }
        base = std::make_unique<url::Url>(std::move(*parsed));
      }
      entry.base = base.get();
    }
    set.entries.push_back(std::move(entry));
  }
  return set;
}

void parse_set(benchmark::State& state, const UrlSet* set) {
  std::size_t failures = 0;
  for (auto _ : state) {
    for (const auto& entry : set->entries) {
      auto result = url::parse(entry.input, entry.base);
      failures += result ? 0 : 1;
      benchmark::DoNotOptimize(result);
    }
  }
  const auto count = static_cast<double>(set->entries.size());
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * set->entries.size()));
  state.counters["urls"] = count;
  state.counters["failed"] =
      static_cast<double>(failures) / static_cast<double>(state.iterations());
  // Seconds per URL (shown with an SI prefix, e.g. "95n" for 95 ns).
  state.counters["time_per_url"] = benchmark::Counter(
      count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// A few single URLs of the kinds the set mixes, to see where the time goes.
void parse_one(benchmark::State& state, const char* input, const char* base_text) {
  std::unique_ptr<url::Url> base;
  if (base_text) base = std::make_unique<url::Url>(*url::parse(base_text));
  for (auto _ : state) {
    auto result = url::parse(input, base.get());
    benchmark::DoNotOptimize(result);
  }
  state.SetItemsProcessed(state.iterations());
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  const std::string path = argc > 1 ? argv[1] : TAVELLE_URL_SET;
  static const UrlSet set = load(path);
  std::fprintf(stderr, "%zu URLs from %s\n", set.entries.size(), path.c_str());

  benchmark::RegisterBenchmark("url_set", parse_set, &set);
  benchmark::RegisterBenchmark("service_url", parse_one,
                               "https://tavelle.ai/app/forms/f_8KJ2n4QzT1/responses?page=2",
                               nullptr);
  benchmark::RegisterBenchmark("service_route", parse_one, "/api/auth/google?next=%2Fforms",
                               "https://tavelle.ai/");
  benchmark::RegisterBenchmark("embed_url", parse_one,
                               "https://player.vimeo.com/video/76979871?h=8272103f6e&title=0",
                               nullptr);
  benchmark::RegisterBenchmark("idna_host", parse_one, "https://bücher.example/katalog", nullptr);
  benchmark::RegisterBenchmark("ipv6_host", parse_one, "http://[::1]:5173/app/forms", nullptr);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
