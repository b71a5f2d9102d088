#include <stdint.h>
#include <string.h>

#include "platform/text_file.h"

extern "C" {
// What GetFileInformationByHandle tells about an open file.
struct FileInformation {
  unsigned long attributes;
  unsigned long times[6];
  unsigned long volumeSerialNumber;
  unsigned long sizeHigh;
  unsigned long sizeLow;
  unsigned long numberOfLinks;
  unsigned long indexHigh;
  unsigned long indexLow;
};

// What FindFirstFileA tells about a folder entry (WIN32_FIND_DATAA).
struct FoundEntry {
  unsigned long attributes;
  unsigned long times[6];
  unsigned long sizeHigh;
  unsigned long sizeLow;
  unsigned long reserved[2];
  char longName[260];
  char shortName[14];
};

// The position of a lock (OVERLAPPED, without an event).
struct Overlapped {
  uintptr_t internal[2];
  unsigned long offset;
  unsigned long offsetHigh;
  void* event;
};

// kernel32: opens or creates `name`; INVALID_HANDLE_VALUE on failure, the
// reason then from GetLastError. The handle is closed with CloseHandle.
__declspec(dllimport) void* __stdcall CreateFileA(const char* name, unsigned long access,
                                                  unsigned long share, void* security,
                                                  unsigned long disposition, unsigned long flags,
                                                  void* templateFile);
// kernel32: closes `object`. Nonzero on success.
__declspec(dllimport) int __stdcall CloseHandle(void* object);
// kernel32: the reason of the calling thread's last failure.
__declspec(dllimport) unsigned long __stdcall GetLastError();
// kernel32: what `file` is: FILE_TYPE_DISK for a file on a disk.
__declspec(dllimport) unsigned long __stdcall GetFileType(void* file);
// kernel32: fills `information` for the open file `file`. Nonzero on success.
__declspec(dllimport) int __stdcall GetFileInformationByHandle(void* file,
                                                               FileInformation* information);
// kernel32: writes the full name of the file `file` really is, after links
// ("\\?\C:\..." or "\\?\UNC\..."), with its terminator, to `path` of `size`
// characters. Returns its length; the size it needs when it does not fit; 0
// on failure (Wine's also when it does not fit).
__declspec(dllimport) unsigned long __stdcall GetFinalPathNameByHandleA(void* file, char* path,
                                                                        unsigned long size,
                                                                        unsigned long flags);
// kernel32: the entry of the folder that `name` names itself (a link, not
// what it leads to); INVALID_HANDLE_VALUE when none. Closed with FindClose.
__declspec(dllimport) void* __stdcall FindFirstFileA(const char* name, FoundEntry* found);
// kernel32: ends a search of FindFirstFileA. Nonzero on success.
__declspec(dllimport) int __stdcall FindClose(void* search);
// kernel32: writes `size` bytes at the file's position, telling in
// `written` how many went. Nonzero on success, which may be fewer.
__declspec(dllimport) int __stdcall WriteFile(void* file, const void* bytes, unsigned long size,
                                              unsigned long* written, void* overlapped);
// kernel32: moves what was written to `file` to the disk. Nonzero on success.
__declspec(dllimport) int __stdcall FlushFileBuffers(void* file);
// kernel32: sets the file's position to `distance` from `method` (0: the
// start). Nonzero on success.
__declspec(dllimport) int __stdcall SetFilePointerEx(void* file, int64_t distance,
                                                     int64_t* position, unsigned long method);
// kernel32: ends the file at its position, allocating room to grow it.
// Nonzero on success; on a full disk fails with the file as it was.
__declspec(dllimport) int __stdcall SetEndOfFile(void* file);
// kernel32: locks the range of `lowSize`/`highSize` bytes from the offset in
// `overlapped`, waiting for other locks on it to go. Nonzero on success.
__declspec(dllimport) int __stdcall LockFileEx(void* file, unsigned long flags,
                                               unsigned long reserved, unsigned long lowSize,
                                               unsigned long highSize, Overlapped* overlapped);
// kernel32: unlocks a range locked by LockFileEx. Nonzero on success.
__declspec(dllimport) int __stdcall UnlockFileEx(void* file, unsigned long reserved,
                                                 unsigned long lowSize, unsigned long highSize,
                                                 Overlapped* overlapped);
// kernel32: sets what `information` of the class `kind` holds on `file`; here
// a file made by this call marked to go when closed. Nonzero on success.
__declspec(dllimport) int __stdcall SetFileInformationByHandle(void* file, int kind,
                                                               void* information,
                                                               unsigned long size);
// kernel32: gives the file `replaced` the content of `replacement`, which
// takes its name, keeping the replaced file's ACL, attributes, streams, short
// name and creation time. Nonzero on success; on failure both stay under
// their names, except with ERROR_UNABLE_TO_MOVE_REPLACEMENT, when no backup
// is asked for: then `replaced` is gone and `replacement` keeps its name.
__declspec(dllimport) int __stdcall ReplaceFileA(const char* replaced, const char* replacement,
                                                 const char* backup, unsigned long flags,
                                                 void* exclude, void* reserved);
// kernel32: removes the file `name`. Nonzero on success.
__declspec(dllimport) int __stdcall DeleteFileA(const char* name);
// kernel32: the number of the calling process.
__declspec(dllimport) unsigned long __stdcall GetCurrentProcessId();
}

