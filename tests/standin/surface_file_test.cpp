#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

#include "host/host_records.h"
#include "standin/files/surface_file.h"
#include "standin/files/surface_formats.h"
#include "standin/mesh/surface_shape.h"

namespace standin {
namespace {

// A surface that owns its memory for the length of a test.
struct OwnedSurface {
  // The destructor frees whatever allocateSurface or a decode gave the surface, also when an
  // assertion ends the test early.
  HostSurface surface;
  ~OwnedSurface() { releaseSurface(&surface); }
};

// Copying the bytes rather than comparing values tells -0 from 0 and compares a NaN by its pattern
// instead of never finding it equal.
uint32_t bitsOf(float value) {
  uint32_t bits;
  std::memcpy(&bits, &value, sizeof(bits));
  return bits;
}

void expectSameFloats(const float* actual, const float* expected, int count) {
  for (int index = 0; index < count; ++index) {
    EXPECT_EQ(bitsOf(actual[index]), bitsOf(expected[index])) << "float " << index;
  }
}

// Four vertices, two triangles, and every record field set to a value that
// a careless format would not bring back.
void makeAwkwardSurface(HostSurface* surface) {
  // The counts give 12 position floats, 6 triangle corners and 4 colours, which the arrays below
  // fill exactly.
  ASSERT_TRUE(allocateSurface(surface, 4, 2));
  // The values sit at the float limits: -0, the smallest subnormal, the largest finite float, the
  // smallest normal, and a value with no short decimal form.
  const float positions[12] = {-0.0f,  1e-45f,     3.4028235e38f, 0.1f, -2.5f, 1.17549435e-38f,
                               128.0f, 59.999989f, -1e30f,        7.0f, 8.0f,  9.0f};
  std::memcpy(surface->positions, positions, sizeof(positions));
  const int32_t triangles[6] = {0, 1, 2, 0, 2, 3};
  std::memcpy(surface->triangles, triangles, sizeof(triangles));
  // 0x3FFF0000 shows as pure red, as ViewerColorsAreTheShownColors checks. 0, -1 and INT_MIN show
  // no colour of their own, yet they must still come back unchanged.
  const int32_t colors[4] = {0, 0x3FFF0000, -1, std::numeric_limits<int32_t>::min()};
  std::memcpy(surface->colors, colors, sizeof(colors));
  // The display fields take values that a format which clamps, rounds or drops them would not
  // bring back.
  surface->visible = -7;
  surface->renderMode = std::numeric_limits<int32_t>::max();
  const float convex[3] = {0.1f, -0.0f, 1e-45f};
  const float concave[3] = {1.0f, 0.5f, 0.333333343f};
  const float center[3] = {3.4028235e38f, -3.4028235e38f, 1.17549435e-38f};
  const float rotation[3] = {std::numeric_limits<float>::infinity(),
                             -std::numeric_limits<float>::infinity(), -45.5f};
  std::memcpy(surface->convexColor, convex, sizeof(convex));
  std::memcpy(surface->concaveColor, concave, sizeof(concave));
  std::memcpy(surface->meshCenter, center, sizeof(center));
  std::memcpy(surface->meshRotation, rotation, sizeof(rotation));
  surface->useStrips = std::numeric_limits<int32_t>::min();
  surface->stripElementCount = 12345;
}

std::string encode(const HostSurface& surface) {
  GrowingText out;
  // An EXPECT is used here because gtest's ASSERT can only stand in a function that returns
  // nothing. A failed encode therefore still returns whatever text was written.
  EXPECT_TRUE(encodeSurfacePly(surface, &out));
  return std::string(out.text(), out.length());
}

bool decode(const std::string& bytes, HostSurface* surface, std::string* message = nullptr) {
  GrowingText error;
  bool decoded =
      decodeSurfaceFile(kPlyFormat, "", reinterpret_cast<const unsigned char*>(bytes.data()),
                        bytes.size(), surface, &error);
  if (message != nullptr) *message = error.text();
  return decoded;
}

void expectSameSurface(const HostSurface& actual, const HostSurface& expected) {
  // The counts are asserted first because the loops below index both surfaces by the expected
  // counts.
  ASSERT_EQ(actual.vertexCount, expected.vertexCount);
  ASSERT_EQ(actual.triangleCount, expected.triangleCount);
  expectSameFloats(actual.positions, expected.positions, expected.vertexCount * 3);
  for (int index = 0; index < expected.vertexCount; ++index) {
    EXPECT_EQ(actual.colors[index], expected.colors[index]) << "colour " << index;
  }
  for (int index = 0; index < expected.triangleCount * 3; ++index) {
    EXPECT_EQ(actual.triangles[index], expected.triangles[index]) << "corner " << index;
  }
  EXPECT_EQ(actual.visible, expected.visible);
  EXPECT_EQ(actual.renderMode, expected.renderMode);
  expectSameFloats(actual.convexColor, expected.convexColor, 3);
  expectSameFloats(actual.concaveColor, expected.concaveColor, 3);
  expectSameFloats(actual.meshCenter, expected.meshCenter, 3);
  expectSameFloats(actual.meshRotation, expected.meshRotation, 3);
  EXPECT_EQ(actual.useStrips, expected.useStrips);
  EXPECT_EQ(actual.stripElementCount, expected.stripElementCount);
}

TEST(SurfaceFile, RoundTripKeepsEveryFieldExactly) {
  OwnedSurface original;
  makeAwkwardSurface(&original.surface);
  OwnedSurface loaded;
  std::string message;
  ASSERT_TRUE(decode(encode(original.surface), &loaded.surface, &message)) << message;
  expectSameSurface(loaded.surface, original.surface);
}

TEST(SurfaceFile, SavedFileLoadsUnderItsPath) {
  OwnedSurface original;
  makeAwkwardSurface(&original.surface);
  const std::string path = ::testing::TempDir() + "standin_round_trip.srf";
  GrowingText error;
  ASSERT_TRUE(saveSurfaceFile(original.surface, path.c_str(), Existing::kReplace, &error))
      << error.text();
  OwnedSurface loaded;
  ASSERT_TRUE(loadSurfaceFile(path.c_str(), &loaded.surface, &error)) << error.text();
  std::remove(path.c_str());
  expectSameSurface(loaded.surface, original.surface);
  // Loading records the path it read from in fileName.
  EXPECT_EQ(std::string(loaded.surface.fileName), path);
}

TEST(SurfaceFile, HeaderNamesEveryRecordField) {
  OwnedSurface original;
  makeAwkwardSurface(&original.surface);
  const std::string bytes = encode(original.surface);
  // The header is everything before "end_header\n". Record fields that PLY has no property for
  // travel as comments, so each expected line is searched for on its own.
  const std::string header = bytes.substr(0, bytes.find("end_header\n"));
  // Floats are written with nine significant digits, enough for any float to read back to the same
  // bits. So 0.1f shows as 0.100000001 and the smallest subnormal as 1.40129846e-45, while -0
  // keeps its sign and infinities print as inf and -inf.
  for (const char* line :
       {"ply\nformat binary_little_endian 1.0\n", "comment zandrovix visible -7\n",
        "comment zandrovix renderMode 2147483647\n",
        "comment zandrovix convexColor 0.100000001 -0 1.40129846e-45\n",
        "comment zandrovix meshRotation inf -inf -45.5\n",
        "comment zandrovix useStrips -2147483648\n", "comment zandrovix stripElementCount 12345\n",
        "element vertex 4\n", "property int zv_color\n", "element face 2\n",
        "property list uchar int vertex_indices\n"}) {
    EXPECT_NE(header.find(line), std::string::npos) << line;
  }
}

TEST(SurfaceFile, ViewerColorsAreTheShownColors) {
  // A colour code shows its colour; any other value (0, -1, INT_MIN) the
  // convex or concave colour by the mesh's shape there, never a grey.
  OwnedSurface original;
  makeAwkwardSurface(&original.surface);
  const std::string bytes = encode(original.surface);
  SurfaceShape shape;
  ASSERT_TRUE(computeSurfaceShape(original.surface, &shape));
  // A shape colour byte is the record's float colour times 255, rounded. 0.1 gives 25.5 and so 26,
  // 0.5 gives 127.5 and so 128, and 0.333333343 gives 85; -0 and 1e-45 give 0.
  const unsigned char convex[3] = {26, 0, 0};
  const unsigned char concave[3] = {255, 128, 85};
  const unsigned char red[3] = {255, 0, 0};
  // 11 is the length of "end_header\n", so body is the offset of the first vertex.
  size_t body = bytes.find("end_header\n") + 11;
  for (int vertex = 0; vertex < 4; ++vertex) {
    // Only vertex 1 holds a colour code. The other three take the convex or the concave colour by
    // the mesh's shape at that vertex.
    const unsigned char* expected = vertex == 1 ? red : shape.convex[vertex] ? convex : concave;
    // Each vertex takes 19 bytes: 12 for x, y and z, then 3 colour bytes from offset 12, then 4
    // for zv_color.
    size_t at = body + static_cast<size_t>(vertex) * 19 + 12;
    for (size_t channel = 0; channel < 3; ++channel) {
      EXPECT_EQ(static_cast<unsigned char>(bytes[at + channel]), expected[channel])
          << "vertex " << vertex << " channel " << channel;
    }
  }
  releaseSurfaceShape(&shape);
}

TEST(SurfaceFile, EveryTruncationIsRejected) {
  OwnedSurface original;
  makeAwkwardSurface(&original.surface);
  const std::string bytes = encode(original.surface);
  // Every prefix, from the empty one to one byte short, must fail and leave no colours allocated.
  for (size_t length = 0; length < bytes.size(); ++length) {
    OwnedSurface loaded;
    EXPECT_FALSE(decode(bytes.substr(0, length), &loaded.surface)) << length;
    EXPECT_EQ(loaded.surface.colors, nullptr);
  }
  OwnedSurface loaded;
  std::string message;
  // A single byte past the last element is refused too, and the message counts the extra bytes.
  EXPECT_FALSE(decode(bytes + "x", &loaded.surface, &message));
  EXPECT_EQ(message, "1 bytes follow the last element");
}

// Lowest byte first, as binary_little_endian stores numbers.
std::string littleEndian(uint32_t value) {
  std::string bytes;
  for (int shift = 0; shift < 32; shift += 8) bytes += static_cast<char>((value >> shift) & 0xFF);
  return bytes;
}

std::string floats(std::initializer_list<float> values) {
  std::string bytes;
  for (float value : values) bytes += littleEndian(bitsOf(value));
  return bytes;
}

const char* const kThreeVertexHeader =
    "ply\nformat binary_little_endian 1.0\nelement vertex 3\n"
    "property float x\nproperty float y\nproperty float z\n"
    "element face 1\nproperty list uchar int vertex_indices\nend_header\n";

// The vertices (0,0,0), (1,0,0) and (0,1,0), the three that kThreeVertexHeader announces.
std::string threeVertices() {
  return floats({0, 0, 0, 1, 0, 0, 0, 1, 0});
}

std::string triangle(uint32_t a, uint32_t b, uint32_t c) {
  // A face with its count of 3 in one uchar, followed by three 32-bit corners, as "list uchar int"
  // declares.
  return std::string(1, '\3') + littleEndian(a) + littleEndian(b) + littleEndian(c);
}

TEST(SurfaceFile, RejectsMalformedFiles) {
  const std::string vertexProperties = "property float x\nproperty float y\nproperty float z\n";
  struct Case {
    std::string bytes;
    const char* message;
  };
  const Case cases[] = {
      {"", "not a PLY file"},
      {"PNG\n", "not a PLY file (it does not start with \"ply\")"},
      {"ply\nformat ascii 1.0\nend_header\n", "the file has no vertex element"},
      {"ply\nformat ascii 1.0\nelement vertex 1\nproperty float x\nproperty float y\n"
       "property float z\nproperty uchar red\nend_header\n0 0 0 256\n",
       "vertex 0 is cut short or holds a value that is not of its type"},
      {"ply\nformat binary_big_endian 1.0\nend_header\n",
       "header line 2: only \"format binary_little_endian 1.0\" or \"format ascii 1.0\" is "
       "supported"},
      {"ply\nelement vertex 0\nend_header\n", "the header names no format"},
      {"ply\nformat binary_little_endian 1.0\nelement vertex 0\n",
       "the header has no end_header line"},
      {"ply\nformat binary_little_endian 1.0\nproperty float x\nend_header\n",
       "header line 3: property before any element"},
      {"ply\nformat binary_little_endian 1.0\nelement vertex -1\nend_header\n",
       "header line 3: malformed element"},
      {"ply\nformat binary_little_endian 1.0\nelement vertex 2147483648\nend_header\n",
       "header line 3: malformed element"},
      {"ply\nformat binary_little_endian 1.0\nelement vertex 1\nproperty float80 x\nend_header\n",
       "header line 4: malformed property"},
      {"ply\nformat binary_little_endian 1.0\nelement vertex 0\nproperty list float int x\n"
       "end_header\n",
       "header line 4: malformed property"},
      {"ply\nformat binary_little_endian 1.0\nbogus\nend_header\n",
       "header line 3: unknown keyword \"bogus\""},
      {"ply\nformat binary_little_endian 1.0\ncomment zandrovix colour 1\nend_header\n",
       "header line 3: unknown zandrovix field \"colour\""},
      {"ply\nformat binary_little_endian 1.0\ncomment zandrovix meshCenter 1 2\nend_header\n",
       "header line 3: \"meshCenter\" needs 3 value(s)"},
      {"ply\nformat binary_little_endian 1.0\ncomment zandrovix visible 1.5\nend_header\n",
       "header line 3: \"1.5\" is not a valid value of visible"},
      {"ply\nformat binary_little_endian 1.0\ncomment zandrovix visible 2147483648\nend_header\n",
       "header line 3: \"2147483648\" is not a valid value of visible"},
      {"ply\nformat binary_little_endian 1.0\nelement face 0\nend_header\n",
       "the file has no vertex element"},
      {"ply\nformat binary_little_endian 1.0\nelement vertex 0\nproperty float x\n"
       "property float y\nend_header\n",
       "the vertices have no property z"},
      {"ply\nformat binary_little_endian 1.0\nelement vertex 0\n" + vertexProperties +
           "element vertex 0\nend_header\n",
       "more than one \"vertex\" element"},
      {"ply\nformat binary_little_endian 1.0\nelement vertex 0\n" + vertexProperties +
           "property float zv_color\nend_header\n",
       "zv_color is not a plain integer property"},
      {"ply\nformat binary_little_endian 1.0\nelement vertex 0\n" + vertexProperties +
           "element face 0\nproperty int vertex_indices\nend_header\n",
       "the faces have no integer list vertex_indices"},
      {"ply\nformat binary_little_endian 1.0\nelement vertex 1000\n" + vertexProperties +
           "end_header\n" + floats({1, 2, 3}),
       "the file is shorter than its header says"},
      {kThreeVertexHeader + threeVertices() + triangle(0, 1, 3),
       "face 0 is not a triangle of existing vertices"},
      {kThreeVertexHeader + threeVertices() + triangle(0, 0xFFFFFFFFu, 2),
       "face 0 is not a triangle of existing vertices"},
      {kThreeVertexHeader + threeVertices() + std::string(1, '\4') + littleEndian(0) +
           littleEndian(1) + littleEndian(2) + littleEndian(0),
       "face 0 is not a triangle of existing vertices"},
      {kThreeVertexHeader + threeVertices() + std::string(1, '\xFF') + littleEndian(0),
       "the file ends inside face 0"},
  };
  // Each refusal must give exactly its message and leave the colours unallocated.
  for (const Case& row : cases) {
    SCOPED_TRACE(row.message);
    OwnedSurface loaded;
    std::string message;
    EXPECT_FALSE(decode(row.bytes, &loaded.surface, &message));
    EXPECT_EQ(message, row.message);
    EXPECT_EQ(loaded.surface.colors, nullptr);
  }
}

// The size limit sits in the allocation that every reader makes its mesh
// with, so that no reader can pass it; nothing is allocated beyond it.
TEST(SurfaceFile, NoSurfaceBeyondTheSizeLimitIsAllocated) {
  // Counts are int64_t, so 2^40 is printed in full as 1099511627776. The limits in the messages
  // are 67108864 vertices and 134217728 triangles, one less than the first two counts asked for.
  const struct {
    int64_t vertices;
    int64_t triangles;
    const char* message;
  } cases[] = {
      {kMostSurfaceVertices + 1, 0,
       "the surface has 67108865 vertices, more than the 67108864 the host loads"},
      {3, kMostSurfaceTriangles + 1,
       "the surface has 134217729 triangles, more than the 134217728 the host loads"},
      {int64_t{1} << 40, 0,
       "the surface has 1099511627776 vertices, more than the 67108864 the host loads"},
  };
  for (const auto& row : cases) {
    OwnedSurface surface;
    GrowingText error;
    EXPECT_FALSE(allocateSurface(&surface.surface, row.vertices, row.triangles, &error));
    EXPECT_STREQ(error.text(), row.message);
    // A refused size leaves the positions unallocated.
    EXPECT_EQ(surface.surface.positions, nullptr);
  }
}

TEST(SurfaceFile, ReadsPlyFilesFromOtherTools) {
  // Colours without zv_color, extra properties of several types, uint
  // indices, an element the host does not use, comments of any length.
  std::string bytes =
      "ply\nformat binary_little_endian 1.0\n"
      "comment made by some other program with a rather long comment line here\n"
      "obj_info anything\n"
      "element vertex 3\nproperty double nx\nproperty float x\nproperty float y\n"
      "property float z\nproperty uchar red\nproperty uchar green\nproperty uchar blue\n"
      "property uchar alpha\nproperty list uchar short extra\n"
      "element face 1\nproperty list uchar uint vertex_indices\nproperty int8 flag\n"
      "element edge 1\nproperty int vertex1\nproperty int vertex2\nend_header\n";
  // The fourth byte is alpha, which the colour code drops. Red, green and blue of 0x12, 0x34 and
  // 0x56 become 0x3F123456, and vertex 2 gives 0x3F000001 even with an alpha of 0.
  const unsigned char colors[3][4] = {{0x12, 0x34, 0x56, 255}, {255, 0, 0, 255}, {0, 0, 1, 0}};
  for (int vertex = 0; vertex < 3; ++vertex) {
    // Each vertex follows its header: an 8-byte double nx, three floats, four uchar colours, and
    // an extra list with a count of 2 followed by two zero shorts.
    double normal = 0.5;
    bytes.append(reinterpret_cast<const char*>(&normal), 8);
    bytes += floats({static_cast<float>(vertex), 2.0f, -3.0f});
    bytes.append(reinterpret_cast<const char*>(colors[vertex]), 4);
    bytes += std::string(1, '\2') + std::string(4, '\0');
  }
  // The face's uint corners come first, then its int8 flag; the edge element's two ints follow,
  // and the decoder must step over all of them.
  bytes += triangle(2, 1, 0) + std::string(1, '\x7F');
  bytes += littleEndian(0) + littleEndian(1);

  OwnedSurface loaded;
  std::string message;
  ASSERT_TRUE(decode(bytes, &loaded.surface, &message)) << message;
  const HostSurface& surface = loaded.surface;
  ASSERT_EQ(surface.vertexCount, 3);
  ASSERT_EQ(surface.triangleCount, 1);
  // positions[3] is vertex 1's x, set from the vertex index; positions[7] and [8] are vertex 2's y
  // and z.
  EXPECT_EQ(surface.positions[3], 1.0f);
  EXPECT_EQ(surface.positions[7], 2.0f);
  EXPECT_EQ(surface.positions[8], -3.0f);
  EXPECT_EQ(surface.colors[0], 0x3F123456);
  EXPECT_EQ(surface.colors[1], 0x3FFF0000);
  EXPECT_EQ(surface.colors[2], 0x3F000001);
  // Corners keep their order: the file's 2, 1, 0 read back with 2 first and 0 last.
  EXPECT_EQ(surface.triangles[0], 2);
  EXPECT_EQ(surface.triangles[2], 0);
  // Fields the file does not give take the sample surface's values.
  HostSurface sample;
  setSampleDisplayFields(&sample);
  EXPECT_EQ(surface.visible, sample.visible);
  EXPECT_EQ(surface.renderMode, sample.renderMode);
  expectSameFloats(surface.convexColor, sample.convexColor, 3);
  expectSameFloats(surface.meshRotation, sample.meshRotation, 3);
}

TEST(SurfaceFile, ReadsAsciiPlyAsOtherToolsWriteIt) {
  // As assimp and most tools write by default: text values parted by blanks
  // and line ends, colours without zv_color.
  const std::string bytes =
      "ply\r\nformat ascii 1.0\r\ncomment Created by Open Asset Import Library\r\n"
      "element vertex 3\r\nproperty float x\r\nproperty float y\r\nproperty float z\r\n"
      "property uchar red\r\nproperty uchar green\r\nproperty uchar blue\r\n"
      "element face 1\r\nproperty list uchar int vertex_indices\r\nend_header\r\n"
      "-1.5 2e-3 0 255 0 16\r\n1 1 1  0 0 0\r\n3.4028235e38 -0 7\t1 2 3\r\n3 2 0 1\r\n\r\n";
  // Lines end in CR LF, values are parted by two blanks or a tab, and a blank line follows the
  // data. The colour 255 0 16 becomes 0x3FFF0010, and the face "3 2 0 1" gives corners 2, 0 and 1.
  OwnedSurface loaded;
  std::string message;
  ASSERT_TRUE(decode(bytes, &loaded.surface, &message)) << message;
  const HostSurface& surface = loaded.surface;
  ASSERT_EQ(surface.vertexCount, 3);
  ASSERT_EQ(surface.triangleCount, 1);
  const float positions[9] = {-1.5f, 2e-3f, 0.0f, 1.0f, 1.0f, 1.0f, 3.4028235e38f, -0.0f, 7.0f};
  expectSameFloats(surface.positions, positions, 9);
  EXPECT_EQ(surface.colors[0], 0x3FFF0010);
  EXPECT_EQ(surface.colors[2], 0x3F010203);
  EXPECT_EQ(surface.triangles[0], 2);
  EXPECT_EQ(surface.triangles[2], 1);
}

TEST(SurfaceFile, WithoutColorsOrFacesEveryValueIsZero) {
  // Two vertices, with neither a colour property nor a face element.
  std::string bytes = std::string(
                          "ply\nformat binary_little_endian 1.0\nelement vertex 2\n"
                          "property float x\nproperty float y\nproperty float z\nend_header\n") +
                      floats({1, 2, 3, 4, 5, 6});
  OwnedSurface loaded;
  ASSERT_TRUE(decode(bytes, &loaded.surface));
  // Without a face element there are no triangles, yet the triangle array is still allocated;
  // without colours, each vertex's colour is 0.
  EXPECT_EQ(loaded.surface.triangleCount, 0);
  EXPECT_NE(loaded.surface.triangles, nullptr);
  EXPECT_EQ(loaded.surface.colors[0], 0);
  EXPECT_EQ(loaded.surface.colors[1], 0);
}

}  // namespace
}  // namespace standin
