// GIfTI in builds without libgiftiio (the Windows stand-in host): every
// attempt says plainly that this build cannot.

#include "standin/files/shape_file.h"
#include "standin/files/surface_formats.h"

namespace standin {

// Tells callers that this build cannot handle GIfTI files.
const bool kGiftiAvailable = false;

// Every GIfTI entry point here appends a reason to error and returns false, leaving its outputs
// untouched.
bool decodeSurfaceGifti(const unsigned char*, size_t, DecodedSurface*, GrowingText* error) {
  error->append("a GIfTI file, which this build of Zandrovix.exe cannot read (it reads ");
  // Lists the name of every other format, joined by " and ". The predicate leaves out GIfTI by
  // comparing addresses with kGiftiFormat.
  appendSurfaceFormatNames(error, " and ",
                           [](const SurfaceFormat& format) { return &format != &kGiftiFormat; });
  error->append(" surfaces)");
  return false;
}

bool decodeGiftiColorValues(const unsigned char*, size_t, HostSurface*, GrowingText* error) {
  error->append("a GIfTI file, which this build of Zandrovix.exe cannot read");
  return false;
}

bool decodeShapeGifti(const unsigned char*, size_t, float**, int32_t*, GrowingText* error) {
  error->append(
      "a GIfTI file, which this build of Zandrovix.exe cannot read (it reads FreeSurfer curv "
      "files)");
  return false;
}

bool saveSurfaceGifti(const HostSurface&, const char* path, GrowingText* error) {
  error->appendFormat(
      "cannot write \"%s\": this build of Zandrovix.exe cannot save GIfTI files (save as .ply)",
      path);
  return false;
}

}  // namespace standin
