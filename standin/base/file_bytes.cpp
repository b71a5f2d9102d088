/*
 * Reads and writes files through C stdio for file_bytes.h. readLine and readFile clear their
 * GrowingText before filling it.
 */
#include "standin/base/file_bytes.h"

#include <stdio.h>

namespace standin {

bool readLine(FILE* input, GrowingText* line) {
  line->clear();
  int character = fgetc(input);
  // Only an input already at its end returns false; a last line without a line feed is still
  // returned.
  if (character == EOF) return false;
  while (character != EOF && character != '\n') {
    line->appendChar(static_cast<char>(character));
    character = fgetc(input);
  }
  if (line->length() > 0 && line->text()[line->length() - 1] == '\r') {
    line->truncate(line->length() - 1);
  }
  return true;
}

bool readFile(const char* path, GrowingText* contents) {
  contents->clear();
  FILE* file = fopen(path, "rb");
  if (file == nullptr) return false;
  char chunk[65536];
  size_t got = 0;
  while ((got = fread(chunk, 1, sizeof(chunk), file)) > 0) contents->append(chunk, got);
  // fread returns 0 both at the end and on a read error, so ferror is what tells them apart.
  bool failed = ferror(file) != 0;
  fclose(file);
  return !failed;
}

FileWrite writeFileBytes(const char* path, const void* bytes, size_t length) {
  FILE* file = fopen(path, "wb");
  if (file == nullptr) return FileWrite::kNotCreated;
  bool written = fwrite(bytes, 1, length, file) == length;
  if (fflush(file) != 0) written = false;
  if (fclose(file) != 0) written = false;
  return written ? FileWrite::kWritten : FileWrite::kNotComplete;
}

}  // namespace standin
