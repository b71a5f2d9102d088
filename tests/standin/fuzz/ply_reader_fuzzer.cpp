// The PLY reader on any bytes.

#include <cstddef>
#include <cstdint>

#include "surface_oracle.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  standin::HostSurface surface;
  standin::GrowingText error;
  // The PLY reader gets an empty name. The oracle then checks either the accepted mesh or that the
  // refusal left nothing behind.
  if (standin::decodeSurfaceFile(standin::kPlyFormat, "", data, size, &surface, &error)) {
    standin::checkAcceptedSurface(surface);
  } else {
    standin::checkRefusedSurface(surface, error);
  }
  // Runs on both paths, so whatever the reader allocated is freed.
  standin::releaseSurface(&surface);
  return 0;
}
