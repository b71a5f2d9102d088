#pragma once

// Surface files of the stand-in host, whatever their format: loading a file
// (its format told from its content; what every format needs beyond its
// reader done here once), saving one (its format chosen by its name), and
// the record fields that files keep as text. The formats themselves are in
// surface_formats.h.

#include <stddef.h>
#include <stdint.h>

#include "standin/base/file_bytes.h"
#include "standin/base/growing_text.h"
#include "standin/mesh/host_surface.h"

namespace standin {

struct SurfaceFormat;

// Writes `surface` to the file at `path`, in the format that
// surfaceFormatForName chooses for the name and the surface's loaded format.
// With Existing::kKeep no file of the save replaces one that exists: the user
// did not agree to it. Returns false with a message in `error` when a file
// cannot be written.
bool saveSurfaceFile(const HostSurface& surface, const char* path, Existing existing,
                     GrowingText* error);

// Whether saving `surface` under `path` would write over a file that exists:
// the file of that name, or the second file its format writes beside it.
bool saveReplacesAFile(const HostSurface& surface, const char* path);

// Writes `contents` to the file at `path` as the plug-in writes its text
// file (platform/text_file.h): whole and flushed, or the file as it was,
// with nothing set on it lost; during a save, a file that exists is replaced
// only as the save allows (outside one, never). Returns false with a message
// in `error` when it is not written.
bool writeWholeFile(const char* path, const GrowingText& contents, GrowingText* error);

// Loads the surface file at `path` into `surface`, whose file name becomes
// `path` and whose loadedFormat that format, in whichever format of the table
// its content is (decodeSurfaceFile). Returns false with one line in `error`
// that names the file and what is wrong with it.
bool loadSurfaceFile(const char* path, HostSurface* surface, GrowingText* error);

// Makes `surface` (replacing it; file name and loadedFormat unset) from
// `data`, the bytes of a file of `format` at `path`: the format's reader
// decodes them, and then, the same for every format, the mesh is checked
// (checkSurfaceMesh), the record fields come from the file, else display
// fields made for the mesh or the sample's, as the row says, and the
// hemisphere is the one the file's anatomy names, else the reader's hint.
// Returns false with one line in `error`, and `surface` empty, when the file
// is not valid.
bool decodeSurfaceFile(const SurfaceFormat& format, const char* path, const unsigned char* data,
                       size_t size, HostSurface* surface, GrowingText* error);

// Whether `surface` is a mesh the host can use: every coordinate a finite
// number, every triangle corner one of its vertices. Otherwise appends to
// `error` the first vertex or triangle that is not.
bool checkSurfaceMesh(const HostSurface& surface, GrowingText* error);

// The record fields that files keep as text ("comment zandrovix" lines in
// PLY, metadata in GIfTI), in file order, and with them ownDisplayFields.
struct SurfaceField {
  const char* name;
  bool isFloat;
  int count;
  // Where the field lives in a HostSurface.
  size_t offset;
};
extern const SurfaceField kSurfaceFields[];
extern const int kSurfaceFieldCount;

// Appends the values of `field` in `surface`, each after a blank, floats
// with "%.9g" so that they read back exactly.
void appendSurfaceFieldValues(GrowingText* out, const HostSurface& surface,
                              const SurfaceField& field);

// Reads one value of `field` from `text` (all of it) into the 4 bytes at
// `slot`. Returns false when `text` is not such a value.
bool parseSurfaceFieldValue(const char* text, const SurfaceField& field, char* slot);

}  // namespace standin
