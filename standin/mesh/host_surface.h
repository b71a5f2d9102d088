#pragma once

// The stand-in host's current surface: the mesh, the per-vertex colour
// values that the plug-in writes into, and every field of the surface record.

#include <stdint.h>

#include "standin/base/growing_text.h"

struct SurfaceRecord;

namespace standin {

struct SurfaceFormat;

// Which half of the brain a surface holds; it decides the side that the
// `lateral` and `medial` views look from.
enum class Hemisphere : int8_t { kUnknown, kLeft, kRight };

// What a surface file says of the brain beyond its mesh, kept so that a save
// writes it back: the structure (CortexLeft, ...), the secondary structure
// (Pial, ...) and the kind of surface (Anatomical, Inflated, ...), as GIfTI
// metadata names them.
enum AnatomyEntry { kStructurePrimary, kStructureSecondary, kGeometricType, kAnatomyEntryCount };
// The longest value kept, with its terminator; those values are single words.
constexpr int kAnatomyTextSize = 64;

struct HostSurface {
  int32_t vertexCount = 0;
  int32_t triangleCount = 0;
  // x, y, z of each vertex.
  float* positions = nullptr;
  // Three vertex indexes per triangle.
  int32_t* triangles = nullptr;
  // One value per vertex, exactly, ending at an unreadable page; never null
  // once the surface is made, even with no vertices (then the address of
  // that page), since the record hands the address to the plug-in.
  int32_t* colors = nullptr;
  int32_t visible = 0;
  int32_t renderMode = 0;
  float convexColor[3] = {0, 0, 0};
  float concaveColor[3] = {0, 0, 0};
  float meshCenter[3] = {0, 0, 0};
  float meshRotation[3] = {0, 0, 0};
  int32_t useStrips = 0;
  int32_t stripElementCount = 0;
  // The surface file's name; the host's own text.
  char* fileName = nullptr;
  // The hemisphere that the surface file names (GIfTI metadata, a FreeSurfer
  // file name); kUnknown when it names none.
  Hemisphere hemisphere = Hemisphere::kUnknown;
  // The entries of AnatomyEntry that the surface file named; "" for none.
  char anatomy[kAnatomyEntryCount][kAnatomyTextSize] = {};
  // 1 when the display fields were made for this mesh, for a file that holds
  // none (as its format's row says): such a surface is looked at from its lateral
  // side by default, not by the record's rotation. Files this host saves keep
  // it with the record fields, so that the surface loads back looking the same.
  int32_t ownDisplayFields = 0;
  // The format of the file the surface was loaded from; null for the sample.
  // A save under a name without a known ending keeps it.
  const SurfaceFormat* loadedFormat = nullptr;
  // One value per vertex from a shape file (sulcal depth or curvature), whose
  // sign decides convex or concave there (surface_shape.h); null without
  // one, and then the mesh's own shape decides.
  float* shapeValues = nullptr;
};

// Gives back the surface's memory and leaves it empty.
void releaseSurface(HostSurface* surface);

// The most vertices and triangles of a surface the host holds, whatever made
// it: beyond any cortex, and within what a test machine's memory holds.
constexpr int64_t kMostSurfaceVertices = int64_t{1} << 26;
constexpr int64_t kMostSurfaceTriangles = int64_t{1} << 27;

// Whether a surface of `vertices` and `triangles` is within those limits.
// Otherwise appends one line to `error`. allocateSurface checks it; a reader
// may check declared counts earlier, before buffers of its own.
bool checkSurfaceSize(int64_t vertices, int64_t triangles, GrowingText* error);

// Makes room for `vertexCount` vertices and `triangleCount` triangles
// (positions, colours and triangles zeroed), after releasing what `surface`
// held. Returns false, appending one line to `error` when given, when a
// count is negative or beyond the limits above (nothing allocated) or
// memory runs out.
bool allocateSurface(HostSurface* surface, int64_t vertexCount, int64_t triangleCount,
                     GrowingText* error = nullptr);

// Replaces the surface's file name with a copy of `fileName`.
bool setSurfaceFileName(HostSurface* surface, const char* fileName);

// Sets the record fields that describe a display, not the mesh, to the
// sample surface's values: visible 1, render mode 2, convex colour
// (0.25, 0.5, 0.75), concave colour (1, 0.5, 0), centre (128, 128, 128),
// rotation (0, 90, -45.5), no strips.
void setSampleDisplayFields(HostSurface* surface);

// Fills all 168 bytes of `record` from `surface`: the reserved bytes zero,
// the colour array and file name the surface's own.
void fillSurfaceRecord(const HostSurface& surface, SurfaceRecord* record);

}  // namespace standin
