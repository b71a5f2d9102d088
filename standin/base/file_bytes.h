#pragma once

// Reading a file whole or a line at a time, and writing a whole file of
// bytes with every step checked: some C runtimes' fclose reports success
// although its final flush failed (a full disk), so the write, an explicit
// flush and the close are each checked.

#include <stddef.h>
#include <stdio.h>

#include "standin/base/growing_text.h"

namespace standin {

// Reads one line from `file` into `line` (without its line feed and without
// a carriage return before it). Returns false at the end of the input with
// nothing read.
bool readLine(FILE* file, GrowingText* line);

// Reads the whole file at `path` (binary) into `contents`. Returns false
// when it cannot be opened or read.
bool readFile(const char* path, GrowingText* contents);

enum class FileWrite { kWritten, kNotCreated, kNotComplete, kExists };

// Whether a write may replace what already has the file's name.
enum class Existing { kReplace, kKeep };

// Writes the `length` bytes at `bytes` to a new or emptied file at `path`,
// in binary mode. With Existing::kKeep the file is made only when nothing
// has that name, not even a link, decided as the file is opened; otherwise
// kExists and nothing changes, and a file so made is removed again when it
// cannot be written whole. Otherwise a part written before a failure stays
// where it is: the path may name a device or a pipe, which is not ours to
// remove.
FileWrite writeFileBytes(const char* path, const void* bytes, size_t length, Existing existing);

}  // namespace standin
