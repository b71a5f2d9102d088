// Checks the Windows side of the platform layer that the plug-in writes its
// header file and numbers with: file names compare without case and by the
// identity of an existing file; a written text file holds CR LF line ends and
// nothing else, keeps its attributes, a link to it and its hard links, and no
// other file changes or stays behind; a read-only file, a short alias of
// another file, a folder and a device are refused; and numbers keep a decimal
// point while the process runs under a German locale.
//
//   platform_files_check [FULL]
//
// Works in the current folder. With FULL, that folder is on a small file
// system of its own, which the check fills: a file written there, in place or
// replaced, must then fail and keep its old text whole. A symbolic link
// platform_files_symlink.txt to platform_files_target.txt, when the test
// made one (Wine cannot), is used for the link's check; without one the check
// makes it, or says that it skipped it. A null device platform_files_device,
// when the test made one, is used for the device's check, skipped without
// one. Prints one line per failed check and a closing count; exits nonzero
// when a check failed. Built for Windows only, with the C runtime alone.

#include <locale.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include "platform/c_locale_format.h"
#include "platform/text_file.h"
#include "tests/windows/check_count.h"

extern "C" {
// kernel32, for setting up the checks' files.
__declspec(dllimport) int __stdcall SetFileAttributesA(const char* name, unsigned long attributes);
__declspec(dllimport) unsigned long __stdcall GetFileAttributesA(const char* name);
__declspec(dllimport) int __stdcall CreateHardLinkA(const char* name, const char* existingName,
                                                    void* security);
__declspec(dllimport) unsigned char __stdcall CreateSymbolicLinkA(const char* link,
                                                                  const char* target,
                                                                  unsigned long flags);
__declspec(dllimport) unsigned long __stdcall GetShortPathNameA(const char* name, char* shortName,
                                                                unsigned long size);
__declspec(dllimport) void* __stdcall FindFirstFileA(const char* pattern, void* found);
__declspec(dllimport) int __stdcall FindClose(void* search);
__declspec(dllimport) int __stdcall CreateDirectoryA(const char* name, void* security);
__declspec(dllimport) int __stdcall RemoveDirectoryA(const char* name);
__declspec(dllimport) int __stdcall SetCurrentDirectoryA(const char* name);
__declspec(dllimport) unsigned long __stdcall GetCurrentDirectoryA(unsigned long size, char* name);
}

