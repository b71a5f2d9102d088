// The FreeSurfer row of the table of formats: reading and writing FreeSurfer
// triangle surfaces, and reading curv files of values per vertex; the
// formats are described in surface_formats.h and shape_file.h. Counts are
// checked against the file's size before anything is allocated. A surface
// file keeps no record fields: the surface gets display fields of its own,
// and the hemisphere its name gives.

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include "standin/files/shape_file.h"
#include "standin/files/surface_file.h"
#include "standin/files/surface_formats.h"
#include "standin/mesh/surface_anatomy.h"

namespace standin {

namespace {

const size_t kMagicSize = 3;
const unsigned char kTriangleMagic[kMagicSize] = {0xFF, 0xFF, 0xFE};
const unsigned char kQuadMagic[kMagicSize] = {0xFF, 0xFF, 0xFF};
// A curv file starts with the same bytes as a quad surface.
const unsigned char* const kCurvMagic = kQuadMagic;
// After its magic: the vertex count, the face count, the values per vertex.
const size_t kCurvHeaderSize = kMagicSize + 12;
// The "created by" line is free text; real ones are well under this.
const size_t kLongestCreatedByLine = 4096;

bool startsWithMagic(const unsigned char* data, size_t size, const unsigned char* magic) {
  return size >= kMagicSize && memcmp(data, magic, kMagicSize) == 0;
}

// Quad surfaces are recognised too, so that loading one says what it is.
bool recogniseFreeSurfer(const unsigned char* data, size_t size) {
  return startsWithMagic(data, size, kTriangleMagic) || startsWithMagic(data, size, kQuadMagic);
}

void appendBigEndian32(GrowingText* out, uint32_t value) {
  const char bytes[4] = {static_cast<char>((value >> 24) & 0xFF),
                         static_cast<char>((value >> 16) & 0xFF),
                         static_cast<char>((value >> 8) & 0xFF), static_cast<char>(value & 0xFF)};
  out->append(bytes, 4);
}

// The mesh alone: the format has no place for colour values or record fields.
bool saveFreeSurfer(const HostSurface& surface, const char* path, GrowingText* error) {
  GrowingText contents;
  contents.append(reinterpret_cast<const char*>(kTriangleMagic), kMagicSize);
  contents.append("created by the stand-in host Zandrovix.exe\n\n");
  appendBigEndian32(&contents, static_cast<uint32_t>(surface.vertexCount));
  appendBigEndian32(&contents, static_cast<uint32_t>(surface.triangleCount));
  for (size_t index = 0; index < static_cast<size_t>(surface.vertexCount) * 3; ++index) {
    uint32_t bits = 0;
    memcpy(&bits, &surface.positions[index], sizeof(bits));
    appendBigEndian32(&contents, bits);
  }
  for (size_t index = 0; index < static_cast<size_t>(surface.triangleCount) * 3; ++index) {
    appendBigEndian32(&contents, static_cast<uint32_t>(surface.triangles[index]));
  }
  return writeWholeFile(path, contents, error);
}

uint32_t bigEndian32(const unsigned char* bytes) {
  return (static_cast<uint32_t>(bytes[0]) << 24) | (static_cast<uint32_t>(bytes[1]) << 16) |
         (static_cast<uint32_t>(bytes[2]) << 8) | static_cast<uint32_t>(bytes[3]);
}

// The offset of the vertex count: after the magic bytes and the "created
// by" line with its line feed, and a second line feed when there is one.
bool findCounts(const unsigned char* data, size_t size, size_t* at, GrowingText* error) {
  size_t searched = size - kMagicSize;
  if (searched > kLongestCreatedByLine) searched = kLongestCreatedByLine;
  const void* feed = memchr(data + kMagicSize, '\n', searched);
  if (feed == nullptr) {
    error->append(searched == kLongestCreatedByLine
                      ? "the \"created by\" line of the FreeSurfer surface has no end"
                      : "the FreeSurfer surface ends inside its \"created by\" line");
    return false;
  }
  *at = static_cast<size_t>(static_cast<const unsigned char*>(feed) - data) + 1;
  if (*at < size && data[*at] == '\n') ++*at;
  return true;
}

bool decodeFreeSurfer(const char* path, const unsigned char* data, size_t size,
                      DecodedSurface* decoded, GrowingText* error) {
  if (startsWithMagic(data, size, kQuadMagic)) {
    error->append("a FreeSurfer quad surface (only triangle surfaces are read)");
    return false;
  }
  if (!startsWithMagic(data, size, kTriangleMagic)) {
    error->append("not a FreeSurfer triangle surface");
    return false;
  }
  size_t at = 0;
  if (!findCounts(data, size, &at, error)) return false;
  if (size - at < 8) {
    error->append("the FreeSurfer surface ends before its vertex and triangle counts");
    return false;
  }
  uint32_t vertices = bigEndian32(data + at);
  uint32_t triangles = bigEndian32(data + at + 4);
  at += 8;
  if (vertices > INT32_MAX || triangles > INT32_MAX) {
    error->appendFormat("the FreeSurfer surface has a negative count (%d vertices, %d triangles)",
                        static_cast<int32_t>(vertices), static_cast<int32_t>(triangles));
    return false;
  }
  // 12 bytes per vertex and per triangle; both counts are below 2^31.
  uint64_t needed = (static_cast<uint64_t>(vertices) + triangles) * 12;
  if (needed > size - at) {
    error->appendFormat(
        "the FreeSurfer surface is truncated: %u vertices and %u triangles need %llu bytes, "
        "%llu follow the counts",
        vertices, triangles, static_cast<unsigned long long>(needed),
        static_cast<unsigned long long>(size - at));
    return false;
  }
  HostSurface* surface = &decoded->surface;
  if (!allocateSurface(surface, vertices, triangles, error)) return false;
  for (size_t index = 0; index < static_cast<size_t>(vertices) * 3; ++index, at += 4) {
    uint32_t bits = bigEndian32(data + at);
    memcpy(&surface->positions[index], &bits, sizeof(bits));
  }
  for (size_t index = 0; index < static_cast<size_t>(triangles) * 3; ++index, at += 4) {
    surface->triangles[index] = static_cast<int32_t>(bigEndian32(data + at));
  }
  decoded->hemisphere = hemisphereOfFreeSurferName(path);
  return true;
}

}  // namespace

const SurfaceFormat kFreeSurferFormat = {
    "FreeSurfer", nullptr, recogniseFreeSurfer, decodeFreeSurfer, saveFreeSurfer, nullptr, true};

bool isFreeSurferCurv(const unsigned char* data, size_t size) {
  return startsWithMagic(data, size, kCurvMagic);
}

bool decodeShapeFreeSurfer(const unsigned char* data, size_t size, float** values, int32_t* count,
                           GrowingText* error) {
  if (!isFreeSurferCurv(data, size)) {
    error->append("not a FreeSurfer curv file");
    return false;
  }
  if (size < kCurvHeaderSize) {
    error->append("the FreeSurfer curv file ends before its counts");
    return false;
  }
  uint32_t vertices = bigEndian32(data + kMagicSize);
  uint32_t perVertex = bigEndian32(data + kMagicSize + 8);
  if (perVertex != 1) {
    error->appendFormat("the FreeSurfer curv file holds %u values per vertex, not 1", perVertex);
    return false;
  }
  if (!checkSurfaceSize(vertices, 0, error)) return false;
  uint64_t needed = static_cast<uint64_t>(vertices) * 4;
  if (needed > size - kCurvHeaderSize) {
    error->appendFormat(
        "the FreeSurfer curv file is truncated: %u values need %llu bytes, %llu follow the counts",
        vertices, static_cast<unsigned long long>(needed),
        static_cast<unsigned long long>(size - kCurvHeaderSize));
    return false;
  }
  // At least one element, so that a file of no values still gives values.
  *values = static_cast<float*>(malloc(vertices > 0 ? needed : 1));
  if (*values == nullptr) {
    error->append("out of memory");
    return false;
  }
  for (size_t vertex = 0; vertex < vertices; ++vertex) {
    uint32_t bits = bigEndian32(data + kCurvHeaderSize + vertex * 4);
    memcpy(&(*values)[vertex], &bits, sizeof(bits));
  }
  *count = static_cast<int32_t>(vertices);
  return true;
}

}  // namespace standin
