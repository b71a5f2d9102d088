// The PLY row of the table of formats: PLY files, binary little-endian or
// ASCII, read by ply_file_read.cpp and ply_header.cpp, written (binary) by
// ply_file_write.cpp.

#include <string.h>

#include "standin/files/surface_file.h"
#include "standin/files/surface_formats.h"

namespace standin {

namespace {

bool startsWith(const unsigned char* data, size_t size, const char* prefix) {
  size_t length = strlen(prefix);
  return size >= length && memcmp(data, prefix, length) == 0;
}

bool recognisePly(const unsigned char* data, size_t size) {
  return startsWith(data, size, "ply\n") || startsWith(data, size, "ply\r\n");
}

bool decodePly(const char*, const unsigned char* data, size_t size, DecodedSurface* decoded,
               GrowingText* error) {
  return decodeSurfacePly(data, size, decoded, error);
}

bool savePly(const HostSurface& surface, const char* path, GrowingText* error) {
  GrowingText contents;
  if (!encodeSurfacePly(surface, &contents)) {
    error->appendFormat("cannot write \"%s\": out of memory", path);
    return false;
  }
  return writeWholeFile(path, contents, error);
}

}  // namespace

// A PLY file takes the sample's display fields for those its
// "comment zandrovix" lines do not name, whether it names any or none.
const SurfaceFormat kPlyFormat = {"PLY", ".ply", recognisePly, decodePly, savePly, nullptr, false};

}  // namespace standin
