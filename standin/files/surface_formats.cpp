// The table of surface file formats, and finding a format in it.

#include "standin/files/surface_formats.h"

#include <string.h>

namespace standin {

// Order matters: content detection and name matching both take the first row that matches, and
// lists name the formats in this order.
const SurfaceFormat* const kSurfaceFormats[] = {
    &kPlyFormat,
    &kFreeSurferFormat,
    &kGiftiFormat,
};
// Derived from the array's size, so adding a row updates the count.
const int kSurfaceFormatCount =
    static_cast<int>(sizeof(kSurfaceFormats) / sizeof(kSurfaceFormats[0]));

// The host's own format, which keeps every record field.
const SurfaceFormat& kSampleSaveFormat = kPlyFormat;

// Null when no recogniser accepts the data.
const SurfaceFormat* surfaceFormatOfContent(const unsigned char* data, size_t size) {
  for (int index = 0; index < kSurfaceFormatCount; ++index) {
    if (kSurfaceFormats[index]->recognise(data, size)) return kSurfaceFormats[index];
  }
  return nullptr;
}

// Endings are matched in table order, ignoring letter case. Example: a sample surface (loaded
// null) saved under a name that matches no ending is written as kSampleSaveFormat.
const SurfaceFormat& surfaceFormatForName(const char* path, const SurfaceFormat* loaded) {
  for (int index = 0; index < kSurfaceFormatCount; ++index) {
    const SurfaceFormat& format = *kSurfaceFormats[index];
    if (format.saveNameEnding != nullptr && endsWithAnyCase(path, format.saveNameEnding)) {
      return format;
    }
  }
  return loaded != nullptr ? *loaded : kSampleSaveFormat;
}

// The first pass counts the names to be written, so that the second pass knows which join comes
// last. Example: with three names and " or ", the joins are ", " (written 1) and then " or "
// (written 2, since 2 + 1 == 3), giving "A, B or C". A single name gets no join.
void appendSurfaceFormatNames(GrowingText* out, const char* lastJoin,
                              bool (*named)(const SurfaceFormat&)) {
  int count = 0;
  for (int index = 0; index < kSurfaceFormatCount; ++index) {
    if (named == nullptr || named(*kSurfaceFormats[index])) ++count;
  }
  int written = 0;
  for (int index = 0; index < kSurfaceFormatCount; ++index) {
    if (named != nullptr && !named(*kSurfaceFormats[index])) continue;
    if (written > 0) out->append(written + 1 == count ? lastJoin : ", ");
    out->append(kSurfaceFormats[index]->name);
    ++written;
  }
}

}  // namespace standin
