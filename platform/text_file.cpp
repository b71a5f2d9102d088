#include "platform/text_file.h"

#include <stdio.h>

void nextTemporaryName(char* name, uint64_t process) {
  static uint64_t calls = 0;
  ++calls;
  // The address of `calls` differs between runs where the loader places the
  // library at random; the call count between tries.
  const uint64_t place = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(&calls));
  const uint64_t number = (process << 40) ^ (place >> 4) ^ (calls * 0x9E3779B97F4A7C15u);
  snprintf(name, kTemporaryNameSize, "Facetkit-%016llx.tmp",
           static_cast<unsigned long long>(number));
}

bool replaceTextFile(const char* name, const char* text, size_t size) {
  return writeWholeFile(name, FileContent{text, size, true}, true) == WholeFileWrite::kWritten;
}
