// The stand-in host's loader over dlopen, for Linux and other POSIX systems.

#include "platform/library_loader.h"

#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

const char* const kPluginLibraryFileName = "libFacetkit.so";
const char* const kLibraryFilePrefix = "lib";
const char* const kLibraryFileSuffix = ".so";

namespace {

// Holds either a string literal or the text dlerror returned; openLibrary resets it to "" on each
// call, so libraryError reports only the latest load.
const char* lastError = "";

}  // namespace

LibraryHandle openLibrary(const char* path) {
  lastError = "";
  if (path == nullptr) return nullptr;
  // dlopen searches the system's library folders for a bare file name; the
  // host means the current folder, as a path does everywhere else.
  LibraryHandle library = nullptr;
  if (strchr(path, '/') != nullptr) {
    library = dlopen(path, RTLD_NOW | RTLD_LOCAL);
  } else {
    size_t length = strlen(path);
    // Two extra bytes are for the "./" prefix and one is for the terminator: "libX.so", 7
    // characters, becomes "./libX.so" in 10 bytes.
    char* relative = static_cast<char*>(malloc(length + 3));
    if (relative == nullptr) {
      lastError = "out of memory";
      return nullptr;
    }
    memcpy(relative, "./", 2);
    memcpy(relative + 2, path, length + 1);
    library = dlopen(relative, RTLD_NOW | RTLD_LOCAL);
    free(relative);
  }
  if (library == nullptr) {
    // dlerror is read once, right after the failed dlopen, because it gives a reason only once and
    // null after that.
    const char* reason = dlerror();
    lastError = reason != nullptr ? reason : "unknown reason";
  }
  return library;
}

LibrarySymbol findLibrarySymbol(LibraryHandle library, const char* name) {
  if (library == nullptr || name == nullptr) return nullptr;
  void* address = dlsym(library, name);
  LibrarySymbol symbol = nullptr;
  // dlsym returns a data pointer; copying its bytes into the function pointer type avoids a direct
  // cast between object and function pointers, and this assert stops a build where the two differ
  // in size.
  static_assert(sizeof(symbol) == sizeof(address), "code and data addresses differ in size");
  memcpy(&symbol, &address, sizeof(symbol));
  return symbol;
}

void closeLibrary(LibraryHandle library) {
  if (library != nullptr) dlclose(library);
}

const char* libraryError() {
  return lastError;
}

bool executableFolder(char* folder, size_t size) {
  if (folder == nullptr || size == 0) return false;
  folder[0] = '\0';
  if (size < 2) return false;
  // readlink writes no terminator and cuts a long target without saying so, so one byte is held
  // back and a result that fills size - 1 counts as possibly cut and fails; "/opt/app/host" ends
  // as "/opt/app/".
  ssize_t length = readlink("/proc/self/exe", folder, size - 1);
  if (length <= 0 || static_cast<size_t>(length) >= size - 1) {
    folder[0] = '\0';
    return false;
  }
  folder[length] = '\0';
  char* slash = strrchr(folder, '/');
  if (slash == nullptr) {
    folder[0] = '\0';
    return false;
  }
  slash[1] = '\0';
  return true;
}

bool currentFolder(char* folder, size_t size) {
  if (folder == nullptr || size == 0) return false;
  folder[0] = '\0';
  // Room is kept for the closing separator.
  if (size < 3 || getcwd(folder, size - 1) == nullptr) {
    folder[0] = '\0';
    return false;
  }
  size_t length = strlen(folder);
  if (length == 0 || folder[length - 1] != '/') {
    folder[length] = '/';
    folder[length + 1] = '\0';
  }
  return true;
}

bool folderExists(const char* path) {
  struct stat status;
  return path != nullptr && path[0] != '\0' && stat(path, &status) == 0 && S_ISDIR(status.st_mode);
}

bool placeExists(const char* path) {
  struct stat status;
  // lstat, unlike the stat in folderExists, does not follow a link, so a link that leads nowhere
  // still counts.
  return path != nullptr && path[0] != '\0' && lstat(path, &status) == 0;
}
