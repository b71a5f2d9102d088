/*
 * GrowingText keeps a heap buffer with its length and capacity, and every append goes through
 * reserve. reserve doubles the buffer from 64 bytes, keeps a byte for the terminator, and ends the
 * process on overflow or a failed realloc. Until something is reserved the buffer is null and
 * text() gives "". Two free helpers copy into fixed buffers and compare endings.
 */
#include "standin/base/growing_text.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

namespace standin {

namespace {

const char* const kOutOfMemory = "Zandrovix.exe: out of memory\n";

}  // namespace

GrowingText::~GrowingText() {
  free(data_);
}

void GrowingText::reserve(size_t extra) {
  // Free room must exceed extra by one for the terminator: with length 10, capacity 64 and extra
  // 60, 60 < 54 fails, needed is 71 and the capacity doubles to 128.
  if (extra < capacity_ - length_ && data_ != nullptr) return;
  size_t needed = length_ + extra + 1;
  // needed falls to length_ or below only when the sum overflows size_t.
  if (needed <= length_) {
    fputs(kOutOfMemory, stderr);
    abort();
  }
  size_t capacity = capacity_ < 64 ? 64 : capacity_;
  while (capacity < needed) {
    if (capacity > static_cast<size_t>(-1) / 2) {
      capacity = needed;
      break;
    }
    capacity *= 2;
  }
  char* data = static_cast<char*>(realloc(data_, capacity));
  if (data == nullptr) {
    fputs(kOutOfMemory, stderr);
    abort();
  }
  data_ = data;
  capacity_ = capacity;
}

void GrowingText::append(const char* text) {
  if (text != nullptr) append(text, strlen(text));
}

void GrowingText::append(const char* text, size_t length) {
  reserve(length);
  if (length > 0) memcpy(data_ + length_, text, length);
  length_ += length;
  data_[length_] = '\0';
}

void GrowingText::appendChar(char character) {
  append(&character, 1);
}

void GrowingText::appendFormat(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  appendFormatList(format, arguments);
  va_end(arguments);
}

void GrowingText::appendFormatList(const char* format, va_list arguments) {
  va_list measure;
  // A va_list can be walked only once, so a copy measures the text and the original then writes
  // length + 1 bytes, terminator included, into the reserved room.
  va_copy(measure, arguments);
  int needed = vsnprintf(nullptr, 0, format, measure);
  va_end(measure);
  if (needed <= 0) return;
  size_t length = static_cast<size_t>(needed);
  reserve(length);
  vsnprintf(data_ + length_, length + 1, format, arguments);
  length_ += length;
}

void GrowingText::clear() {
  truncate(0);
}

void GrowingText::truncate(size_t length) {
  if (length >= length_) return;
  length_ = length;
  data_[length_] = '\0';
}

size_t copyBounded(char* out, size_t size, const char* text) {
  if (out == nullptr) return 0;
  if (text == nullptr) text = "";
  // strnlen stops at size, so text need not end within it: with size 4, "hello" writes "hell" and
  // returns 4, and "hi" writes h, i, 0, 0 and returns 2.
  size_t length = strnlen(text, size);
  memcpy(out, text, length);
  memset(out + length, 0, size - length);
  return length;
}

bool endsWithAnyCase(const char* text, const char* ending) {
  const size_t length = strlen(text);
  const size_t endingLength = strlen(ending);
  if (length < endingLength) return false;
  const char* end = text + length - endingLength;
  for (size_t index = 0; index < endingLength; ++index) {
    char first = end[index];
    char second = ending[index];
    if (first >= 'A' && first <= 'Z') first = static_cast<char>(first - 'A' + 'a');
    if (second >= 'A' && second <= 'Z') second = static_cast<char>(second - 'A' + 'a');
    if (first != second) return false;
  }
  return true;
}

}  // namespace standin
