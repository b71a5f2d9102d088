#pragma once

// What the stand-in's GIfTI reader and writer share.

#include "standin/base/growing_text.h"
#include "standin/mesh/host_surface.h"

namespace standin {

// The metadata names of the entries of AnatomyEntry, in its order. The
// reader takes each from the file's metadata, else the POINTSET array's; the
// writer puts them in the POINTSET array's, where the field's tools look.
constexpr const char* kGiftiAnatomyNames[kAnatomyEntryCount] = {
    "AnatomicalStructurePrimary", "AnatomicalStructureSecondary", "GeometricType"};

// When `surfacePath` ends in ".surf.gii" (any letter case), sets `labelPath`
// to the same name ending in ".label.gii", the file that holds the surface's
// colour values beside it, and returns true; otherwise returns false.
bool giftiLabelPath(const char* surfacePath, GrowingText* labelPath);

// Names of the record fields in a GIfTI file's metadata: the prefix and the
// field's name, "zandrovix.visible" for instance.
constexpr const char* kGiftiFieldPrefix = "zandrovix.";

}  // namespace standin
