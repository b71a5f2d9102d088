/*
 * Manages the memory of a HostSurface. allocateSurface releases what was held, checks the size
 * limits, then allocates zeroed positions and triangles with calloc and the colour array through
 * the guarded allocator; releaseSurface frees all of them and resets every field to its default.
 * setSurfaceFileName keeps the surface's own copy of a name, and setSampleDisplayFields sets the
 * display fields. fillSurfaceRecord points the plug-in's record at the surface's colour array and
 * file name, so the record is usable only until the surface is released.
 */
#include "standin/mesh/host_surface.h"

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include "host/host_records.h"
#include "platform/guarded_memory.h"

namespace standin {

namespace {

template <typename T>
T* allocateZeroed(int32_t count, int32_t width) {
  // The product is taken in size_t, so widths up to 3 times the limits cannot overflow int32_t.
  size_t elements = static_cast<size_t>(count) * static_cast<size_t>(width);
  // At least one element, so that an empty mesh still has arrays.
  return static_cast<T*>(calloc(elements > 0 ? elements : 1, sizeof(T)));
}

// The colour array the plug-in writes into: exactly `count` values, ending
// at an unreadable page, so that a write past the last vertex faults at once.
int32_t* allocateColors(int32_t count) {
  const size_t elements = static_cast<size_t>(count);
  // Refuses a count whose byte size would not fit in size_t.
  if (elements > SIZE_MAX / sizeof(int32_t)) return nullptr;
  return static_cast<int32_t*>(allocateGuarded(elements * sizeof(int32_t)));
}

void setTriple(float* triple, float first, float second, float third) {
  triple[0] = first;
  triple[1] = second;
  triple[2] = third;
}

}  // namespace

// free and releaseGuarded are given pointers that may be null. The reset also clears the counts,
// hemisphere, anatomy, loadedFormat and ownDisplayFields, so releasing twice does no harm.
void releaseSurface(HostSurface* surface) {
  free(surface->positions);
  free(surface->triangles);
  releaseGuarded(surface->colors);
  free(surface->fileName);
  free(surface->shapeValues);
  *surface = HostSurface();
}

bool checkSurfaceSize(int64_t vertices, int64_t triangles, GrowingText* error) {
  // Vertices are checked before triangles and only the first excess is reported. The limits are
  // inclusive: 1<<26 vertices pass, and (1<<26)+1 fail.
  if (vertices > kMostSurfaceVertices) {
    error->appendFormat("the surface has %lld vertices, more than the %lld the host loads",
                        static_cast<long long>(vertices),
                        static_cast<long long>(kMostSurfaceVertices));
    return false;
  }
  if (triangles > kMostSurfaceTriangles) {
    error->appendFormat("the surface has %lld triangles, more than the %lld the host loads",
                        static_cast<long long>(triangles),
                        static_cast<long long>(kMostSurfaceTriangles));
    return false;
  }
  return true;
}

bool allocateSurface(HostSurface* surface, int64_t vertexCount, int64_t triangleCount,
                     GrowingText* error) {
  releaseSurface(surface);
  GrowingText unused;
  // The `error` argument is optional; the local sink lets the checks below append without testing
  // for null.
  GrowingText* reason = error != nullptr ? error : &unused;
  // Checked here because checkSurfaceSize tests only the upper limits.
  if (vertexCount < 0 || triangleCount < 0) {
    reason->append("a negative vertex or triangle count");
    return false;
  }
  if (!checkSurfaceSize(vertexCount, triangleCount, reason)) return false;
  // Both counts are now within int32_t.
  const int32_t vertices = static_cast<int32_t>(vertexCount);
  const int32_t triangles = static_cast<int32_t>(triangleCount);
  surface->positions = allocateZeroed<float>(vertices, 3);
  surface->colors = allocateColors(vertices);
  surface->triangles = allocateZeroed<int32_t>(triangles, 3);
  // If any one allocation failed, all three are freed, the others included, by releaseSurface.
  if (surface->positions == nullptr || surface->colors == nullptr ||
      surface->triangles == nullptr) {
    releaseSurface(surface);
    reason->append("out of memory");
    return false;
  }
  // The counts are set only on success, so a failed allocation leaves them zero.
  surface->vertexCount = vertices;
  surface->triangleCount = triangles;
  return true;
}

bool setSurfaceFileName(HostSurface* surface, const char* fileName) {
  size_t length = strlen(fileName);
  // The copy is made before the old name is freed, so on failure the old name stays, and passing
  // the surface's own fileName works.
  char* copy = static_cast<char*>(malloc(length + 1));
  if (copy == nullptr) return false;
  memcpy(copy, fileName, length + 1);
  free(surface->fileName);
  surface->fileName = copy;
  return true;
}

void setSampleDisplayFields(HostSurface* surface) {
  surface->visible = 1;
  surface->renderMode = 2;
  setTriple(surface->convexColor, 0.25f, 0.5f, 0.75f);
  setTriple(surface->concaveColor, 1.0f, 0.5f, 0.0f);
  setTriple(surface->meshCenter, 128.0f, 128.0f, 128.0f);
  setTriple(surface->meshRotation, 0.0f, 90.0f, -45.5f);
  surface->useStrips = 0;
  surface->stripElementCount = 0;
}

void fillSurfaceRecord(const HostSurface& surface, SurfaceRecord* record) {
  // Zeroing first leaves every byte not set below at zero.
  memset(record, 0, sizeof(SurfaceRecord));
  record->vertexCount = surface.vertexCount;
  record->triangleCount = surface.triangleCount;
  record->vertexColors = surface.colors;
  record->visible = surface.visible;
  record->renderMode = surface.renderMode;
  record->convexColor =
      ColorRgb{surface.convexColor[0], surface.convexColor[1], surface.convexColor[2]};
  record->concaveColor =
      ColorRgb{surface.concaveColor[0], surface.concaveColor[1], surface.concaveColor[2]};
  record->meshCenter = Vector3{surface.meshCenter[0], surface.meshCenter[1], surface.meshCenter[2]};
  record->meshRotation =
      Vector3{surface.meshRotation[0], surface.meshRotation[1], surface.meshRotation[2]};
  record->useStrips = surface.useStrips;
  record->stripElementCount = surface.stripElementCount;
  // The plug-in gets "" rather than null when there is no file name.
  record->fileName = surface.fileName != nullptr ? surface.fileName : "";
}

}  // namespace standin