namespace {

static_assert(sizeof(unsigned long) == 4, "DWORD is 32 bits");
static_assert(sizeof(FileInformation) == 52, "BY_HANDLE_FILE_INFORMATION");
static_assert(sizeof(FoundEntry) == 320, "WIN32_FIND_DATAA");
static_assert(sizeof(Overlapped) == 32, "OVERLAPPED");

void* const kInvalidHandle = reinterpret_cast<void*>(static_cast<intptr_t>(-1));
constexpr unsigned long kGenericWrite = 0x40000000;
constexpr unsigned long kDelete = 0x10000;
constexpr unsigned long kReadAttributes = 0x80;
constexpr unsigned long kShareAll = 0x1 | 0x2 | 0x4;  // read, write, delete
constexpr unsigned long kCreateNew = 1;
constexpr unsigned long kOpenExisting = 3;
constexpr unsigned long kFileTypeDisk = 1;
constexpr unsigned long kAttributeDirectory = 0x10;
constexpr unsigned long kAttributeNormal = 0x80;
// What a temporary file is given of the file it replaces, because Wine's
// ReplaceFileA keeps none of it: hidden, system, archive, not content-indexed.
constexpr unsigned long kAttributesKept = 0x2 | 0x4 | 0x20 | 0x2000;
constexpr unsigned long kErrorFileNotFound = 2;
constexpr unsigned long kErrorAccessDenied = 5;
constexpr unsigned long kErrorFileExists = 80;
constexpr unsigned long kErrorAlreadyExists = 183;
constexpr unsigned long kErrorNameTooLong = 206;
constexpr unsigned long kErrorMoreData = 234;
constexpr unsigned long kErrorUnableToMoveReplacement = 1176;
constexpr unsigned long kLockExclusive = 0x2;
constexpr unsigned long kWholeRange = 0xFFFFFFFF;
constexpr int kFileDispositionInfo = 4;
constexpr size_t kMaxPath = 260;
// Room for "\\?\UNC" before a full path of MAX_PATH characters.
constexpr size_t kFinalPathSize = kMaxPath + 8;
constexpr int kTemporaryTries = 16;

// Whether `name` of `length` characters is the same file name as `other`,
// without case.
bool sameEntryName(const char* name, size_t length, const char* other) {
  if (strlen(other) != length) return false;
  for (size_t at = 0; at < length; ++at) {
    char first = name[at];
    char second = other[at];
    if (first >= 'a' && first <= 'z') first = static_cast<char>(first - 'a' + 'A');
    if (second >= 'a' && second <= 'z') second = static_cast<char>(second - 'a' + 'A');
    if (first != second) return false;
  }
  return true;
}

// The last part of the file name `name`: after its last separator, or after
// the drive of a drive-relative name such as "C:brain.txt".
const char* lastPart(const char* name) {
  const char* last = name;
  if (name[0] != '\0' && name[1] == ':') last = name + 2;
  for (const char* at = last; *at != '\0'; ++at) {
    if (*at == '\\' || *at == '/') last = at + 1;
  }
  return last;
}

// Whether the last part of `name` is the long name of the entry it reached,
// the file `finalPath` really is (null when not known). An 8.3 short alias
// such as "BRAINS~1.txt" may reach a file the user did not mean (say
// "brainstorm notes.txt"): it is not. Windows drops trailing dots and blanks
// from a name, so they do not count. A link's final path names what it leads
// to; its own folder entry, which FindFirstFileA reads, then tells whether its
// name is long.
bool namedByLongName(const char* name, const char* finalPath) {
  const char* last = lastPart(name);
  size_t length = strlen(last);
  while (length > 0 && (last[length - 1] == '.' || last[length - 1] == ' ')) --length;
  if (finalPath != nullptr && sameEntryName(last, length, lastPart(finalPath))) return true;
  FoundEntry found;
  void* search = FindFirstFileA(name, &found);
  if (search == kInvalidHandle) return false;
  FindClose(search);
  found.longName[sizeof(found.longName) - 1] = '\0';
  return sameEntryName(last, length, found.longName);
}

// The number of bytes that `content` takes in the file, text with each line
// feed written as CR LF, in `stored`. False when that does not fit.
bool storedSize(const FileContent& content, uint64_t* stored) {
  uint64_t lineFeeds = 0;
  for (size_t at = 0; content.text && at < content.size; ++at) {
    lineFeeds += content.bytes[at] == '\n' ? 1 : 0;
  }
  if (content.size > static_cast<uint64_t>(INT64_MAX) - lineFeeds) return false;
  *stored = content.size + lineFeeds;
  return true;
}

// Writes the `size` bytes at `bytes`, at most a chunk's worth, at the file's
// position. False unless all of them were written.
bool writeAll(void* file, const char* bytes, size_t size) {
  while (size > 0) {
    unsigned long written = 0;
    if (WriteFile(file, bytes, static_cast<unsigned long>(size), &written, nullptr) == 0 ||
        written == 0 || written > size) {
      return false;
    }
    bytes += written;
    size -= written;
  }
  return true;
}

// Writes `content` at the file's position, text with each line feed as CR
// LF, as the C runtime's text mode does, through a bounded buffer.
bool writeContent(void* file, const FileContent& content) {
  if (!content.text) return writeAll(file, content.bytes, content.size);
  const char* text = content.bytes;
  const size_t size = content.size;
  char chunk[4096];
  size_t used = 0;
  for (size_t at = 0; at < size; ++at) {
    if (used > sizeof(chunk) - 2) {
      if (!writeAll(file, chunk, used)) return false;
      used = 0;
    }
    if (text[at] == '\n') chunk[used++] = '\r';
    chunk[used++] = text[at];
  }
  return writeAll(file, chunk, used);
}

bool setPosition(void* file, uint64_t offset) {
  return SetFilePointerEx(file, static_cast<int64_t>(offset), nullptr, 0) != 0;
}

bool setSize(void* file, uint64_t size) {
  return setPosition(file, size) && SetEndOfFile(file) != 0;
}

// Writes the text to `file`, a new empty file this call made with DELETE
// access, and flushes it. On failure marks it to be removed when closed.
bool fillNewFile(void* file, const FileContent& content) {
  if (writeContent(file, content) && FlushFileBuffers(file) != 0) return true;
  unsigned char removeOnClose = 1;  // FILE_DISPOSITION_INFO
  SetFileInformationByHandle(file, kFileDispositionInfo, &removeOnClose, sizeof(removeOnClose));
  return false;
}

// Makes the file `name`, which did not exist, hold `content`.
WholeFileWrite writeNewFile(const char* name, const FileContent& content) {
  void* file =
      CreateFileA(name, kGenericWrite | kDelete, 0, nullptr, kCreateNew, kAttributeNormal, nullptr);
  if (file == kInvalidHandle) {
    const unsigned long error = GetLastError();
    return error == kErrorFileExists || error == kErrorAlreadyExists ? WholeFileWrite::kExists
                                                                     : WholeFileWrite::kNotOpened;
  }
  const bool written = fillNewFile(file, content);
  CloseHandle(file);
  return written ? WholeFileWrite::kWritten : WholeFileWrite::kNotWritten;
}

// Writes the text over the content of the open file `file`, under a lock
// over all of it so that two writers do not interleave. Its room is reserved
// first: a full disk fails before a byte of the old text changes, and room
// the text did not fill goes again.
bool writeInPlace(void* file, const FileContent& content, uint64_t newSize) {
  Overlapped whole = {};
  if (LockFileEx(file, kLockExclusive, 0, kWholeRange, kWholeRange, &whole) == 0) return false;
  FileInformation now;
  bool written = GetFileInformationByHandle(file, &now) != 0;
  const uint64_t oldSize = (static_cast<uint64_t>(now.sizeHigh) << 32) | now.sizeLow;
  if (written) {
    written = (newSize <= oldSize || setSize(file, newSize)) && setPosition(file, 0) &&
              writeContent(file, content);
    // Room the text did not fill goes again.
    if (!written) setSize(file, oldSize);
  }
  written = written && setSize(file, newSize) && FlushFileBuffers(file) != 0;
  Overlapped unlock = {};
  UnlockFileEx(file, 0, kWholeRange, kWholeRange, &unlock);
  return written;
}

// Reads what identifies the existing file `name`. Returns false when it
// cannot be opened (it does not exist, or it is a folder).
bool identify(const char* name, FileInformation* information) {
  void* file = CreateFileA(name, 0, kShareAll, nullptr, kOpenExisting, 0, nullptr);
  if (file == kInvalidHandle) return false;
  const bool known = GetFileInformationByHandle(file, information) != 0;
  CloseHandle(file);
  return known;
}

// Whether `first` and `second` describe one file: the same volume and index.
bool sameFile(const FileInformation& first, const FileInformation& second) {
  return first.volumeSerialNumber == second.volumeSerialNumber &&
         first.indexHigh == second.indexHigh && first.indexLow == second.indexLow;
}

// Whether `name` reaches the file identified by `opened`.
bool stillReaches(const char* name, const FileInformation& opened) {
  FileInformation now;
  return identify(name, &now) && sameFile(now, opened);
}

// Makes a new temporary file beside the file `realName`, giving it
// `attributes`, and writes its name to `temporaryName` of MAX_PATH
// characters. Returns its handle, open for writing and DELETE; or
// INVALID_HANDLE_VALUE, with `noRoom` telling whether none can be made there
// (no permission, a name past MAX_PATH) rather than a failure.
void* makeTemporaryFile(const char* realName, unsigned long attributes, char* temporaryName,
                        bool* noRoom) {
  *noRoom = false;
  const char* folderEnd = strrchr(realName, '\\');
  if (folderEnd == nullptr) return kInvalidHandle;
  const size_t folderLength = static_cast<size_t>(folderEnd - realName) + 1;
  if (strlen(realName) >= kMaxPath || folderLength + kTemporaryNameSize > kMaxPath) {
    *noRoom = true;
    return kInvalidHandle;
  }
  memcpy(temporaryName, realName, folderLength);
  attributes &= kAttributesKept;
  if (attributes == 0) attributes = kAttributeNormal;
  for (int tries = 0; tries < kTemporaryTries; ++tries) {
    nextTemporaryName(temporaryName + folderLength, GetCurrentProcessId());
    void* temporary = CreateFileA(temporaryName, kGenericWrite | kDelete, 0, nullptr, kCreateNew,
                                  attributes, nullptr);
    if (temporary != kInvalidHandle) return temporary;
    const unsigned long error = GetLastError();
    if (error != kErrorFileExists) {
      *noRoom = error == kErrorAccessDenied || error == kErrorNameTooLong;
      return kInvalidHandle;
    }
  }
  return kInvalidHandle;
}

// Fills `temporary`, the temporary file `temporaryName`, with `content` and
// moves it over `realName` once that still reaches the file identified by
// `opened`. Closes `temporary`; removes it unless it took the name.
bool replaceByTemporary(void* temporary, const char* temporaryName, const char* realName,
                        const FileInformation& opened, const FileContent& content) {
  const bool filled = fillNewFile(temporary, content);
  CloseHandle(temporary);
  if (!filled) return false;
  if (!stillReaches(realName, opened)) {
    DeleteFileA(temporaryName);
    return false;
  }
  if (ReplaceFileA(realName, temporaryName, nullptr, 0, nullptr, nullptr) != 0) return true;
  // Once ReplaceFileA removed the old file without moving the new one in,
  // the temporary file is the only whole copy of the text: it stays, its
  // name telling the user what left it.
  if (GetLastError() != kErrorUnableToMoveReplacement) DeleteFileA(temporaryName);
  return false;
}

// Writes `content`, `newSize` bytes as stored, to `file`:
// the regular file reached by the long name `name`, open for writing, as
// `realName` (null when past MAX_PATH) really names it. Replaced by a
// temporary file; written in place where that could not keep it whole
// (several hard links) or cannot be made. Closes `file`.
bool writeRegularFile(void* file, const FileInformation& opened, const char* realName,
                      const FileContent& content, uint64_t newSize) {
  char temporaryName[kMaxPath];
  bool noRoom = true;
  void* temporary = kInvalidHandle;
  if (opened.numberOfLinks == 1 && realName != nullptr) {
    temporary = makeTemporaryFile(realName, opened.attributes, temporaryName, &noRoom);
  }
  if (temporary == kInvalidHandle) {
    const bool written = noRoom && writeInPlace(file, content, newSize);
    CloseHandle(file);
    return written;
  }
  // Closed before ReplaceFileA opens the file itself, which is checked to
  // be still the same just before.
  CloseHandle(file);
  return replaceByTemporary(temporary, temporaryName, realName, opened, content);
}

// The full name `finalPath` of an open file without its "\\?\" prefix,
// which the ANSI functions called with it do not need; null when it does
// not fit.
const char* withoutPrefix(char* finalPath, unsigned long length, size_t size) {
  if (length == 0 || length >= size) return nullptr;
  if (strncmp(finalPath, "\\\\?\\UNC\\", 8) == 0) {
    finalPath[6] = '\\';  // "\\?\UNC\server" becomes "\\server"
    return finalPath + 6;
  }
  if (strncmp(finalPath, "\\\\?\\", 4) == 0) return finalPath + 4;
  return finalPath;
}

// Writes `content` to `file`, open for writing as `name`, when it is a
// regular disk file reached by its long name. Closes `file`.
bool writeExistingFile(void* file, const char* name, const FileContent& content) {
  uint64_t newSize = 0;
  FileInformation opened;
  char finalPath[kFinalPathSize];
  const char* realName = nullptr;
  bool regular = GetFileType(file) == kFileTypeDisk &&
                 GetFileInformationByHandle(file, &opened) != 0 &&
                 (opened.attributes & kAttributeDirectory) == 0 && storedSize(content, &newSize);
  if (regular) {
    const unsigned long length = GetFinalPathNameByHandleA(
        file, finalPath, static_cast<unsigned long>(sizeof(finalPath)), 0);
    // A path that does not fit: Windows returns the size it needs, Wine 0
    // with ERROR_MORE_DATA.
    const bool known = length > 0 || GetLastError() == kErrorMoreData;
    realName = withoutPrefix(finalPath, length, sizeof(finalPath));
    regular = known && namedByLongName(name, realName);
  }
  if (!regular) {
    CloseHandle(file);
    return false;
  }
  return writeRegularFile(file, opened, realName, content, newSize);
}

}  // namespace

