#pragma once

// Shape files: one value per vertex of a surface, its sulcal depth or
// curvature, whose sign decides whether the surface is shown convex or
// concave there (standin/mesh/surface_shape.h). An inflated surface is
// shaded so by the values of the folded one. Two kinds, told apart by their
// content:
//
// - FreeSurfer "curv" files (lh.sulc, lh.curv, ...; freesurfer_file.cpp):
//   the bytes FF FF FF, then the vertex count, the face count and the values
//   per vertex (1), then one float per vertex, all big-endian 32-bit.
// - GIfTI files (.shape.gii, .func.gii; gifti_file_read.cpp): the first
//   array of one 32-bit float per vertex; the Windows build says that it
//   cannot read them.

#include <stddef.h>
#include <stdint.h>

#include "standin/base/growing_text.h"
#include "standin/mesh/host_surface.h"

namespace standin {

// Reads the shape file at `path` and gives its values to `surface`, whose
// vertex count they must match. Returns false with one line in `error` that
// names the file and what is wrong with it, leaving `surface` as it was.
bool loadShapeFile(const char* path, HostSurface* surface, GrowingText* error);

// Whether `data` (at least its first bytes) starts as a FreeSurfer curv
// file does.
bool isFreeSurferCurv(const unsigned char* data, size_t size);

// Reads the FreeSurfer curv file in `data`: its values become `*values`,
// the caller's to free, and their number `*count`. Returns false with a
// message in `error` when `data` is not a complete curv file of one value
// per vertex.
bool decodeShapeFreeSurfer(const unsigned char* data, size_t size, float** values, int32_t* count,
                           GrowingText* error);

// Reads the GIfTI file in `data` as decodeShapeFreeSurfer reads a curv
// file, from its first array of one 32-bit float per vertex. Returns false
// with one line in `error` when it has none, is not a valid GIfTI file, or
// when the build has no GIfTI.
bool decodeShapeGifti(const unsigned char* data, size_t size, float** values, int32_t* count,
                      GrowingText* error);

}  // namespace standin
