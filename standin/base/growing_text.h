#pragma once

// A growable, always zero-terminated text on the C heap, for the stand-in
// host's trace lines, log, file contents and answers; and copying a text into
// a host's buffer of a given size.

#include <stdarg.h>
#include <stddef.h>

namespace standin {

class GrowingText {
 public:
  GrowingText() = default;
  ~GrowingText();
  GrowingText(const GrowingText&) = delete;
  GrowingText& operator=(const GrowingText&) = delete;

  // Each append ends the process with a message when memory runs out: the
  // stand-in is a test tool, and a half-written trace would mislead.
  void append(const char* text);
  void append(const char* text, size_t length);
  void appendChar(char character);
  void appendFormat(const char* format, ...);
  void appendFormatList(const char* format, va_list arguments);

  // The text so far; "" before anything was appended.
  const char* text() const { return data_ != nullptr ? data_ : ""; }
  size_t length() const { return length_; }
  bool empty() const { return length_ == 0; }

  void clear();
  // Drops everything from `length` on (no effect past the end).
  void truncate(size_t length);

 private:
  void reserve(size_t extra);

  char* data_ = nullptr;
  size_t length_ = 0;
  size_t capacity_ = 0;
};

// Writes `text` into all `size` bytes of `out`, as strncpy does and as a
// host may write a buffer it was told the size of: at most `size`
// characters and zeros after them, so a text of `size` characters or more
// leaves no terminator. Null `text` writes "". Returns the characters
// written.
size_t copyBounded(char* out, size_t size, const char* text);

// Whether `text` ends in `ending`, letters in either case (".PNG" ends in
// ".png").
bool endsWithAnyCase(const char* text, const char* ending);

}  // namespace standin