WholeFileWrite writeWholeFile(const char* name, const FileContent& content, bool mayReplace) {
  if (!mayReplace) return writeNewFile(name, content);
  // GENERIC_WRITE: the system follows a link and refuses a read-only file or
  // one whose ACL denies writing, before anything is written.
  void* file = CreateFileA(name, kGenericWrite | kReadAttributes, kShareAll, nullptr, kOpenExisting,
                           0, nullptr);
  if (file != kInvalidHandle) {
    return writeExistingFile(file, name, content) ? WholeFileWrite::kWritten
                                                  : WholeFileWrite::kNotWritten;
  }
  // Access denied, a sharing violation, a missing folder: nothing is touched.
  if (GetLastError() != kErrorFileNotFound) return WholeFileWrite::kNotOpened;
  return writeNewFile(name, content);
}

bool namesSameFile(const char* first, const char* second) {
  // Windows file names compare without case: "brain.TXT" is "brain.txt".
  if (_stricmp(first, second) == 0) return true;
  // Trailing blanks and dots, short names, ".." and hard links give one
  // existing file other names: compare what the names reach.
  FileInformation firstFile;
  FileInformation secondFile;
  return identify(first, &firstFile) && identify(second, &secondFile) &&
         sameFile(firstFile, secondFile);
}
