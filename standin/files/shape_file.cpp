// Loading a shape file, FreeSurfer curv or GIfTI, for a surface; see
// shape_file.h.

#include "standin/files/shape_file.h"

#include <stdlib.h>

#include "standin/base/file_bytes.h"
#include "standin/files/surface_formats.h"

namespace standin {

namespace {

// The content alone decides the kind: the curv signature is tested first, then the GIfTI
// recogniser, and the file's name plays no part.
bool decodeShape(const unsigned char* data, size_t size, float** values, int32_t* count,
                 GrowingText* error) {
  if (isFreeSurferCurv(data, size)) return decodeShapeFreeSurfer(data, size, values, count, error);
  if (kGiftiFormat.recognise(data, size)) return decodeShapeGifti(data, size, values, count, error);
  error->append(size == 0 ? "the file is empty"
                          : "unknown file type (not a FreeSurfer curv or a GIfTI file)");
  return false;
}

}  // namespace

bool loadShapeFile(const char* path, HostSurface* surface, GrowingText* error) {
  GrowingText contents;
  if (!readFile(path, &contents)) {
    error->appendFormat("cannot read \"%s\"", path);
    return false;
  }
  float* values = nullptr;
  int32_t count = 0;
  // Decoding messages go into separate text so that the reported line reads "<path>: <reason>".
  GrowingText reason;
  if (!decodeShape(reinterpret_cast<const unsigned char*>(contents.text()), contents.length(),
                   &values, &count, &reason)) {
    error->appendFormat("\"%s\": %s", path, reason.text());
    return false;
  }
  // On a count mismatch the decoded values are freed and the surface keeps its old shape values.
  if (count != surface->vertexCount) {
    error->appendFormat("\"%s\": %d values, but the surface has %d vertices", path, count,
                        surface->vertexCount);
    free(values);
    return false;
  }
  // The old array is freed only after the new values are known to fit, and freeing a null pointer
  // does nothing.
  free(surface->shapeValues);
  surface->shapeValues = values;
  return true;
}

}  // namespace standin
