// The URL Standard's basic URL parser, without state override (nothing here sets components
// of an existing URL). It writes the href into one buffer as it reads the input, component
// after component, and records where each component starts, so a parse allocates little.
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "url/encode_sets.hpp"
#include "url/host.hpp"
#include "url/unicode.hpp"
#include "url/url.hpp"

namespace url {
namespace {

using detail::is_ascii_alpha;
using detail::is_ascii_digit;

// The states of the basic URL parser, named as the URL Standard names them.
enum class State : std::uint8_t {
  scheme_start,
  scheme,
  no_scheme,
  special_relative_or_authority,
  path_or_authority,
  relative,
  relative_slash,
  special_authority_slashes,
  special_authority_ignore_slashes,
  authority,
  host,
  port,
  file,
  file_slash,
  file_host,
  path_start,
  path,
  opaque_path,
  query,
  fragment,
};

constexpr int kEof = -1;

// The offsets of a Url are 32 bits. An ill-formed byte becomes "%EF%BF%BD" and IDNA can map one
// code point to many, so inputs are held well below that; the href is checked again at the end.
constexpr std::size_t kMaxInput = UINT32_MAX / 16;

constexpr bool is_scheme_byte(unsigned char b) noexcept {
  return is_ascii_alpha(b) || is_ascii_digit(b) || b == '+' || b == '-' || b == '.';
}

// A byte table: true for the bytes `pred` picks.
template <typename Pred>
constexpr std::array<bool, 256> byte_table(Pred pred) noexcept {
  std::array<bool, 256> table{};
  for (unsigned b = 0; b < 256; ++b) table[b] = pred(static_cast<unsigned char>(b));
  return table;
}

constexpr auto kSchemeBytes = byte_table(is_scheme_byte);

// Bytes that end a run the path state copies as they are: the segment's delimiters, and what
// the path percent-encode set escapes (all non-ASCII bytes among them).
constexpr auto kPathStopSpecial = byte_table([](unsigned char b) {
  return b == '/' || b == '\\' || b == '?' || b == '#' ||
         detail::in_set(b, detail::set_bit(EncodeSet::path));
});
constexpr auto kPathStop = byte_table([](unsigned char b) {
  return b == '/' || b == '?' || b == '#' || detail::in_set(b, detail::set_bit(EncodeSet::path));
});
// The same for an opaque path: "?", "#", a space, and the C0 control percent-encode set.
constexpr auto kOpaquePathStop = byte_table([](unsigned char b) {
  return b == '?' || b == '#' || b == ' ' ||
         detail::in_set(b, detail::set_bit(EncodeSet::c0_control));
});
// The bytes that end the authority state's scan.
constexpr auto kAuthorityStopSpecial = byte_table(
    [](unsigned char b) { return b == '@' || b == '/' || b == '?' || b == '#' || b == '\\'; });
constexpr auto kAuthorityStop =
    byte_table([](unsigned char b) { return b == '@' || b == '/' || b == '?' || b == '#'; });
// The bytes the host state looks at: its delimiters and the brackets around an IPv6 address.
constexpr auto kHostStop = byte_table([](unsigned char b) {
  return b == ':' || b == '/' || b == '?' || b == '#' || b == '\\' || b == '[' || b == ']';
});

// Copies bytes from in[p] while `stop` allows, and returns where it stopped.
// Copying while scanning saves a second pass; the rest of the input fits unescaped.
inline std::size_t copy_run(detail::Buffer& out, std::string_view in, std::size_t p,
                            const std::array<bool, 256>& stop) {
  const std::size_t start = out.size();
  out.reserve(start + in.size() - p);
  char* dest = out.data() + start;
  std::size_t end = p;
  for (; end < in.size(); ++end) {
    const char ch = in[end];
    if (stop[static_cast<unsigned char>(ch)]) break;
    *dest++ = ch;
  }
  out.resize(start + (end - p));
  return end;
}

// The special schemes with their default ports; -1 for none.
struct SchemeInfo {
  bool special = false;
  bool file = false;
  int default_port = -1;
};

constexpr SchemeInfo classify_scheme(std::string_view s) noexcept {
  switch (s.size()) {
    case 2:
      if (s == "ws") return {true, false, 80};
      break;
    case 3:
      if (s == "wss") return {true, false, 443};
      if (s == "ftp") return {true, false, 21};
      break;
    case 4:
      if (s == "http") return {true, false, 80};
      if (s == "file") return {true, true, -1};
      break;
    case 5:
      if (s == "https") return {true, false, 443};
      break;
    default:
      break;
  }
  return {};
}

// A Windows drive letter: an ASCII alpha and ":" or "|".
constexpr bool is_windows_drive_letter(std::string_view s) noexcept {
  return s.size() == 2 && is_ascii_alpha(static_cast<unsigned char>(s[0])) &&
         (s[1] == ':' || s[1] == '|');
}

// A normalized Windows drive letter: the second code point is ":".
constexpr bool is_normalized_windows_drive_letter(std::string_view s) noexcept {
  return is_windows_drive_letter(s) && s[1] == ':';
}

// The URL Standard's "starts with a Windows drive letter".
constexpr bool starts_with_windows_drive_letter(std::string_view s) noexcept {
  if (s.size() < 2 || !is_windows_drive_letter(s.substr(0, 2))) return false;
  if (s.size() == 2) return true;
  return s[2] == '/' || s[2] == '\\' || s[2] == '?' || s[2] == '#';
}

constexpr bool is_dot(std::string_view s) noexcept {
  return s == "." || (s.size() == 3 && s[0] == '%' && s[1] == '2' && (s[2] | 0x20) == 'e');
}

// A single-dot URL path segment: "." or "%2e", in any case.
constexpr bool is_single_dot_segment(std::string_view s) noexcept {
  return is_dot(s);
}

// A double-dot URL path segment: "..", ".%2e", "%2e." or "%2e%2e", in any case.
constexpr bool is_double_dot_segment(std::string_view s) noexcept {
  switch (s.size()) {
    case 2:
      return s == "..";
    case 4:
      return (s[0] == '.' && is_dot(s.substr(1))) || (is_dot(s.substr(0, 3)) && s[3] == '.');
    case 6:
      return is_dot(s.substr(0, 3)) && is_dot(s.substr(3));
    default:
      return false;
  }
}

// The input without leading and trailing C0 controls and spaces, and without any ASCII tab or
// newline (copied into `storage` only when there is one to remove).
std::string_view clean_input(std::string_view input, std::string& storage) {
  std::size_t begin = 0;
  std::size_t end = input.size();
  while (begin < end && static_cast<unsigned char>(input[begin]) <= 0x20) ++begin;
  while (end > begin && static_cast<unsigned char>(input[end - 1]) <= 0x20) --end;
  input = input.substr(begin, end - begin);
  const auto is_tab_or_newline = [](char ch) { return ch == '\t' || ch == '\n' || ch == '\r'; };
  // Eight bytes at a time: only a word with a byte below 0x0E can hold a tab or newline.
  std::size_t first = 0;
  constexpr std::uint64_t kOnes = 0x0101010101010101;
  constexpr std::uint64_t kHighs = 0x8080808080808080;
  while (first + 8 <= input.size()) {
    std::uint64_t word = 0;
    std::memcpy(&word, input.data() + first, 8);
    if (((word - kOnes * 0x0E) & ~word & kHighs) != 0) break;
    first += 8;
  }
  while (first < input.size() && !is_tab_or_newline(input[first])) ++first;
  if (first == input.size()) return input;
  storage.reserve(input.size());
  storage.assign(input.data(), first);
  for (std::size_t i = first; i < input.size(); ++i) {
    if (!is_tab_or_newline(input[i])) storage += input[i];
  }
  return storage;
}

}  // namespace

class Parser {
 public:
  Parser(std::string_view input, const Url* base, detail::Buffer& out) : base_(base), out_(out) {
    out_.clear();
    in_ = clean_input(input, cleaned_);
    url_.path_start_ = Url::npos;  // set where the path begins
    out_.reserve(in_.size() + (base_ ? base_->buffer_.size() : 0));
  }

