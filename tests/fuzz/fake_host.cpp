// The fuzzed host: the host functions the plug-in calls, each under its host
// name, answering from the fuzz input, and
// the platform's module lookup, which hands the plug-in these functions (null
// for the ones the input leaves out) instead of a host program's exports.

#include "tests/fuzz/fake_host.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include <sys/stat.h>

#include <algorithm>

#include "host/host_api.h"
#include "host/host_function_list.h"
#include "platform/guarded_memory.h"
#include "platform/module_lookup.h"

namespace fuzzhost {

Session* session = nullptr;
std::string scratchPath;

namespace {

char vmrDocument[1];
int32_t* colourEnd = nullptr;

// An integer as a host may return it: often one at a bound.
int pickInteger(int lowest, int highest) {
  FuzzedDataProvider& input = *session->input;
  switch (input.ConsumeIntegralInRange(0, 9)) {
    case 0:
      return INT_MIN;
    case 1:
      return -1;
    case 2:
      return INT_MAX;
    case 3:
      return lowest;
    case 4:
      return highest;
    case 5:
      return highest == INT_MAX ? highest : highest + 1;
    case 6:
      return input.ConsumeIntegralInRange(0, 5);
    case 7:
      return input.ConsumeIntegral<int>();
    default:
      return lowest <= highest ? input.ConsumeIntegralInRange(lowest, highest) : lowest;
  }
}

// Fills a 256-byte host buffer: up to 255 characters and the terminator, or
// all 256 bytes without one. Returns what the plug-in may read of it.
std::string fillHostText(char* buffer) {
  FuzzedDataProvider& input = *session->input;
  size_t length = input.ConsumeIntegralInRange<size_t>(0, kHostTextSize);
  std::string text = input.ConsumeBytesAsString(length);
  memcpy(buffer, text.data(), text.size());
  if (text.size() < kHostTextSize) buffer[text.size()] = '\0';
  return std::string(buffer, strnlen(buffer, kHostTextSize - 1));
}

// Reads a text the plug-in gave; a missing terminator is caught here.
void readText(const char* text) {
  if (text == nullptr) abort();
  (void)strlen(text);
}

bool zvGetVersionOfZandrovix(int* major, int* minor, int* sub) {
  FuzzedDataProvider& input = *session->input;
  int* parts[3] = {major, minor, sub};
  const int usual[3] = {3, 2, 0};
  bool pick = input.ConsumeBool();
  for (int index = 0; index < 3; ++index) {
    *parts[index] = pick ? pickInteger(0, 9) : usual[index];
  }
  return true;
}

bool zvGetZandrovixPath(char* path) {
  fillHostText(path);
  return true;
}

bool zvShowLogTab() {
  return true;
}

// Checks one listed vertex; a fault ends the fuzzing run.
void listVertex(int vertex, int value) {
  const SurfaceRecord& surface = session->surface;
  if (session->listedCount > 0 && vertex != session->listedLast + 1) {
    fprintf(stderr, "fault: vertex %d listed after %ld\n", vertex, session->listedLast);
    abort();
  }
  if (surface.vertexColors == nullptr || vertex < 0 || vertex >= surface.vertexCount ||
      surface.vertexColors[vertex] != value) {
    fprintf(stderr, "fault: vertex %d listed with value %d, not the stored one\n", vertex, value);
    abort();
  }
  if (session->listedCount == 0) session->listedFirst = vertex;
  session->listedLast = vertex;
  ++session->listedCount;
}

bool zvLogText(const char* text) {
  readText(text);
  int vertex = 0;
  int value = 0;
  char end = 0;
  if (strncmp(text, "Vertex: ", 8) == 0 &&
      sscanf(text, "Vertex: %d, value: %d%c", &vertex, &value, &end) == 2) {
    listVertex(vertex, value);
  } else {
    session->logged.push_back(text);
  }
  return true;
}

bool zvMessageBox(const char* text) {
  readText(text);
  return true;
}

int zvYesNoMessageBox(const char* question) {
  readText(question);
  switch (session->input->ConsumeIntegralInRange(0, 3)) {
    case 0:
      return 0;
    case 1:
      return 1;
    case 2:
      return -1;
    default:
      return INT_MIN;
  }
}

// On surfaces of more than this many vertices a range spans at most this
// many, so that a run lists or paints in milliseconds; its ends still reach
// past both ends of the array.
constexpr int kLongestRange = 4096;

int zvGetIntegerInput(char* prompt, int preset, int lowest, int highest) {
  readText(prompt);
  (void)preset;
  int value = pickInteger(lowest, highest);
  const std::vector<IntegerAnswer>& before = session->integerAnswers;
  if (highest > kLongestRange && strncmp(prompt, "Please enter the last", 21) == 0 &&
      !before.empty() && strncmp(before.back().prompt.c_str(), "Please enter the first", 22) == 0) {
    const int first = before.back().value > 0 ? before.back().value : 0;
    if (value > first && value - first > kLongestRange) value = first + kLongestRange;
  }
  session->integerAnswers.push_back({prompt, value});
  return value;
}

// What a dialog's result may be: above 0 accepted, else cancelled.
int dialogResult() {
  switch (session->input->ConsumeIntegralInRange(0, 4)) {
    case 0:
      return 0;
    case 1:
      return -1;
    case 2:
      return INT_MIN;
    case 3:
      return INT_MAX;
    default:
      return 1;
  }
}

int zvGetTextInput(char* prompt, char* preset, char* answer) {
  readText(prompt);
  readText(preset);
  int result = dialogResult();
  std::string text = fillHostText(answer);
  if (result > 0) session->textAnswers.push_back(text);
  return result;
}

int zvGetSaveFileName(const char* title, const char* startPath, const char* filter,
                      char* fileName) {
  readText(title);
  readText(startPath);
  readText(filter);
  int result = dialogResult();
  fillHostText(fileName);
  return result;
}

bool zvUpdateActiveWindow() {
  ++session->redraws;
  return true;
}

void* zvGetCurrentVMR(int* first, int* second, int* third) {
  *first = *second = *third = 256;
  return session->input->ConsumeIntegralInRange(0, 7) == 0 ? nullptr : vmrDocument;
}

bool zvGetScene(SceneRecord* record) {
  FuzzedDataProvider& input = *session->input;
  switch (input.ConsumeIntegralInRange(0, 7)) {
    case 0:
      return true;  // left unfilled
    case 1:
      record->surfaceCount = 0;
      break;
    case 2:
      record->surfaceCount = -1;
      break;
    case 3:
      record->surfaceCount = input.ConsumeIntegral<int32_t>();
      break;
    default:
      record->surfaceCount = 1;
      break;
  }
  return true;
}

bool zvGetCurrentSRF(SurfaceRecord* record) {
  if (session->input->ConsumeIntegralInRange(0, 15) == 0) return true;  // left unfilled
  *record = session->surface;
  session->surfaceGiven = true;
  return true;
}

bool zvSaveCurrentSRF(const char* fileName) {
  readText(fileName);
  ++session->saves;
  return true;
}

// Any other host function: the plug-in never calls one.
void unexpectedCall() {
  fprintf(stderr, "the plug-in called a host function it has no use for\n");
  abort();
}

template <typename Function>
ProcAddress address(Function function) {
  ProcAddress result = nullptr;
  static_assert(sizeof(result) == sizeof(function), "function addresses");
  memcpy(&result, &function, sizeof(result));
  return result;
}

// The called host functions in the list's order, each with the fake above
// of its name; a host function added to the list without a fake, or a fake
// of another type than the host function's, does not compile.
struct CalledFunction {
  const char* name;
  ProcAddress address;
};
#define FUZZHOST_ENTRY(name) {#name, address<name##Fn>(name)},
#define FUZZHOST_SKIP(name)
const CalledFunction kCalled[] = {FACETKIT_HOST_FUNCTIONS(FUZZHOST_ENTRY, FUZZHOST_SKIP)};
#undef FUZZHOST_ENTRY
#undef FUZZHOST_SKIP
static_assert(sizeof(kCalled) / sizeof(kCalled[0]) == kCalledCount, "one fake per called name");

char hostModule[1];

}  // namespace

int32_t untouchedValue(int32_t count, int32_t vertex) {
  const uint32_t fromEnd = static_cast<uint32_t>(count) - static_cast<uint32_t>(vertex);
  return static_cast<int32_t>(fromEnd * 2654435761u >> 1);
}

int32_t* colourArray(int32_t count) {
  if (colourEnd == nullptr) {
    int32_t* start = static_cast<int32_t*>(
        allocateGuarded(static_cast<size_t>(kMostVertices) * sizeof(int32_t)));
    if (start == nullptr) abort();
    for (int32_t vertex = 0; vertex < kMostVertices; ++vertex) {
      start[vertex] = untouchedValue(kMostVertices, vertex);
    }
    colourEnd = start + kMostVertices;
  }
  return colourEnd - count;
}

}  // namespace fuzzhost

