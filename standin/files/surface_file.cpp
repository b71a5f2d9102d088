// Loading and saving surface files whatever their format, by the table of
// formats, and what every format needs beyond its reader, done once.

#include <math.h>
#include <string.h>

#include "platform/library_loader.h"
#include "platform/text_file.h"
#include "standin/base/file_bytes.h"
#include "standin/files/surface_file.h"
#include "standin/files/surface_formats.h"
#include "standin/mesh/surface_anatomy.h"

namespace standin {

bool checkSurfaceMesh(const HostSurface& surface, GrowingText* error) {
  for (int32_t vertex = 0; vertex < surface.vertexCount; ++vertex) {
    const float* position = surface.positions + static_cast<size_t>(vertex) * 3;
    if (!isfinite(position[0]) || !isfinite(position[1]) || !isfinite(position[2])) {
      error->appendFormat("vertex %d has a coordinate that is not a finite number", vertex);
      return false;
    }
  }
  for (int32_t triangle = 0; triangle < surface.triangleCount; ++triangle) {
    const int32_t* corners = surface.triangles + static_cast<size_t>(triangle) * 3;
    for (int corner = 0; corner < 3; ++corner) {
      if (corners[corner] < 0 || corners[corner] >= surface.vertexCount) {
        error->appendFormat("triangle %d has a corner outside the %d vertices", triangle,
                            surface.vertexCount);
        return false;
      }
    }
  }
  return true;
}

namespace {

// Copies only the fields listed in kSurfaceFields, each by its byte offset, as count values of 4
// bytes each, so every float or int field in the table must be 4 bytes wide. The mesh arrays and
// the file name are not in the loop and are left as they are in `to`.
void copySurfaceFields(const HostSurface& from, HostSurface* to) {
  for (int index = 0; index < kSurfaceFieldCount; ++index) {
    const SurfaceField& field = kSurfaceFields[index];
    memcpy(reinterpret_cast<char*>(to) + field.offset,
           reinterpret_cast<const char*>(&from) + field.offset,
           static_cast<size_t>(field.count) * 4);
  }
}

}  // namespace

bool decodeSurfaceFile(const SurfaceFormat& format, const char* path, const unsigned char* data,
                       size_t size, HostSurface* surface, GrowingText* error) {
  // Releasing first means every failure below returns with `surface` empty.
  releaseSurface(surface);
  DecodedSurface decoded;
  // This must come before the reader runs: the reader writes only the fields the file names over
  // these, and every other field keeps the sample's value.
  setSampleDisplayFields(&decoded.fields);
  // The mesh is checked only when the reader succeeded. On either failure the partly decoded mesh
  // is released here, and `surface` is still empty from the release above.
  if (!format.decode(path, data, size, &decoded, error) ||
      !checkSurfaceMesh(decoded.surface, error)) {
    releaseSurface(&decoded.surface);
    return false;
  }
  *surface = decoded.surface;
  // When the file named fields, or the row wants the sample's fields, the collected fields are
  // copied (the sample's values where the file named none). Otherwise the centre comes from the
  // mesh. For example, a row with ownDisplayFieldsUnlessKept true, reading a file that names no
  // field, gets setOwnDisplayFields.
  if (decoded.keepsFields || !format.ownDisplayFieldsUnlessKept) {
    copySurfaceFields(decoded.fields, surface);
  } else {
    setOwnDisplayFields(surface);
  }
  // An empty primary structure means the file named none, so null is passed and kUnknown results.
  // The anatomy the file names wins over the reader's hint, which is used only as a fallback.
  const char* structure = surface->anatomy[kStructurePrimary];
  surface->hemisphere = hemisphereOfStructure(structure[0] != '\0' ? structure : nullptr);
  if (surface->hemisphere == Hemisphere::kUnknown) surface->hemisphere = decoded.hemisphere;
  return true;
}

bool loadSurfaceFile(const char* path, HostSurface* surface, GrowingText* error) {
  // Release first, so the surface is empty whenever this returns false.
  releaseSurface(surface);
  GrowingText contents;
  if (!readFile(path, &contents)) {
    error->appendFormat("cannot read \"%s\"", path);
    return false;
  }
  const unsigned char* data = reinterpret_cast<const unsigned char*>(contents.text());
  GrowingText reason;
  // The format is told from the bytes alone; the first row of the table whose recogniser accepts
  // them wins, whatever the file's name.
  const SurfaceFormat* format = surfaceFormatOfContent(data, contents.length());
  if (format == nullptr) {
    // An empty file gets its own message. Any other unrecognised file lists the table's names,
    // such as "unknown file type (not A, B or C)".
    if (contents.empty()) {
      reason.append("the file is empty");
    } else {
      reason.append("unknown file type (not ");
      appendSurfaceFormatNames(&reason, " or ");
      reason.append(")");
    }
  }
  // Either failure ends as a single line: the quoted path, then the reason from content detection
  // or from the reader.
  if (format == nullptr ||
      !decodeSurfaceFile(*format, path, data, contents.length(), surface, &reason)) {
    error->appendFormat("\"%s\": %s", path, reason.text());
    return false;
  }
  // The name is set only after a successful decode. When copying it fails, the decoded surface is
  // released so that no half-set surface is returned.
  if (!setSurfaceFileName(surface, path)) {
    releaseSurface(surface);
    error->append("out of memory");
    return false;
  }
  // Recorded so that a later save under a name with no known ending writes this same format.
  surface->loadedFormat = format;
  return true;
}

namespace {

// Whether the save under way may write over files that exist; writeWholeFile
// applies it to every file of the save, so that no format has its own rule.
Existing existingOfSave = Existing::kKeep;

}  // namespace

bool writeWholeFile(const char* path, const GrowingText& contents, GrowingText* error) {
  // As the plug-in writes its text file: an existing file is replaced whole
  // or stays as it was, and a file made anew is removed again on failure.
  const FileContent content = {contents.text(), contents.length(), false};
  // Replacing is allowed only while saveSurfaceFile has set kReplace. Outside a save,
  // existingOfSave is kKeep, so existing files are never replaced.
  switch (::writeWholeFile(path, content, existingOfSave == Existing::kReplace)) {
    case WholeFileWrite::kWritten:
      return true;
    case WholeFileWrite::kNotOpened:
      error->appendFormat("cannot create \"%s\"", path);
      return false;
    case WholeFileWrite::kExists:
      error->appendFormat("\"%s\" exists, and replacing it was not asked for", path);
      return false;
    case WholeFileWrite::kNotWritten:
      // Write failures share the generic message after the switch, as would any value the switch
      // does not list.
      break;
  }
  error->appendFormat("cannot write \"%s\"", path);
  return false;
}

bool saveReplacesAFile(const HostSurface& surface, const char* path) {
  if (placeExists(path)) return true;
  // The format is chosen in the same way saveSurfaceFile chooses it, so the companion checked is
  // the one that a save would write.
  const SurfaceFormat& format = surfaceFormatForName(path, surface.loadedFormat);
  GrowingText companion;
  // A format without companionPath, or one that writes no companion under this name, is judged by
  // the main file alone.
  return format.companionPath != nullptr && format.companionPath(path, &companion) &&
         placeExists(companion.text());
}

bool saveSurfaceFile(const HostSurface& surface, const char* path, Existing existing,
                     GrowingText* error) {
  const SurfaceFormat& format = surfaceFormatForName(path, surface.loadedFormat);
  // A format that is only read is refused before anything is written.
  if (format.save == nullptr) {
    error->appendFormat("cannot write \"%s\": %s files are only read", path, format.name);
    return false;
  }
  // The rule is set only for the duration of format.save, so each writeWholeFile call inside it,
  // for the main file and any companion, obeys it. Resetting to kKeep afterwards keeps later
  // writes from replacing files.
  existingOfSave = existing;
  bool saved = format.save(surface, path, error);
  existingOfSave = Existing::kKeep;
  return saved;
}

}  // namespace standin
