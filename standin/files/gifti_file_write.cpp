// Writing GIfTI surfaces, and the label files beside .surf.gii surfaces,
// through libgiftiio.

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "host/host_color_value.h"
#include "standin/files/gifti_library.h"
#include "standin/files/surface_file.h"
#include "standin/files/surface_formats.h"
#include "standin/mesh/shown_color.h"
#include "standin/mesh/surface_anatomy.h"

namespace standin {

const bool kGiftiAvailable = true;

namespace {

const char* const kColorValuesName = "zandrovix colour values";
const char* const kViewerColorsName = "zandrovix viewer colours";

// Sets `array` to `intent` and `datatype` with `rows` x `columns` values
// (one dimension when `columns` is 0), row-major, compressed, in this
// machine's byte order, and gives it zeroed data.
bool shapeArray(giiDataArray* array, int intent, int datatype, int32_t rows, int columns,
                const char* name) {
  gifti_set_DA_defaults(array);
  array->intent = intent;
  array->datatype = datatype;
  int swapsize = 0;
  gifti_datatype_sizes(datatype, &array->nbyper, &swapsize);
  array->ind_ord = GIFTI_IND_ORD_ROW_MAJOR;
  array->num_dim = columns > 0 ? 2 : 1;
  array->dims[0] = rows;
  array->dims[1] = columns > 0 ? columns : 0;
  array->nvals = static_cast<long long>(rows) * (columns > 0 ? columns : 1);
  array->encoding = GIFTI_ENCODING_B64GZ;
  array->endian = gifti_get_this_endian();
  size_t bytes = static_cast<size_t>(array->nvals) * static_cast<size_t>(array->nbyper);
  array->data = calloc(bytes > 0 ? bytes : 1, 1);
  if (array->data == nullptr) return false;
  return name == nullptr || gifti_add_to_meta(&array->meta, "Name", name, 1) == 0;
}

// Puts the surface's anatomy into `meta`: what its file named, and the
// structure of the hemisphere worked out where it named none.
bool addAnatomy(const HostSurface& surface, nvpairs* meta) {
  for (int entry = 0; entry < kAnatomyEntryCount; ++entry) {
    const char* value = surface.anatomy[entry];
    if (value[0] == '\0' && entry == kStructurePrimary) {
      value = structureOfHemisphere(surfaceHemisphere(surface));
    }
    if (value == nullptr || value[0] == '\0') continue;
    if (gifti_add_to_meta(meta, kGiftiAnatomyNames[entry], value, 1) != 0) return false;
  }
  return true;
}

// The surface's mesh, and its colour values unless they go to a label file.
bool buildImage(const HostSurface& surface, bool withColors, gifti_image* image) {
  if (gifti_add_empty_darray(image, withColors ? 4 : 2) != 0) return false;
  giiDataArray** arrays = image->darray;
  int32_t vertices = surface.vertexCount;
  if (!shapeArray(arrays[0], NIFTI_INTENT_POINTSET, NIFTI_TYPE_FLOAT32, vertices, 3, nullptr) ||
      !addAnatomy(surface, &arrays[0]->meta) ||
      !shapeArray(arrays[1], NIFTI_INTENT_TRIANGLE, NIFTI_TYPE_INT32, surface.triangleCount, 3,
                  nullptr)) {
    return false;
  }
  size_t count = static_cast<size_t>(vertices);
  memcpy(arrays[0]->data, surface.positions, count * 3 * sizeof(float));
  memcpy(arrays[1]->data, surface.triangles,
         static_cast<size_t>(surface.triangleCount) * 3 * sizeof(int32_t));
  for (int index = 0; index < kSurfaceFieldCount; ++index) {
    const SurfaceField& field = kSurfaceFields[index];
    GrowingText name;
    GrowingText value;
    name.appendFormat("%s%s", kGiftiFieldPrefix, field.name);
    appendSurfaceFieldValues(&value, surface, field);
    // The values each follow a blank; the first blank is not kept.
    if (gifti_add_to_meta(&image->meta, name.text(), value.text() + 1, 1) != 0) return false;
  }
  if (!withColors) return true;
  if (!shapeArray(arrays[2], NIFTI_INTENT_NONE, NIFTI_TYPE_INT32, vertices, 0, kColorValuesName) ||
      !shapeArray(arrays[3], NIFTI_INTENT_RGBA_VECTOR, NIFTI_TYPE_UINT8, vertices, 4,
                  kViewerColorsName)) {
    return false;
  }
  memcpy(arrays[2]->data, surface.colors, count * sizeof(int32_t));
  // What viewers show: each vertex as it is shown in pictures, opaque.
  SurfaceShape shape;
  if (!computeSurfaceShape(surface, &shape)) return false;
  unsigned char* rgba = static_cast<unsigned char*>(arrays[3]->data);
  for (int32_t vertex = 0; vertex < vertices; ++vertex) {
    unsigned char* color = rgba + static_cast<size_t>(vertex) * 4;
    shownVertexColor(surface, shape, vertex, color);
    color[3] = 255;
  }
  releaseSurfaceShape(&shape);
  return true;
}

int compareValues(const void* left, const void* right) {
  int32_t first = *static_cast<const int32_t*>(left);
  int32_t second = *static_cast<const int32_t*>(right);
  return (first > second) - (first < second);
}

// The label table of `values`: each distinct value a label keyed by itself
// and named by its eight hexadecimal digits; a colour code in its colour, any
// other value clear, so that viewers show their own surface there.
bool buildLabelTable(const int32_t* values, int32_t count, giiLabelTable* table) {
  const size_t size = static_cast<size_t>(count > 0 ? count : 1);
  int32_t* sorted = static_cast<int32_t*>(malloc(size * sizeof(int32_t)));
  if (sorted == nullptr) return false;
  if (count > 0) memcpy(sorted, values, static_cast<size_t>(count) * sizeof(int32_t));
  qsort(sorted, static_cast<size_t>(count), sizeof(int32_t), compareValues);
  int32_t distinct = 0;
  for (int32_t index = 0; index < count; ++index) {
    if (distinct == 0 || sorted[distinct - 1] != sorted[index]) sorted[distinct++] = sorted[index];
  }
  table->key = static_cast<int*>(calloc(size, sizeof(int)));
  table->label = static_cast<char**>(calloc(size, sizeof(char*)));
  table->rgba = static_cast<float*>(calloc(size * 4, sizeof(float)));
  bool built = table->key != nullptr && table->label != nullptr && table->rgba != nullptr;
  // The length counts the labels made, which the library frees with the image.
  table->length = 0;
  for (int32_t index = 0; built && index < distinct; ++index) {
    const int32_t value = sorted[index];
    const size_t at = static_cast<size_t>(index);
    table->label[at] = static_cast<char*>(malloc(9));
    if (table->label[at] == nullptr) {
      built = false;
      break;
    }
    snprintf(table->label[at], 9, "%08X", static_cast<uint32_t>(value));
    table->key[at] = value;
    float* color = table->rgba + at * 4;
    if (isColorCode(value)) {
      const uint32_t rgb = colorCodeRgb(value);
      color[0] = static_cast<float>((rgb >> 16) & 0xFF) / 255.0f;
      color[1] = static_cast<float>((rgb >> 8) & 0xFF) / 255.0f;
      color[2] = static_cast<float>(rgb & 0xFF) / 255.0f;
      color[3] = 1.0f;
    }
    table->length = index + 1;
  }
  free(sorted);
  return built;
}

// The colour values as a label file: one LABEL array, and the surface's
// anatomy in the file's metadata, where the field's tools look to match it with
// the surface.
bool buildLabelImage(const HostSurface& surface, gifti_image* image) {
  if (gifti_add_empty_darray(image, 1) != 0) return false;
  giiDataArray* array = image->darray[0];
  if (!shapeArray(array, NIFTI_INTENT_LABEL, NIFTI_TYPE_INT32, surface.vertexCount, 0,
                  kColorValuesName) ||
      !addAnatomy(surface, &image->meta)) {
    return false;
  }
  memcpy(array->data, surface.colors, static_cast<size_t>(surface.vertexCount) * sizeof(int32_t));
  return buildLabelTable(surface.colors, surface.vertexCount, &image->labeltable);
}

// Whether the GIfTI text ends with its root element's end tag, as a whole
// file does.
bool endsWithRoot(const GrowingText& contents) {
  static const char kEnd[] = "</GIFTI>";
  size_t end = contents.length();
  while (end > 0 && (contents.text()[end - 1] == '\n' || contents.text()[end - 1] == '\r' ||
                     contents.text()[end - 1] == ' '))
    --end;
  return end >= sizeof(kEnd) - 1 &&
         memcmp(contents.text() + end - (sizeof(kEnd) - 1), kEnd, sizeof(kEnd) - 1) == 0;
}

// The text of the GIfTI file of `image`, to be written to `path`.
// libgiftiio does not check its own writes, so it writes to a temporary file,
// which is read back whole.
bool giftiText(const GiftiImage& image, const char* path, GrowingText* contents,
               GrowingText* error) {
  TemporaryFile staged;
  int failed = 1;
  if (staged.write(*contents)) {
    QuietStandardError quiet;
    failed = gifti_write_image(image.image, staged.path(), 1);
  }
  if (failed != 0 || !readFile(staged.path(), contents) || !endsWithRoot(*contents)) {
    error->appendFormat("cannot write \"%s\": libgiftiio could not write the file", path);
    return false;
  }
  return true;
}

// A new image holding nothing yet.
gifti_image* emptyImage() {
  return gifti_create_image(0, NIFTI_INTENT_NONE, NIFTI_TYPE_FLOAT32, 0, nullptr, 0);
}

}  // namespace

bool saveSurfaceGifti(const HostSurface& surface, const char* path, GrowingText* error) {
  GrowingText labelPath;
  const bool pair = giftiLabelPath(path, &labelPath);
  GiftiImage image;
  GiftiImage labels;
  bool built = false;
  {
    QuietStandardError quiet;
    image.image = emptyImage();
    built = image.image != nullptr && buildImage(surface, !pair, image.image);
    if (built && pair) {
      labels.image = emptyImage();
      built = labels.image != nullptr && buildLabelImage(surface, labels.image);
    }
  }
  if (!built) {
    error->appendFormat("cannot write \"%s\": out of memory", path);
    return false;
  }
  // Both files are made before either is written.
  GrowingText contents;
  GrowingText labelContents;
  if (!giftiText(image, path, &contents, error) ||
      (pair && !giftiText(labels, labelPath.text(), &labelContents, error))) {
    return false;
  }
  return (!pair || writeWholeFile(labelPath.text(), labelContents, error)) &&
         writeWholeFile(path, contents, error);
}

}  // namespace standin