extern "C" ModuleHandle GetModuleHandleA(const char* moduleName) {
  using fuzzhost::session;
  if (session == nullptr || !session->moduleFound || moduleName == nullptr) return nullptr;
  return strcasecmp(moduleName, "Zandrovix.exe") == 0 ? fuzzhost::hostModule : nullptr;
}

extern "C" ProcAddress GetProcAddress(ModuleHandle module, const char* procName) {
  using fuzzhost::session;
  if (session == nullptr || module != fuzzhost::hostModule || procName == nullptr) return nullptr;
  for (int index = 0; index < fuzzhost::kCalledCount; ++index) {
    if (strcmp(procName, fuzzhost::kCalled[index].name) != 0) continue;
    return session->missing[index] ? nullptr : fuzzhost::kCalled[index].address;
  }
  return fuzzhost::address(fuzzhost::unexpectedCall);
}

// Files the plug-in writes: the name is remembered and the file is a scratch
// file in the fuzzer's folder, or a full disk (a device, which the plug-in
// must refuse), or missing, or cannot be opened (as in a folder this user
// may not write in), as the input chooses. The kernel's name of an open
// file is the name it was opened under, or unknown; a name's status is the
// scratch file's. Folders open as the fuzzer's own. Renaming and removing
// only rename and remove the names, so that nothing outside the fuzzer's
// folder is touched.
extern "C" int __real_open(const char* name, int flags, ...);
extern "C" int __wrap_open(const char* name, int flags, ...) {
  using fuzzhost::session;
  mode_t mode = 0;
  if ((flags & O_CREAT) != 0) {
    va_list arguments;
    va_start(arguments, flags);
    mode = static_cast<mode_t>(va_arg(arguments, int));
    va_end(arguments);
  }
  if (session == nullptr) return __real_open(name, flags, mode);
  if ((flags & O_DIRECTORY) != 0) return __real_open(".", flags);
  session->openedFiles.push_back(name);
  session->openedFullDisk = false;
  int file = -1;
  switch (session->input->ConsumeIntegralInRange(0, 6)) {
    case 0:
      errno = EACCES;
      return -1;
    case 1:
      errno = (flags & O_CREAT) != 0 ? EEXIST : ENOENT;
      return -1;
    case 2:
      session->openedFullDisk = true;
      file = __real_open("/dev/full", O_WRONLY | O_CLOEXEC);
      break;
    default:
      // A file made anew starts empty; an existing one keeps its text.
      file = __real_open(fuzzhost::scratchPath.c_str(),
                         O_WRONLY | O_CREAT | O_CLOEXEC | (flags & O_CREAT ? O_TRUNC : 0), 0600);
  }
  if (file >= 0) session->openedNames[file] = name;
  const int exclusive = O_CREAT | O_EXCL;
  if (file >= 0 && (flags & exclusive) == exclusive) session->madeFiles.push_back(name);
  return file;
}