  ParseResult run();

 private:
  std::uint32_t size() const noexcept { return static_cast<std::uint32_t>(out_.size()); }

  void write_scheme(std::string_view scheme);
  void begin_path() noexcept {
    if (url_.path_start_ == Url::npos) url_.path_start_ = size();
  }
  void begin_query() {
    begin_path();
    url_.query_start_ = size();
    out_ += '?';
  }
  void begin_fragment() {
    begin_path();
    url_.fragment_start_ = size();
    out_ += '#';
  }
  void write_empty_host();
  bool write_host(std::string_view input);
  void copy_authority_from_base();
  void copy_path_from_base();
  void copy_query_from_base();
  void shorten_path();
  void finish_credentials();
  ParseResult finish();

  std::string_view in_;
  std::string cleaned_;
  const Url* base_;
  Url url_;
  // The href as it is built; copied into url_ when the parse succeeds.
  detail::Buffer& out_;
  bool file_ = false;
  int default_port_ = -1;
  // Where the authority's "//" ends in the output, and the ":" between username and password.
  std::uint32_t credentials_start_ = 0;
  std::uint32_t password_colon_ = Url::npos;
};

// Sets the URL's scheme, lower-casing it.
void Parser::write_scheme(std::string_view scheme) {
  const std::size_t at = out_.size();
  out_.resize(at + scheme.size());
  char* lower = out_.data() + at;
  for (const char ch : scheme)
    *lower++ = static_cast<char>(detail::to_ascii_lower(static_cast<unsigned char>(ch)));
  const SchemeInfo info = classify_scheme(std::string_view(out_.data() + at, scheme.size()));
  url_.special_ = info.special;
  file_ = info.file;
  default_port_ = info.default_port;
  url_.scheme_end_ = size();
  out_ += ':';
  url_.username_end_ = url_.host_start_ = url_.host_end_ = size();
}

// The host of a file URL when the input names none: the empty host.
void Parser::write_empty_host() {
  out_ += "//";
  url_.username_end_ = url_.host_start_ = url_.host_end_ = size();
  url_.host_kind_ = HostKind::empty;
}

// Runs the host parser on `input` and writes the result after "//" and any credentials.
bool Parser::write_host(std::string_view input) {
  const auto kind = detail::parse_host(input, !url_.special_, out_);
  if (!kind) return false;
  url_.host_kind_ = *kind;
  url_.host_end_ = size();
  return true;
}

// url's username, password, host and port become base's.
void Parser::copy_authority_from_base() {
  const Url& base = *base_;
  if (!base.has_host()) return;
  const std::uint32_t from = base.scheme_end_ + 1;
  const std::uint32_t shift = size() - from;
  out_.append(base.buffer_.data() + from, base.path_start_ - from);
  url_.username_end_ = base.username_end_ + shift;
  url_.host_start_ = base.host_start_ + shift;
  url_.host_end_ = base.host_end_ + shift;
  url_.host_kind_ = base.host_kind_;
  url_.port_ = base.port_;
}

// url's path becomes a clone of base's path.
void Parser::copy_path_from_base() {
  begin_path();
  const Url& base = *base_;
  out_.append(base.buffer_.data() + base.path_start_, base.path_end() - base.path_start_);
}

// url's query becomes base's query.
void Parser::copy_query_from_base() {
  const Url& base = *base_;
  if (base.query_start_ == Url::npos) return;
  const auto end = base.fragment_start_ != Url::npos ? base.fragment_start_ : base.buffer_.size();
  url_.query_start_ = size();
  out_.append(base.buffer_.data() + base.query_start_, end - base.query_start_);
}

// The URL Standard's "shorten a URL's path".
void Parser::shorten_path() {
  const std::string_view path(out_.data() + url_.path_start_, out_.size() - url_.path_start_);
  // 3. The drive letter of a file URL stays.
  if (file_ && path.size() == 3 && is_normalized_windows_drive_letter(path.substr(1))) return;
  // 4. Remove the last item, if any.
  const auto slash = path.rfind('/');
  if (slash != std::string_view::npos) out_.resize(url_.path_start_ + slash);
}

// The username and password are written as the authority state meets each "@"; once the
// host starts, an empty password loses its ":" and non-empty credentials get their "@".
void Parser::finish_credentials() {
  std::uint32_t username_end = size();
  if (password_colon_ != Url::npos) {
    if (password_colon_ + 1 == size()) out_.pop_back();
    username_end = password_colon_;
  }
  if (size() > credentials_start_) out_ += '@';
  url_.username_end_ = username_end;
  url_.host_start_ = url_.host_end_ = size();
}

ParseResult Parser::finish() {
  if (out_.size() >= UINT32_MAX - 2) return ParseError::too_long;
  begin_path();
  // The URL serializer's step for a URL without host whose path starts with an empty segment:
  // "/." keeps "//" from reading as an authority when the href is parsed again.
  if (!url_.has_host() && !url_.opaque_path_ && out_.size() >= url_.path_start_ + 2 &&
      out_[url_.path_start_] == '/' && out_[url_.path_start_ + 1] == '/') {
    out_.insert(url_.path_start_, "/.");
    url_.path_start_ += 2;
    if (url_.query_start_ != Url::npos) url_.query_start_ += 2;
    if (url_.fragment_start_ != Url::npos) url_.fragment_start_ += 2;
  }
  url_.buffer_ = std::string(out_.data(), out_.size());
  return std::move(url_);
}

// The URL Standard's basic URL parser. `p` is the pointer; a state "decreases the pointer"
// by leaving it where it is, so the next state reads the same code point. Consuming the EOF
// code point ends the loop. Code points are read as UTF-8 bytes: every delimiter is ASCII, and
// the encoders read a non-ASCII code point (or an ill-formed sequence, as U+FFFD) at once.
ParseResult Parser::run() {
  if (in_.size() > kMaxInput) return ParseError::too_long;
  const std::string_view in = in_;
  const std::size_t n = in.size();
  const auto at = [&](std::size_t i) -> int {
    return i < n ? static_cast<unsigned char>(in[i]) : kEof;
  };

  State state = State::scheme_start;
  std::size_t p = 0;
  // The authority state's buffer is the input from buffer_start to p.
  std::size_t buffer_start = 0;
  bool at_sign_seen = false;
  bool password_token_seen = false;
  // Where the open path segment starts in the output, or npos between segments.
  std::uint32_t segment = Url::npos;

  while (p <= n) {
    const int c = at(p);
    switch (state) {
      // ---------------------------------------------------------------------------------
      case State::scheme_start:
        // 1. An ASCII alpha starts a scheme.
        if (c != kEof && is_ascii_alpha(static_cast<unsigned char>(c))) {
          state = State::scheme;
          ++p;
        } else {
          // 2.
          state = State::no_scheme;
        }
        break;

      // ---------------------------------------------------------------------------------
      case State::scheme: {
        // 1. ASCII alphanumerics, "+", "-" and ".".
        std::size_t end = p;
        while (end < n && kSchemeBytes[static_cast<unsigned char>(in[end])]) ++end;
        if (at(end) != ':') {
          // 3. Not a scheme: start over.
          state = State::no_scheme;
          p = 0;
          break;
        }
        // 2.2 The scheme, lower case.
        write_scheme(in.substr(0, end));
        p = end + 1;
        if (file_) {
          // 2.5
          state = State::file;
        } else if (url_.special_ && base_ && base_->scheme() == out_.view().substr(0, end)) {
          // 2.6
          state = State::special_relative_or_authority;
        } else if (url_.special_) {
          // 2.7
          state = State::special_authority_slashes;
        } else if (at(p) == '/') {
          // 2.8
          state = State::path_or_authority;
          ++p;
        } else {
          // 2.9 An opaque path.
          url_.opaque_path_ = true;
          begin_path();
          state = State::opaque_path;
        }
        break;
      }

      // ---------------------------------------------------------------------------------
      case State::no_scheme:
        // 1. Nothing to resolve against.
        if (base_ == nullptr || (base_->opaque_path_ && c != '#')) {
          return ParseError::missing_scheme_non_relative_url;
        }
        if (base_->opaque_path_) {
          // 2. Only a fragment can follow a base with an opaque path.
          const auto end =
              base_->fragment_start_ != Url::npos ? base_->fragment_start_ : base_->buffer_.size();
          out_.append(base_->buffer_.data(), end);
          url_.scheme_end_ = base_->scheme_end_;
          url_.username_end_ = url_.host_start_ = url_.host_end_ = base_->scheme_end_ + 1;
          url_.path_start_ = base_->path_start_;
          url_.query_start_ = base_->query_start_;
          url_.opaque_path_ = true;
          begin_fragment();
          state = State::fragment;
          ++p;
        } else if (base_->scheme() != "file") {
          // 3.
          state = State::relative;
        } else {
          // 4.
          write_scheme("file");
          state = State::file;
        }
        break;

      // ---------------------------------------------------------------------------------
      case State::special_relative_or_authority:
        // 1. "//".
        if (c == '/' && at(p + 1) == '/') {
          state = State::special_authority_ignore_slashes;
          p += 2;
        } else {
          // 2.
          state = State::relative;
        }
        break;

      // ---------------------------------------------------------------------------------
      case State::path_or_authority:
        // 1. A second "/": an authority.
        if (c == '/') {
          state = State::authority;
          ++p;
          out_ += "//";
          credentials_start_ = size();
          buffer_start = p;
        } else {
          // 2.
          state = State::path;
        }
        break;

      // ---------------------------------------------------------------------------------
      case State::relative:
        // 2. url's scheme is base's (already written when the input named the same one).
        if (out_.empty()) write_scheme(base_->scheme());
        // 3-4.
        if (c == '/' || (url_.special_ && c == '\\')) {
          state = State::relative_slash;
          ++p;
          break;
        }
        // 5.1 Everything but the fragment from base.
        copy_authority_from_base();
        copy_path_from_base();
        if (c == '?') {
          // 5.2
          begin_query();
          state = State::query;
        } else if (c == '#') {
          // 5.3
          copy_query_from_base();
          begin_fragment();
          state = State::fragment;
        } else if (c != kEof) {
          // 5.4 Without base's query, and without the last segment of its path.
          shorten_path();
          state = State::path;
          break;
        } else {
          copy_query_from_base();
        }
        ++p;
        break;

      // ---------------------------------------------------------------------------------
      case State::relative_slash:
        if (url_.special_ && (c == '/' || c == '\\')) {
          // 1.
          state = State::special_authority_ignore_slashes;
          ++p;
        } else if (c == '/') {
          // 2.
          state = State::authority;
          ++p;
          out_ += "//";
          credentials_start_ = size();
          buffer_start = p;
        } else {
          // 3. base's authority, then a path of the input's own.
          copy_authority_from_base();
          state = State::path;
        }
        break;

      // ---------------------------------------------------------------------------------
      case State::special_authority_slashes:
        // 1. "//".
        if (c == '/' && at(p + 1) == '/') {
          p += 2;
        }
        // 2. Otherwise the slashes were missing; go on all the same.
        state = State::special_authority_ignore_slashes;
        break;

      // ---------------------------------------------------------------------------------
      case State::special_authority_ignore_slashes:
        // 1. Any number of "/" and "\" before the authority.
        if (c != '/' && c != '\\') {
          state = State::authority;
          out_ += "//";
          credentials_start_ = size();
          buffer_start = p;
        } else {
          // 2.
          ++p;
        }
        break;

      // ---------------------------------------------------------------------------------
      case State::authority: {
        // Read up to the next "@" or the end of the authority.
        const auto& stop = url_.special_ ? kAuthorityStopSpecial : kAuthorityStop;
        std::size_t end = p;
        while (end < n && !stop[static_cast<unsigned char>(in[end])]) ++end;
        p = end;
        if (at(p) == '@') {
          // 1.2 A second "@" belongs to the credentials.
          if (at_sign_seen) out_ += "%40";
          // 1.3
          at_sign_seen = true;
          // 1.4 The buffer goes to the username up to the first ":", then to the password.
          std::string_view buffer = in.substr(buffer_start, p - buffer_start);
          if (!password_token_seen) {
            const auto colon = buffer.find(':');
            if (colon != std::string_view::npos) {
              detail::append_encoded(out_, buffer.substr(0, colon),
                                     detail::set_bit(EncodeSet::userinfo));
              password_token_seen = true;
              password_colon_ = size();
              out_ += ':';
              buffer.remove_prefix(colon + 1);
            }
          }
          detail::append_encoded(out_, buffer, detail::set_bit(EncodeSet::userinfo));
          // 1.5
          ++p;
          buffer_start = p;
          break;
        }
        // 2.1 "@" with nothing after it.
        if (at_sign_seen && buffer_start == p) return ParseError::invalid_credentials;
        // 2.2 Read the host from just after the last "@".
        finish_credentials();
        p = buffer_start;
        state = State::host;
        break;
      }

      // ---------------------------------------------------------------------------------
      case State::host: {
        // 4. Read the host; a ":" inside brackets is part of an IPv6 address.
        bool inside_brackets = false;
        std::size_t end = p;
        for (;; ++end) {
          while (end < n && !kHostStop[static_cast<unsigned char>(in[end])]) ++end;
          if (end == n) break;
          const char ch = in[end];
          if (ch == ':' && !inside_brackets) break;
          if (ch == '/' || ch == '?' || ch == '#' || (ch == '\\' && url_.special_)) break;
          if (ch == '[') inside_brackets = true;
          if (ch == ']') inside_brackets = false;
        }
        const std::string_view buffer = in.substr(p, end - p);
        p = end;
        if (at(p) == ':') {
          // 2.1
          if (buffer.empty()) return ParseError::host_missing;
          // 2.3-2.5
          if (!write_host(buffer)) return ParseError::invalid_host;
          state = State::port;
          ++p;
          break;
        }
        // 3.1 A special URL needs a host.
        if (url_.special_ && buffer.empty()) return ParseError::host_missing;
        // 3.3-3.4
        if (!write_host(buffer)) return ParseError::invalid_host;
        state = State::path_start;
        break;
      }

      // ---------------------------------------------------------------------------------
      case State::port: {
        // 1. ASCII digits.
        std::size_t end = p;
        std::uint32_t value = 0;
        while (end < n && is_ascii_digit(static_cast<unsigned char>(in[end]))) {
          value = value * 10 + static_cast<std::uint32_t>(in[end] - '0');
          if (value > 0xFFFF) return ParseError::invalid_port;  // 2.1.2
          ++end;
        }
        const int next = at(end);
        // 3. Anything else before the end of the authority.
        if (next != kEof && next != '/' && next != '?' && next != '#' &&
            !(next == '\\' && url_.special_)) {
          return ParseError::invalid_port;
        }
        // 2.1.3 The default port of the scheme is no port.
        if (end > p && static_cast<int>(value) != default_port_) {
          url_.port_ = static_cast<std::uint16_t>(value);
          out_ += ':';
          char digits[5];
          std::size_t count = 0;
          do {
            digits[4 - count++] = static_cast<char>('0' + value % 10);
            value /= 10;
          } while (value != 0);
          out_.append(digits + 5 - count, count);
        }
        // 2.3
        p = end;
        state = State::path_start;
        break;
      }

      // ---------------------------------------------------------------------------------
      case State::file:
        // 1-2. The scheme is "file" and the host empty unless the input names one.
        if (c == '/' || c == '\\') {
          // 3.
          state = State::file_slash;
          ++p;
        } else if (base_ && base_->scheme() == "file") {
          // 4.1 base's host, path and query.
          copy_authority_from_base();
          copy_path_from_base();
          if (c == '?') {
            // 4.2
            begin_query();
            state = State::query;
          } else if (c == '#') {
            // 4.3
            copy_query_from_base();
            begin_fragment();
            state = State::fragment;
          } else if (c != kEof) {
            // 4.4 A drive letter replaces base's path; anything else replaces its last segment.
            if (!starts_with_windows_drive_letter(in.substr(p))) {
              shorten_path();
            } else {
              out_.resize(url_.path_start_);
            }
            state = State::path;
            break;
          } else {
            copy_query_from_base();
          }
          ++p;
        } else {
          // 5.
          write_empty_host();
          state = State::path;
        }
        break;

      // ---------------------------------------------------------------------------------
      case State::file_slash:
        if (c == '/' || c == '\\') {
          // 1.
          state = State::file_host;
          ++p;
          out_ += "//";
          credentials_start_ = size();
          break;
        }
        // 2.1 base's host, and base's drive letter unless the input starts with its own.
        if (base_ && base_->scheme() == "file") {
          copy_authority_from_base();
          begin_path();
          const std::string_view base_path = base_->path();
          if (!starts_with_windows_drive_letter(in.substr(p)) && base_path.size() >= 3 &&
              is_normalized_windows_drive_letter(base_path.substr(1, 2)) &&
              (base_path.size() == 3 || base_path[3] == '/')) {
            out_.append(base_path.substr(0, 3));
          }
        } else {
          write_empty_host();
        }
        // 2.2
        state = State::path;
        break;

      // ---------------------------------------------------------------------------------
      case State::file_host: {
        std::size_t end = p;
        while (end < n && in[end] != '/' && in[end] != '\\' && in[end] != '?' && in[end] != '#') {
          ++end;
        }
        const std::string_view buffer = in.substr(p, end - p);
        url_.username_end_ = url_.host_start_ = url_.host_end_ = size();
        url_.host_kind_ = HostKind::empty;
        if (is_windows_drive_letter(buffer)) {
          // 1.1 "file://C:/": the drive letter is the path's first segment, the host empty.
          begin_path();
          out_ += '/';
          segment = size();
          out_.append(buffer);
          p = end;
          state = State::path;
          break;
        }
        if (!buffer.empty()) {
          // 1.3.1-1.3.2
          if (!write_host(buffer)) return ParseError::invalid_host;
          // 1.3.3 "localhost" is the empty host.
          if (out_.view().substr(url_.host_start_) == "localhost") {
            out_.resize(url_.host_start_);
            url_.host_end_ = url_.host_start_;
            url_.host_kind_ = HostKind::empty;
          }
        }
        // 1.2.3, 1.3.6
        p = end;
        state = State::path_start;
        break;
      }

      // ---------------------------------------------------------------------------------
      case State::path_start:
        if (url_.special_) {
          // 1.
          state = State::path;
          if (c == '/' || c == '\\') ++p;
        } else if (c == '?') {
          // 2.
          begin_query();
          state = State::query;
          ++p;
        } else if (c == '#') {
          // 3.
          begin_fragment();
          state = State::fragment;
          ++p;
        } else if (c != kEof) {
          // 4.
          state = State::path;
          if (c == '/') ++p;
        } else {
          ++p;
        }
        break;

      // ---------------------------------------------------------------------------------
      case State::path: {
        // Each visit reads one segment: the URL Standard's buffer is the output after the "/".
        if (segment == Url::npos) {
          begin_path();
          out_ += '/';
          segment = size();
        }
        // 2. Percent-encode up to the end of the segment.
        const auto& stop = url_.special_ ? kPathStopSpecial : kPathStop;
        while (p < n) {
          p = copy_run(out_, in, p, stop);
          if (p == n) break;
          const auto b = static_cast<unsigned char>(in[p]);
          if (b == '/' || b == '?' || b == '#' || (b == '\\' && url_.special_)) break;
          if (b < 0x80) {
            detail::append_percent_byte(out_, b);
            ++p;
          } else {
            p += detail::append_encoded_non_ascii(out_, in, p);
          }
        }
        // 1. The end of a segment.
        const int end = at(p);
        const bool slash = end == '/' || (end == '\\' && url_.special_);
        const std::string_view buffer(out_.data() + segment, out_.size() - segment);
        if (is_double_dot_segment(buffer)) {
          // 1.2 ".." removes itself and the segment before it.
          out_.resize(segment - 1);
          shorten_path();
          if (!slash) out_ += '/';
        } else if (is_single_dot_segment(buffer)) {
          // 1.3 "." removes itself.
          out_.resize(segment - 1);
          if (!slash) out_ += '/';
        } else if (file_ && segment - 1 == url_.path_start_ && is_windows_drive_letter(buffer)) {
          // 1.4.1 The first segment of a file URL: "C|" becomes "C:".
          out_[segment + 1] = ':';
        }
        // 1.5
        segment = Url::npos;
        if (end == '?') {
          // 1.6
          begin_query();
          state = State::query;
        } else if (end == '#') {
          // 1.7
          begin_fragment();
          state = State::fragment;
        }
        ++p;
        break;
      }

      // ---------------------------------------------------------------------------------
      case State::opaque_path: {
        while (p < n) {
          p = copy_run(out_, in, p, kOpaquePathStop);
          if (p == n) break;
          const auto b = static_cast<unsigned char>(in[p]);
          if (b == '?' || b == '#') break;
          if (b == ' ') {
            // 3. A space before "?" or "#" is escaped, so the path cannot end in one.
            const int next = at(p + 1);
            if (next == '?' || next == '#') {
              out_ += "%20";
            } else {
              out_ += ' ';
            }
            ++p;
          } else if (b < 0x80) {
            // 4. The C0 control percent-encode set.
            detail::append_percent_byte(out_, b);
            ++p;
          } else {
            p += detail::append_encoded_non_ascii(out_, in, p);
          }
        }
        if (at(p) == '?') {
          // 1.
          begin_query();
          state = State::query;
        } else if (at(p) == '#') {
          // 2.
          begin_fragment();
          state = State::fragment;
        }
        ++p;
        break;
      }

      // ---------------------------------------------------------------------------------
      case State::query: {
        // 2. Up to "#" or the end, under the (special-)query percent-encode set.
        std::size_t end = in.find('#', p);
        if (end == std::string_view::npos) end = n;
        detail::append_encoded(
            out_, in.substr(p, end - p),
            detail::set_bit(url_.special_ ? EncodeSet::special_query : EncodeSet::query));
        p = end;
        if (p < n) {
          // 2.4
          begin_fragment();
          state = State::fragment;
        }
        ++p;
        break;
      }

      // ---------------------------------------------------------------------------------
      case State::fragment:
        // 1. The rest, under the fragment percent-encode set.
        detail::append_encoded(out_, in.substr(p), detail::set_bit(EncodeSet::fragment));
        p = n + 1;
        break;
    }
  }
  return finish();
}

ParseResult parse(std::string_view input, const Url* base) {
  thread_local detail::Buffer scratch;
  Parser parser(input, base, scratch);
  ParseResult result = parser.run();
  // Keep the scratch space for the next parse, unless an unusual URL made it large.
  if (scratch.capacity() > (std::size_t{1} << 16)) scratch.release();
  return result;
}

}  // namespace url
