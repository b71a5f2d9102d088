#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "platform/text_file.h"

namespace {

constexpr int kTemporaryNameTries = 64;

bool sameFile(const struct stat& first, const struct stat& second) {
  return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

// Writes all `size` bytes of `text` to `file` from its start.
bool writeAllAt(int file, const char* text, size_t size) {
  size_t done = 0;
  while (done < size) {
    const ssize_t wrote = pwrite(file, text + done, size - done, static_cast<off_t>(done));
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) return false;
    done += static_cast<size_t>(wrote);
  }
  return true;
}

// Opens the folder that holds the name `path` (the first `folderLength`
// bytes of it, 0 for the current folder), to flush it once a name was made
// or moved there, so that the name outlives a power loss. Returns -1 when
// it cannot be opened.
int openFolder(const char* path, size_t folderLength) {
  char* folder = static_cast<char*>(malloc(folderLength + 2));
  if (folder == nullptr) return -1;
  if (folderLength == 0) {
    memcpy(folder, ".", 2);
  } else {
    memcpy(folder, path, folderLength);
    folder[folderLength] = '\0';
  }
  const int opened = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  free(folder);
  return opened;
}

// Flushes and closes the open folder `folder`. Returns whether both worked.
bool syncAndCloseFolder(int folder) {
  if (folder < 0) return false;
  const bool synced = fsync(folder) == 0;
  return close(folder) == 0 && synced;
}

// The length of the folder part of `path`, its last slash included.
size_t folderLengthOf(const char* path) {
  const char* lastSlash = strrchr(path, '/');
  return lastSlash == nullptr ? 0 : static_cast<size_t>(lastSlash - path) + 1;
}

// Removes the name `name` of the file `made` that this call created, unless
// the name no longer leads to it: another may have put a file there since.
void removeMade(const char* name, const struct stat& made) {
  struct stat named;
  if (lstat(name, &named) == 0 && sameFile(named, made)) unlink(name);
}

// Writes the text into the open regular file `file` itself. A lock keeps
// out another host writing it in place at the same time, and the room for
// the new text is reserved first, so that a full disk fails before a byte
// of the old text changes; room the text did not fill goes again. A crash
// between the write and the cut can leave the new text followed by the end
// of the old.
bool writeInPlace(int file, const char* text, size_t size) {
  struct stat before;
  if (flock(file, LOCK_EX) != 0 || fstat(file, &before) != 0) return false;  // unlocked by close
  bool written = size == 0 || posix_fallocate(file, 0, static_cast<off_t>(size)) == 0;
  written = written && writeAllAt(file, text, size);
  if (!written) {
    ftruncate(file, before.st_size);
    return false;
  }
  return ftruncate(file, static_cast<off_t>(size)) == 0 && fsync(file) == 0;
}

// Makes the text file that `name` names, which does not exist: exclusively,
// so that a link planted there, or a file made meanwhile, is never written.
WholeFileWrite writeNewFile(const char* name, const char* text, size_t size) {
  const int file = open(name, O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
  if (file < 0) return errno == EEXIST ? WholeFileWrite::kExists : WholeFileWrite::kNotOpened;
  struct stat made;
  if (fstat(file, &made) != 0) {
    close(file);
    unlink(name);  // made exclusively a moment ago
    return WholeFileWrite::kNotWritten;
  }
  bool written = writeAllAt(file, text, size) && fsync(file) == 0;
  written = close(file) == 0 && written;
  written = written && syncAndCloseFolder(openFolder(name, folderLengthOf(name)));
  if (!written) removeMade(name, made);
  return written ? WholeFileWrite::kWritten : WholeFileWrite::kNotWritten;
}

// Gives the new file `made` the extended attributes of `file`, the access
// control list among them, and only those: one the folder gave it (a
// default ACL, say) is removed. Returns whether they now match.
bool copyExtendedAttributes(int file, int made) {
  ssize_t listSize = flistxattr(file, nullptr, 0);
  // A file system without extended attributes has none to keep.
  if (listSize < 0) return errno == ENOTSUP;
  char* names = static_cast<char*>(malloc(static_cast<size_t>(listSize) + 1));
  if (names == nullptr) return false;
  listSize = flistxattr(file, names, static_cast<size_t>(listSize));
  bool copied = listSize >= 0;
  for (ssize_t at = 0; copied && at < listSize;
       at += static_cast<ssize_t>(strlen(names + at)) + 1) {
    const ssize_t valueSize = fgetxattr(file, names + at, nullptr, 0);
    char* value =
        valueSize < 0 ? nullptr : static_cast<char*>(malloc(static_cast<size_t>(valueSize) + 1));
    copied = value != nullptr &&
             fgetxattr(file, names + at, value, static_cast<size_t>(valueSize)) == valueSize &&
             fsetxattr(made, names + at, value, static_cast<size_t>(valueSize), 0) == 0;
    free(value);
  }
  // Names the new file has beyond them.
  char madeNames[4096];
  const ssize_t madeSize = copied ? flistxattr(made, madeNames, sizeof(madeNames)) : -1;
  copied = copied && (madeSize >= 0 || errno == ENOTSUP);
  for (ssize_t at = 0; copied && at < madeSize;
       at += static_cast<ssize_t>(strlen(madeNames + at)) + 1) {
    bool kept = false;
    for (ssize_t known = 0; !kept && known < listSize;
         known += static_cast<ssize_t>(strlen(names + known)) + 1) {
      kept = strcmp(names + known, madeNames + at) == 0;
    }
    copied = kept || fremovexattr(made, madeNames + at) == 0;
  }
  free(names);
  return copied;
}

// Gives the new file `made` all that is set on `file`, described by
// `opened`: owner, group, extended attributes and mode bits, in that order
// (a change of owner clears the set-id bits, and the mode's group bits are
// an ACL's mask). Returns whether all of it was kept: only root may give a
// file away, and others only a group of their own.
bool keepWhatIsSet(int file, int made, const struct stat& opened) {
  return fchown(made, opened.st_uid, opened.st_gid) == 0 && copyExtendedAttributes(file, made) &&
         fchmod(made, opened.st_mode & 07777) == 0;
}

// The name under which the open `file` is found now, from the kernel's
// own record of it, in memory the caller frees; null when it is not known.
char* nameOfOpenFile(int file) {
  char link[32];
  snprintf(link, sizeof(link), "/proc/self/fd/%d", file);
  char* name = static_cast<char*>(malloc(PATH_MAX));
  const ssize_t length = name == nullptr ? -1 : readlink(link, name, PATH_MAX);
  if (length <= 0 || length >= PATH_MAX) {
    free(name);
    return nullptr;
  }
  name[length] = '\0';
  return name;
}

// Writes the text into the open regular file `file` in place, then closes
// it: some file systems report a failed write only at the close.
bool writeInPlaceAndClose(int file, const char* text, size_t size) {
  const bool written = writeInPlace(file, text, size);
  return close(file) == 0 && written;
}

// Replaces the open regular file `file`, described by `opened`, by a new
// file beside it that holds the text and all that was set on it, and closes
// `file`. Where no such file can be made for a lasting reason (a folder this
// user may not add to, a name too long for the temporary one, an owner this
// user cannot give, an attribute that cannot be copied), the file is written
// in place.
bool replaceOpenFile(int file, const struct stat& opened, const char* text, size_t size) {
  char* target = nameOfOpenFile(file);
  struct stat named;
  if (target == nullptr || lstat(target, &named) != 0 || !sameFile(named, opened)) {
    free(target);
    return writeInPlaceAndClose(file, text, size);
  }
  const size_t folderLength = folderLengthOf(target);
  // Opened before anything changes, to be flushed once the name moved.
  const int folder = openFolder(target, folderLength);
  char* temporary = static_cast<char*>(malloc(folderLength + kTemporaryNameSize));
  int made = -1;
  for (int tries = 0;
       folder >= 0 && temporary != nullptr && made < 0 && tries < kTemporaryNameTries; ++tries) {
    memcpy(temporary, target, folderLength);
    nextTemporaryName(temporary + folderLength, static_cast<uint64_t>(getpid()));
    made = open(temporary, O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0600);
    if (made < 0 && errno != EEXIST) break;
  }
  bool inPlace = made < 0 && (errno == EACCES || errno == EPERM || errno == ENAMETOOLONG);
  bool replaced = false;
  if (made >= 0) {
    inPlace = !keepWhatIsSet(file, made, opened);
    replaced = !inPlace && writeAllAt(made, text, size) && fsync(made) == 0;
    replaced = close(made) == 0 && replaced;
  }
  if (!inPlace) {
    close(file);  // only read for what is set on it
    // The new file takes the name only while the name still reaches the
    // file that was opened.
    replaced = replaced && lstat(target, &named) == 0 && sameFile(named, opened) &&
               rename(temporary, target) == 0;
    // The folder's flush makes the move outlive a power loss; once moved,
    // the text is the file's, and a failed flush cannot undo that.
    if (replaced) fsync(folder);
  }
  // Made exclusively by this call a moment ago, the temporary file is its own.
  if (made >= 0 && !replaced) unlink(temporary);
  if (folder >= 0) close(folder);
  free(temporary);
  free(target);
  return inPlace ? writeInPlaceAndClose(file, text, size) : replaced;
}

}  // namespace

WholeFileWrite writeWholeFile(const char* name, const FileContent& content, bool mayReplace) {
  if (!mayReplace) return writeNewFile(name, content.bytes, content.size);
  // Without blocking on a pipe that has no reader, and without making a
  // terminal this process's own.
  const int file = open(name, O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (file < 0) {
    return errno == ENOENT ? writeNewFile(name, content.bytes, content.size)
                           : WholeFileWrite::kNotOpened;
  }
  struct stat opened;
  bool written = false;
  if (fstat(file, &opened) != 0 || !S_ISREG(opened.st_mode)) {
    close(file);
  } else if (opened.st_nlink > 1) {
    // A file of several names keeps them all only when written in place.
    written = writeInPlaceAndClose(file, content.bytes, content.size);
  } else {
    written = replaceOpenFile(file, opened, content.bytes, content.size);
  }
  return written ? WholeFileWrite::kWritten : WholeFileWrite::kNotWritten;
}

bool namesSameFile(const char* first, const char* second) {
  if (strcmp(first, second) == 0) return true;
  // Links, "./" and folders on file systems that ignore case give one file
  // several names: compare what the names reach.
  struct stat firstFile;
  struct stat secondFile;
  if (stat(first, &firstFile) != 0 || stat(second, &secondFile) != 0) return false;
  return sameFile(firstFile, secondFile);
}
