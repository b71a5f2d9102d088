/*
 * Holds the helpers for display fields and hemispheres. setOwnDisplayFields starts from the
 * sample's fields, centres on the bounding box of the finite vertices and clears the rotation.
 * hemisphereOfStructure and structureOfHemisphere map between a hemisphere and the structure names
 * CortexLeft and CortexRight. hemisphereOfFreeSurferName reads an lh. or rh. prefix from the base
 * name, and surfaceHemisphere prefers the stored hemisphere, else the sign of the sum of the x
 * coordinates.
 */
#include "standin/mesh/surface_anatomy.h"

#include <math.h>
#include <string.h>

namespace standin {

void setOwnDisplayFields(HostSurface* surface) {
  setSampleDisplayFields(surface);
  double low[3] = {0, 0, 0};
  double high[3] = {0, 0, 0};
  bool any = false;
  for (int32_t vertex = 0; vertex < surface->vertexCount; ++vertex) {
    const float* position = surface->positions + static_cast<size_t>(vertex) * 3;
    // Skipping non-finite vertices keeps NaN or infinity out of the centre.
    if (!isfinite(position[0]) || !isfinite(position[1]) || !isfinite(position[2])) continue;
    for (int axis = 0; axis < 3; ++axis) {
      // `any` seeds both bounds from the first finite vertex, so they are not pinned at 0. With no
      // finite vertex, the centre stays (0, 0, 0).
      if (!any || position[axis] < low[axis]) low[axis] = position[axis];
      if (!any || position[axis] > high[axis]) high[axis] = position[axis];
    }
    any = true;
  }
  // The middle of two floats lies within a float's range.
  for (int axis = 0; axis < 3; ++axis) {
    // Example: x values 10 and 30 give a centre x of 20.
    surface->meshCenter[axis] = static_cast<float>((low[axis] + high[axis]) / 2);
    surface->meshRotation[axis] = 0.0f;
  }
  surface->ownDisplayFields = 1;
}

Hemisphere hemisphereOfStructure(const char* structure) {
  if (structure == nullptr) return Hemisphere::kUnknown;
  if (strcmp(structure, structureOfHemisphere(Hemisphere::kLeft)) == 0) return Hemisphere::kLeft;
  if (strcmp(structure, structureOfHemisphere(Hemisphere::kRight)) == 0) return Hemisphere::kRight;
  return Hemisphere::kUnknown;
}

const char* structureOfHemisphere(Hemisphere hemisphere) {
  return hemisphere == Hemisphere::kLeft    ? "CortexLeft"
         : hemisphere == Hemisphere::kRight ? "CortexRight"
                                            : nullptr;
}

Hemisphere hemisphereOfFreeSurferName(const char* path) {
  const char* name = path;
  // The base name follows the last slash or backslash, so "/s/surf/lh.pial" gives "lh.pial" and
  // left. The prefix match is case-sensitive.
  for (const char* at = path; *at != '\0'; ++at) {
    if (*at == '/' || *at == '\\') name = at + 1;
  }
  if (strncmp(name, "lh.", 3) == 0) return Hemisphere::kLeft;
  if (strncmp(name, "rh.", 3) == 0) return Hemisphere::kRight;
  return Hemisphere::kUnknown;
}

Hemisphere surfaceHemisphere(const HostSurface& surface) {
  if (surface.hemisphere != Hemisphere::kUnknown) return surface.hemisphere;
  double sum = 0;
  for (int32_t vertex = 0; vertex < surface.vertexCount; ++vertex) {
    double x = surface.positions[static_cast<size_t>(vertex) * 3];
    if (isfinite(x)) sum += x;
  }
  // Example: x values -5 and 3 sum to -2, giving left. A sum of exactly 0, as with no vertices,
  // gives right.
  return sum < 0 ? Hemisphere::kLeft : Hemisphere::kRight;
}

}  // namespace standin
