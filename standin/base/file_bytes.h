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

enum class FileWrite { kWritten, kNotCreated, kNotComplete };

// Whether a save may replace what already has a file's name.
enum class Existing { kReplace, kKeep };

// Writes the `length` bytes at `bytes` to a new or emptied file at `path`,
// in binary mode: the stand-in's pictures, whose names were given to be
// written. A part written before a failure stays where it is: the path may
// name a device or a pipe. Surfaces are saved as the plug-in writes its
// text file instead (surface_file.h).
FileWrite writeFileBytes(const char* path, const void* bytes, size_t length);

}  // namespace standin
