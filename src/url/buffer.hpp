// A growable byte buffer whose appends inline, for building an href. The parser writes into
// one per thread and copies the result into the URL once, so a parse costs one allocation.
// Internal to the library.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string_view>

namespace url::detail {

class Buffer {
 public:
  Buffer() = default;
  Buffer(const Buffer&) = delete;
  Buffer& operator=(const Buffer&) = delete;
  ~Buffer() { std::free(data_); }

  std::size_t size() const noexcept { return size_; }
  std::size_t capacity() const noexcept { return capacity_; }
  bool empty() const noexcept { return size_ == 0; }
  char* data() noexcept { return data_; }
  const char* data() const noexcept { return data_; }
  char& operator[](std::size_t i) noexcept { return data_[i]; }
  char operator[](std::size_t i) const noexcept { return data_[i]; }
  char back() const noexcept { return data_[size_ - 1]; }
  std::string_view view() const noexcept { return {data_, size_}; }

  void clear() noexcept { size_ = 0; }
  void release() noexcept {
    std::free(data_);
    data_ = nullptr;
    size_ = capacity_ = 0;
  }
  void reserve(std::size_t n) {
    if (n > capacity_) grow(n);
  }
  // New bytes are left as they were: the caller writes them.
  void resize(std::size_t n) {
    reserve(n);
    size_ = n;
  }
  void pop_back() noexcept { --size_; }

  void append(const char* bytes, std::size_t n) {
    reserve(size_ + n);
    if (n != 0) std::memcpy(data_ + size_, bytes, n);
    size_ += n;
  }
  void append(std::string_view bytes) { append(bytes.data(), bytes.size()); }
  Buffer& operator+=(char ch) {
    if (size_ == capacity_) grow(size_ + 1);
    data_[size_++] = ch;
    return *this;
  }
  Buffer& operator+=(std::string_view bytes) {
    append(bytes);
    return *this;
  }

  void insert(std::size_t at, std::string_view bytes) {
    reserve(size_ + bytes.size());
    std::memmove(data_ + at + bytes.size(), data_ + at, size_ - at);
    std::memcpy(data_ + at, bytes.data(), bytes.size());
    size_ += bytes.size();
  }

 private:
  void grow(std::size_t at_least) {
    std::size_t capacity = capacity_ < 64 ? 64 : capacity_ * 2;
    if (capacity < at_least) capacity = at_least;
    auto* grown = static_cast<char*>(std::realloc(data_, capacity));
    if (grown == nullptr) throw std::bad_alloc();
    data_ = grown;
    capacity_ = capacity;
  }

  char* data_ = nullptr;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};

}  // namespace url::detail