namespace {

constexpr unsigned long kAttributeReadOnly = 0x1;
constexpr unsigned long kAttributeHiddenSystem = 0x2 | 0x4;
constexpr unsigned long kAttributeNormal = 0x80;

const char kFileName[] = "platform_files_check.txt";
const char kTemporaryFiles[] = "Facetkit-*.tmp";

// The whole content of `name`, read in binary mode, in `buffer`; its length,
// or -1 when the file cannot be read.
long readBinary(const char* name, char* buffer, size_t size) {
  FILE* file = fopen(name, "rb");
  if (file == nullptr) return -1;
  size_t length = fread(buffer, 1, size - 1, file);
  fclose(file);
  buffer[length] = '\0';
  return static_cast<long>(length);
}

// Whether the file `name` holds exactly `expected`.
bool holds(const char* name, const char* expected) {
  static char content[16384];
  return readBinary(name, content, sizeof(content)) == static_cast<long>(strlen(expected)) &&
         strcmp(content, expected) == 0;
}

// Whether a file matching `pattern` exists.
bool anyFile(const char* pattern) {
  alignas(8) char found[512];  // WIN32_FIND_DATAA, 320 bytes
  void* search = FindFirstFileA(pattern, found);
  if (search == reinterpret_cast<void*>(static_cast<intptr_t>(-1))) return false;
  FindClose(search);
  return true;
}

void writeBinary(const char* name, const char* text) {
  FILE* file = fopen(name, "wb");
  if (file == nullptr) return;
  fputs(text, file);
  fclose(file);
}

void checkNames(CheckCount& count) {
  writeBinary(kFileName, "x");
  writeBinary("platform_files_other.txt", "y");
  remove("platform_files_link.txt");
  count.check(CreateHardLinkA("platform_files_link.txt", kFileName, nullptr) != 0, "a hard link");
  struct Case {
    const char* first;
    const char* second;
    bool same;
  };
  const Case cases[] = {
      {"C:\\data\\brain.TXT", "C:\\data\\brain.txt", true},
      {"Brain.Txt", "bRAIN.tXT", true},
      {"brain.txt", "brain.srf", false},
      {"C:\\data\\brain.txt", "C:\\data2\\brain.txt", false},
      // One existing file under other names.
      {kFileName, ".\\platform_files_check.txt", true},
      {kFileName, "no_such_folder\\..\\platform_files_check.txt", true},
      {kFileName, "platform_files_link.txt", true},
      {kFileName, "platform_files_other.txt", false},
      {"missing.txt", ".\\missing.txt", false},
  };
  for (const Case& c : cases) {
    count.check(namesSameFile(c.first, c.second) == c.same, c.first);
  }
}

void checkReplacement(CheckCount& count) {
  count.check(replaceTextFile(kFileName, "old content, longer\n", 20), "first write");
  count.check(replaceTextFile(kFileName, "a\nb\n", 4), "replacement");
  count.check(holds(kFileName, "a\r\nb\r\n"), "text mode: CR LF line ends, the old content gone");
  count.check(!anyFile(kTemporaryFiles), "no temporary file stays");
  count.check(!replaceTextFile("no_such_folder\\x.txt", "a\n", 2), "a missing folder fails");
  count.check(!replaceTextFile(".", "a\n", 2), "a folder is no text file");
  count.check(!replaceTextFile("CON", "a\n", 2), "the console is no text file");
  // A device of the check's own, when the test made one: under Wine, NUL is
  // the machine's /dev/null.
  if (!anyFile("platform_files_device")) {
    printf("skipped: no device of the check's own\n");
  } else {
    count.check(!replaceTextFile("platform_files_device", "a\n", 2), "a device is no text file");
  }

  // The hidden and system attributes stay on a replaced file.
  count.check(SetFileAttributesA(kFileName, kAttributeHiddenSystem) != 0, "made hidden");
  count.check(
      replaceTextFile(kFileName, "c\n", 2) && holds(kFileName, "c\r\n") &&
          (GetFileAttributesA(kFileName) & kAttributeHiddenSystem) == kAttributeHiddenSystem,
      "a hidden system file stays hidden and system");
  SetFileAttributesA(kFileName, kAttributeNormal);

  // Read-only: left as it is, and the failure reported.
  count.check(SetFileAttributesA(kFileName, kAttributeReadOnly) != 0, "made read-only");
  count.check(!replaceTextFile(kFileName, "d\n", 2), "a read-only file is not replaced");
  count.check(holds(kFileName, "c\r\n"), "a read-only file keeps its content");
  SetFileAttributesA(kFileName, kAttributeNormal);

  // A hard link is written in place, so that both names keep one file.
  remove("platform_files_link.txt");
  count.check(CreateHardLinkA("platform_files_link.txt", kFileName, nullptr) != 0, "a hard link");
  count.check(replaceTextFile(kFileName, "e\n", 2), "a file of two names replaced");
  count.check(holds("platform_files_link.txt", "e\r\n"), "the other name shows the new content");
  count.check(namesSameFile(kFileName, "platform_files_link.txt"), "the hard link is not split");
  remove("platform_files_link.txt");
  remove(kFileName);

  // A path of 256 characters, close to MAX_PATH: where no temporary name
  // fits beside it, the file is written in place.
  char folder[251];
  memset(folder, 'f', sizeof(folder) - 1);
  folder[sizeof(folder) - 1] = '\0';
  char longName[sizeof(folder) + 6];
  snprintf(longName, sizeof(longName), "%s\\a.txt", folder);
  CreateDirectoryA(folder, nullptr);
  count.check(replaceTextFile(longName, "long\n", 5) && replaceTextFile(longName, "f\n", 2),
              "a path near MAX_PATH");
  count.check(holds(longName, "f\r\n"), "a path near MAX_PATH holds the text");
  remove(longName);
  RemoveDirectoryA(folder);
}

// A symbolic link stays a link, and the file it leads to gets the text.
void checkSymbolicLink(CheckCount& count) {
  const char link[] = "platform_files_symlink.txt";
  const char target[] = "platform_files_target.txt";
  writeBinary(target, "old\n");
  if (!namesSameFile(link, target)) CreateSymbolicLinkA(link, target, 0);
  if (!namesSameFile(link, target)) {
    printf("skipped: no symbolic link could be made here\n");
  } else {
    count.check(replaceTextFile(link, "h\n", 2) && holds(target, "h\r\n"),
                "the file a link leads to gets the text");
    count.check(namesSameFile(link, target), "the link stays a link");
  }
  remove(target);
}

// An 8.3 short alias of another file, e.g. "PLATFO~1.TXT" for
// "platform_files brainstorm notes.txt", is refused.
void checkShortAlias(CheckCount& count) {
  const char longName[] = "platform_files brainstorm notes.txt";
  writeBinary(longName, "mine");
  char alias[260];
  const unsigned long length = GetShortPathNameA(longName, alias, sizeof(alias));
  if (length == 0 || length >= sizeof(alias) || strcmp(alias, longName) == 0) {
    printf("skipped: no short names here\n");
  } else {
    count.check(!replaceTextFile(alias, "i\n", 2) && holds(longName, "mine"),
                "a short alias of another file is refused");
  }
  remove(longName);
}

// A drive-relative name, such as "Z:brain.txt", reaches the current folder
// of that drive, and no temporary file lands elsewhere.
void checkDriveRelativeName(CheckCount& count) {
  char current[512];
  const unsigned long length = GetCurrentDirectoryA(sizeof(current), current);
  count.check(length > 2 && length < sizeof(current) && current[1] == ':', "the current folder");
  char name[40];
  snprintf(name, sizeof(name), "%c:platform_files_drive.txt", current[0]);
  char root[40];
  snprintf(root, sizeof(root), "%c:\\%s", current[0], kTemporaryFiles);
  const char inFolder[] = "platform_files_sub\\platform_files_drive.txt";
  CreateDirectoryA("platform_files_sub", nullptr);
  writeBinary(inFolder, "old\n");
  count.check(SetCurrentDirectoryA("platform_files_sub") != 0, "into a subfolder");
  const bool written = replaceTextFile(name, "g\n", 2);
  SetCurrentDirectoryA(current);
  count.check(written && holds(inFolder, "g\r\n"), "a drive-relative name");
  count.check(
      !anyFile(root) && !anyFile(kTemporaryFiles) && !anyFile("platform_files_sub\\Facetkit-*.tmp"),
      "no temporary file stays after a drive-relative name");
  remove(inFolder);
  RemoveDirectoryA("platform_files_sub");
}

void checkNumbers(CheckCount& count) {
  const char* const names[] = {"German", "de-DE", "German_Germany.1252"};
  bool german = false;
  for (const char* name : names) {
    if (!german && setlocale(LC_ALL, name) != nullptr) german = true;
  }
  count.check(german, "the runtime knows a German locale");
  char plain[32];
  snprintf(plain, sizeof(plain), "%.1f", 1.5);
  count.check(strcmp(plain, "1,5") == 0, "the German locale writes a decimal comma");
  char text[32];
  count.check(formatInCLocale(text, sizeof(text), "%f|%d", 128.0, -7) == 13 &&
                  strcmp(text, "128.000000|-7") == 0,
              "formatInCLocale writes a decimal point");
  snprintf(plain, sizeof(plain), "%.1f", 2.5);
  count.check(strcmp(plain, "2,5") == 0, "the process's locale stays German");
  count.check(formatInCLocale(text, 5, "%f", 1.5) == -1 && strcmp(text, "1.50") == 0,
              "a text that does not fit is cut and reported");
  setlocale(LC_ALL, "C");
}

// In a folder on a small file system: fills it, then a file written there,
// in place (two hard links) or replaced, fails and keeps its old text whole.
void checkFullDisk(CheckCount& count) {
  static char text[8192];
  for (size_t at = 0; at + 1 < sizeof(text); ++at) text[at] = at % 64 == 63 ? '\n' : 'x';
  writeBinary("full.txt", "old text\n");
  count.check(CreateHardLinkA("full-link.txt", "full.txt", nullptr) != 0, "a hard link");
  FILE* filler = fopen("filler", "wb");
  static const char block[4096] = {};
  while (filler != nullptr && fwrite(block, 1, sizeof(block), filler) == sizeof(block) &&
         fflush(filler) == 0) {
  }
  if (filler != nullptr) fclose(filler);
  count.check(!replaceTextFile("full.txt", text, strlen(text)), "a full disk fails in place");
  count.check(holds("full.txt", "old text\n"), "a full disk in place leaves the old text whole");
  remove("full-link.txt");
  count.check(!replaceTextFile("full.txt", text, strlen(text)), "a full disk fails to replace");
  count.check(holds("full.txt", "old text\n") && !anyFile(kTemporaryFiles),
              "a full disk leaves the old text whole and no temporary file");
  remove("filler");
  count.check(replaceTextFile("full.txt", text, strlen(text)), "with room again, it is written");
}

}  // namespace

int main(int argc, char**) {
  CheckCount count;
  if (argc > 1) {
    checkFullDisk(count);
    return count.finish();
  }
  checkNames(count);
  remove("platform_files_link.txt");
  remove("platform_files_other.txt");
  checkReplacement(count);
  checkSymbolicLink(count);
  checkShortAlias(count);
  checkDriveRelativeName(count);
  checkNumbers(count);
  return count.finish();
}