extern "C" ssize_t __real_readlink(const char* name, char* buffer, size_t size);
extern "C" ssize_t __wrap_readlink(const char* name, char* buffer, size_t size) {
  using fuzzhost::session;
  int file = -1;
  if (session == nullptr || sscanf(name, "/proc/self/fd/%d", &file) != 1) {
    return __real_readlink(name, buffer, size);
  }
  const auto opened = session->openedNames.find(file);
  if (opened == session->openedNames.end() || session->input->ConsumeBool()) {
    errno = ENOENT;
    return -1;
  }
  const size_t length = std::min(size, opened->second.size());
  memcpy(buffer, opened->second.data(), length);
  return static_cast<ssize_t>(length);
}

extern "C" ssize_t __real_pwrite(int file, const void* data, size_t size, off_t offset);
extern "C" ssize_t __wrap_pwrite(int file, const void* data, size_t size, off_t offset) {
  using fuzzhost::session;
  if (session != nullptr && session->openedNames.count(file) != 0) {
    session->writtenName = session->openedNames[file];
  }
  return __real_pwrite(file, data, size, offset);
}

extern "C" int __real_lstat(const char* name, struct stat* status);
extern "C" int __wrap_lstat(const char* name, struct stat* status) {
  if (fuzzhost::session == nullptr) return __real_lstat(name, status);
  return __real_lstat(fuzzhost::scratchPath.c_str(), status);
}

extern "C" int __real_rename(const char* from, const char* to);
extern "C" int __wrap_rename(const char* from, const char* to) {
  using fuzzhost::session;
  if (session == nullptr) return __real_rename(from, to);
  // A failed rename moves nothing, so only one that succeeds is remembered.
  if (session->input->ConsumeIntegralInRange(0, 7) == 0) return -1;
  session->renames.push_back({from, to});
  return 0;
}

// Removing a name in a run only forgets it.
extern "C" int __real_unlink(const char* name);
extern "C" int __wrap_unlink(const char* name) {
  if (fuzzhost::session == nullptr) return __real_unlink(name);
  fuzzhost::session->removed.push_back(name);
  return 0;
}
