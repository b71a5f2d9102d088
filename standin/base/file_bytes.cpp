#include "standin/base/file_bytes.h"

#include <errno.h>
#include <stdio.h>

namespace standin {

FileWrite writeFileBytes(const char* path, const void* bytes, size_t length, Existing existing) {
  // "x" opens exclusively: the open fails if the name exists.
  errno = 0;
  FILE* file = fopen(path, existing == Existing::kKeep ? "wbx" : "wb");
  if (file == nullptr) return errno == EEXIST ? FileWrite::kExists : FileWrite::kNotCreated;
  bool written = fwrite(bytes, 1, length, file) == length;
  if (fflush(file) != 0) written = false;
  if (fclose(file) != 0) written = false;
  return written ? FileWrite::kWritten : FileWrite::kNotComplete;
}

}  // namespace standin
