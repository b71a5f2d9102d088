#pragma once

// The surface file formats that the stand-in host reads and writes, in one
// table: each format is a row with its name, how a file is told to be one
// from its first bytes, how it is decoded and how it is saved. A row's
// reader only decodes: what every format needs (the size limit, the mesh
// check, the record fields, display fields and hemisphere) is done once by
// decodeSurfaceFile (surface_file.h). Loading, choosing the format for a
// save, --help and the error messages all read the table. A new format is a
// file of its own defining its row, that row in the table
// (surface_formats.cpp) with its extern below, its file in CMakeLists.txt,
// and its paragraph in docs/standin.md.
//
// - PLY (.ply; ply_format.cpp), which common mesh viewers open whatever the
//   file's extension; read in binary little-endian or ASCII, written binary
//   little-endian:
//     element vertex N: float x, y, z; uchar red, green, blue; int zv_color
//     element face M:   list uchar int vertex_indices (triangles)
//   zv_color is the exact stored colour value; red, green and blue are for
//   viewers, the colour the vertex is shown in (standin/mesh/shown_color.h).
//   Every other record field is a header line
//   "comment zandrovix <field> <values>".
// - FreeSurfer triangle surfaces (lh.pial, rh.white, ...; freesurfer_file.cpp),
//   which have no ending of their own: the bytes FF FF FE, a "created by" line ended by one or two
//   line feeds, the vertex and triangle counts, x, y, z of each vertex and the
//   three corners of each triangle, all big-endian 32-bit; whatever follows
//   (the volume information, tags) is ignored, and nothing but the mesh is
//   written. Quad surfaces (FF FF FF) are told apart and refused.
// - GIfTI (.gii, .surf.gii; gifti_format.cpp): read with expat and zlib
//   (gifti_file_read.cpp), written through libgiftiio, in native builds only;
//   the Windows build says that it cannot. A .surf.gii name gives a surface
//   file of the mesh alone and the colour values in a .label.gii beside it,
//   which loading the .surf.gii reads back.

#include <stddef.h>

#include "standin/base/growing_text.h"
#include "standin/mesh/host_surface.h"

