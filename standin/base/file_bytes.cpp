#include "standin/base/file_bytes.h"

#include <errno.h>
#include <stdio.h>

namespace standin {

bool readLine(FILE* input, GrowingText* line) {
  line->clear();
  int character = fgetc(input);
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
  bool failed = ferror(file) != 0;
  fclose(file);
  return !failed;
}

FileWrite writeFileBytes(const char* path, const void* bytes, size_t length, Existing existing) {
  // "x" opens exclusively: the open fails if the name exists.
  errno = 0;
  FILE* file = fopen(path, existing == Existing::kKeep ? "wbx" : "wb");
  if (file == nullptr) return errno == EEXIST ? FileWrite::kExists : FileWrite::kNotCreated;
  bool written = fwrite(bytes, 1, length, file) == length;
  if (fflush(file) != 0) written = false;
  if (fclose(file) != 0) written = false;
  // A file this call made exclusively is its own to remove again, so that a
  // failed write leaves nothing; one that was there may be a device.
  if (!written && existing == Existing::kKeep) remove(path);
  return written ? FileWrite::kWritten : FileWrite::kNotComplete;
}

}  // namespace standin