namespace standin {

// What a format's reader makes of a file: the mesh, the record fields it
// found and a hemisphere hint. decodeSurfaceFile makes the surface of it.
struct DecodedSurface {
  // The mesh (made with allocateSurface, which holds the size limit), its
  // colour values and the anatomy that the file names. Its record fields
  // are not read; the mesh is checked after the reader.
  HostSurface surface;
  // The record fields (kSurfaceFields, surface_file.h) the file keeps, over
  // the sample's display fields that it starts with; `keepsFields` when the
  // file named any.
  HostSurface fields;
  bool keepsFields = false;
  // The hemisphere that something beyond the anatomy gives (a file name);
  // kUnknown for none.
  Hemisphere hemisphere = Hemisphere::kUnknown;
};

struct SurfaceFormat {
  // As error messages name it: "PLY".
  const char* name;
  // The end of a file name (any letter case) that asks for this format when
  // saving; null for a format without one.
  const char* saveNameEnding;
  // Whether `data` (all of a file, or at least its first 4096 bytes) is a
  // file of this format.
  bool (*recognise)(const unsigned char* data, size_t size);
  // Decodes the file at `path`, whose bytes are `data`, into `decoded`.
  // Returns false with one line in `error` when it is not a valid file
  // (what `decoded` holds then is released by the caller).
  bool (*decode)(const char* path, const unsigned char* data, size_t size, DecodedSurface* decoded,
                 GrowingText* error);
  // Writes `surface` to `path`; null for a format that is only read.
  bool (*save)(const HostSurface& surface, const char* path, GrowingText* error);
  // Sets `companion` to the second file that saving under `path` writes
  // beside it and returns true, or returns false when it writes none; null
  // for a format that always writes one file.
  bool (*companionPath)(const char* path, GrowingText* companion);
  // What a file that keeps no record fields is shown with: display fields
  // made for its mesh (setOwnDisplayFields; drawn from its lateral side) when
  // true, the sample's when false.
  bool ownDisplayFieldsUnlessKept;
};

// The rows, each defined in its format's file.
extern const SurfaceFormat kPlyFormat;
extern const SurfaceFormat kFreeSurferFormat;
extern const SurfaceFormat kGiftiFormat;

// The table, in the order the formats are named in lists.
extern const SurfaceFormat* const kSurfaceFormats[];
extern const int kSurfaceFormatCount;

// The format the sample surface, loaded from no file, is saved in under a
// name without a known ending.
extern const SurfaceFormat& kSampleSaveFormat;

// The format whose content `data` is, or null for none.
const SurfaceFormat* surfaceFormatOfContent(const unsigned char* data, size_t size);

// The format a surface saved under `path` is written in: the one whose
// saveNameEnding the name ends in, else `loaded` (the format the surface was
// loaded from), else kSampleSaveFormat.
const SurfaceFormat& surfaceFormatForName(const char* path, const SurfaceFormat* loaded);

// Appends the formats' names as a list, the last two joined by `lastJoin`
// (" or ": "PLY, FreeSurfer or GIfTI"), only those for which `named` is true
// when it is given.
void appendSurfaceFormatNames(GrowingText* out, const char* lastJoin,
                              bool (*named)(const SurfaceFormat&) = nullptr);

// Appends `surface` as a PLY file to `out`. The file name is not stored.
// Returns false when memory runs out.
bool encodeSurfacePly(const HostSurface& surface, GrowingText* out);

// Decodes the PLY file in `data` into `decoded`: any binary little-endian or
// ASCII PLY file whose vertices have x, y and z and whose faces are
// triangles; the "comment zandrovix" lines are its record fields, and
// colours without zv_color come from red, green and blue, or are 0. Returns
// false with one line in `error` when the file is not such a file.
bool decodeSurfacePly(const unsigned char* data, size_t size, DecodedSurface* decoded,
                      GrowingText* error);

// Whether this build reads and writes GIfTI files.
extern const bool kGiftiAvailable;

// Decodes the GIfTI file in `data` into `decoded`: the POINTSET and TRIANGLE
// arrays, the colour values from a per-vertex INT32 array, or from an RGBA
// array when there is none, the record fields kept in the file's metadata,
// and the anatomy it names, in the file's or the POINTSET array's metadata.
// Returns false with one line in `error` for a file that is not such a file,
// whose arrays hold more or less data than their dimensions give, refers to
// an external data file, or when the build has no GIfTI.
bool decodeSurfaceGifti(const unsigned char* data, size_t size, DecodedSurface* decoded,
                        GrowingText* error);

// Replaces the colour values of `surface` with those of the GIfTI file in
// `data`: its first INT32 array of one value per vertex (a label file's).
// Returns false with one line in `error`, `surface` unchanged, when it holds
// none or is not a valid GIfTI file, or the build has no GIfTI.
bool decodeGiftiColorValues(const unsigned char* data, size_t size, HostSurface* surface,
                            GrowingText* error);

// Writes `surface` to `path` as GIfTI: the POINTSET and TRIANGLE arrays with
// the anatomy the surface's file named (its structure, else the hemisphere
// worked out) in the POINTSET array's metadata, and the record fields in the
// file's. A .surf.gii name gives that alone, and the colour values in a
// label file beside it (giftiLabelPath), each distinct value a label keyed
// by it, colour codes in their colour and other values clear. Any other name
// gives one file, with an INT32 array of the exact colour values and an RGBA
// array of the colours the vertices are shown in, for viewers. Returns false
// with a message in `error` when a file cannot be written or the build has
// no GIfTI.
bool saveSurfaceGifti(const HostSurface& surface, const char* path, GrowingText* error);

}  // namespace standin
