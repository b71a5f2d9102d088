#include "platform/text_file.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "host/host_function_table.h"
#include "surface/surface_header_file.h"
#include "surface/surface_header_report.h"
#include "tests/unit/scratch_files.h"

// The C library's file calls, made to fail on request as a full disk or a
// failed move would, and the steps that make a text durable recorded.
namespace {
bool failRename = false;
// Writes and reservations past a file's end fail for want of room.
bool diskFull = false;
// A temporary file cannot be made for want of room (no free inodes).
bool noRoomForTemporary = false;
// Where a link appears at the name of the next temporary file, just before
// it is made, as an attacker could plant one.
std::string plantedLinkTarget;
// A file moved over the name `swappedName` as the next file is flushed, as
// another program could move one there meanwhile.
std::string swappedName;
std::string swappedFrom;
// "fsync file", "fsync folder" and "rename FROM TO", in call order.
std::vector<std::string> steps;

bool isTemporaryName(const char* name) {
  return std::strstr(name, "/Facetkit-") != nullptr;
}

// While `failingCall` is set, each file-system call below counts, and the
// call of that number fails as an input or output error would.
long failingCall = 0;
long callsMade = 0;

bool failsNow() {
  if (failingCall == 0 || ++callsMade != failingCall) return false;
  errno = EIO;
  return true;
}

template <typename Function>
Function next(const char* name) {
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

int realFstat(int file, struct stat* status) {
  static const auto real = next<int (*)(int, struct stat*)>("fstat");
  return real(file, status);
}

off_t sizeOf(int file) {
  struct stat status;
  return realFstat(file, &status) == 0 ? status.st_size : 0;
}
}  // namespace

extern "C" int fstat(int file, struct stat* status) {
  return failsNow() ? -1 : realFstat(file, status);
}

extern "C" int lstat(const char* name, struct stat* status) {
  static const auto real = next<int (*)(const char*, struct stat*)>("lstat");
  return failsNow() ? -1 : real(name, status);
}

extern "C" int close(int file) {
  static const auto real = next<int (*)(int)>("close");
  const int result = real(file);  // the descriptor is gone either way
  return failsNow() ? -1 : result;
}

extern "C" int flock(int file, int operation) {
  static const auto real = next<int (*)(int, int)>("flock");
  return failsNow() ? -1 : real(file, operation);
}

extern "C" int ftruncate(int file, off_t size) {
  static const auto real = next<int (*)(int, off_t)>("ftruncate");
  return failsNow() ? -1 : real(file, size);
}

extern "C" ssize_t readlink(const char* name, char* buffer, size_t size) {
  static const auto real = next<ssize_t (*)(const char*, char*, size_t)>("readlink");
  return failsNow() ? -1 : real(name, buffer, size);
}

extern "C" int fchown(int file, uid_t owner, gid_t group) {
  static const auto real = next<int (*)(int, uid_t, gid_t)>("fchown");
  return failsNow() ? -1 : real(file, owner, group);
}

extern "C" int fchmod(int file, mode_t mode) {
  static const auto real = next<int (*)(int, mode_t)>("fchmod");
  return failsNow() ? -1 : real(file, mode);
}

extern "C" ssize_t flistxattr(int file, char* names, size_t size) {
  static const auto real = next<ssize_t (*)(int, char*, size_t)>("flistxattr");
  return failsNow() ? -1 : real(file, names, size);
}

extern "C" ssize_t fgetxattr(int file, const char* name, void* value, size_t size) {
  static const auto real = next<ssize_t (*)(int, const char*, void*, size_t)>("fgetxattr");
  return failsNow() ? -1 : real(file, name, value, size);
}

extern "C" int fsetxattr(int file, const char* name, const void* value, size_t size, int flags) {
  static const auto real = next<int (*)(int, const char*, const void*, size_t, int)>("fsetxattr");
  return failsNow() ? -1 : real(file, name, value, size, flags);
}

extern "C" int fremovexattr(int file, const char* name) {
  static const auto real = next<int (*)(int, const char*)>("fremovexattr");
  return failsNow() ? -1 : real(file, name);
}

extern "C" int open(const char* name, int flags, ...) {
  static const auto real =
      reinterpret_cast<int (*)(const char*, int, ...)>(dlsym(RTLD_NEXT, "open"));
  mode_t mode = 0;
  if ((flags & O_CREAT) != 0) {
    va_list arguments;
    va_start(arguments, flags);
    mode = static_cast<mode_t>(va_arg(arguments, int));
    va_end(arguments);
  }
  if (failsNow()) return -1;
  if (isTemporaryName(name) && noRoomForTemporary) {
    errno = ENOSPC;
    return -1;
  }
  if (isTemporaryName(name) && !plantedLinkTarget.empty()) {
    EXPECT_EQ(symlink(plantedLinkTarget.c_str(), name), 0);
    plantedLinkTarget.clear();
    swappedFrom.clear();
    failingCall = 0;
  }
  return real(name, flags, mode);
}

extern "C" ssize_t pwrite(int file, const void* data, size_t size, off_t offset) {
  static const auto real =
      reinterpret_cast<ssize_t (*)(int, const void*, size_t, off_t)>(dlsym(RTLD_NEXT, "pwrite"));
  if (failsNow()) return -1;
  if (diskFull) {
    const off_t room = sizeOf(file) - offset;
    if (room <= 0) {
      errno = ENOSPC;
      return -1;
    }
    if (static_cast<off_t>(size) > room) size = static_cast<size_t>(room);
  }
  return real(file, data, size, offset);
}

extern "C" int posix_fallocate(int file, off_t offset, off_t size) {
  static const auto real =
      reinterpret_cast<int (*)(int, off_t, off_t)>(dlsym(RTLD_NEXT, "posix_fallocate"));
  if (failsNow()) return EIO;
  return diskFull && offset + size > sizeOf(file) ? ENOSPC : real(file, offset, size);
}

extern "C" int fsync(int file) {
  static const auto real = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, "fsync"));
  struct stat status;
  const bool folder = realFstat(file, &status) == 0 && S_ISDIR(status.st_mode);
  steps.push_back(folder ? "fsync folder" : "fsync file");
  if (!swappedFrom.empty()) {
    static const auto move = next<int (*)(const char*, const char*)>("rename");
    EXPECT_EQ(move(swappedFrom.c_str(), swappedName.c_str()), 0);
    swappedFrom.clear();
  }
  return failsNow() ? -1 : real(file);
}

extern "C" int rename(const char* from, const char* to) {
  static const auto real =
      reinterpret_cast<int (*)(const char*, const char*)>(dlsym(RTLD_NEXT, "rename"));
  if (failRename || failsNow()) return -1;
  steps.push_back(std::string("rename ") + from + " " + to);
  return real(from, to);
}

namespace {

std::vector<std::string> logged;

bool recordLog(const char* text) {
  logged.emplace_back(text);
  return true;
}

// The text file that logAndReadTextFile reads whenever a line is logged, and
// what it held at each line.
std::string watchedFile;
std::vector<std::string> heldAtLine;

bool logAndReadTextFile(const char* text) {
  logged.emplace_back(text);
  heldAtLine.push_back(readFile(watchedFile));
  return true;
}

// A fresh folder of the test's own, and a log that records what the
// plug-in writes to it.
class TextFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = hostFunctions;
    hostFunctions.zvLogText = recordLog;
    logged.clear();
  }
  void TearDown() override {
    hostFunctions = saved_;
    failRename = false;
    diskFull = false;
    noRoomForTemporary = false;
    plantedLinkTarget.clear();
  }
  std::string path(const std::string& name) const { return folder_ / name; }
  // The names of the files in the folder.
  std::set<std::string> names() const {
    std::set<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(path(""))) {
      found.insert(entry.path().filename().string());
    }
    return found;
  }

  ScratchFolder folder_;
  HostFunctionTable saved_;
};

const char kReport[] = "\nSRF filename: \nbrain\nRender mode: 2\n";

SurfaceRecord surfaceNamed(const char* fileName) {
  SurfaceRecord surface;
  std::memset(&surface, 0, sizeof(surface));
  surface.fileName = fileName;
  return surface;
}

}  // namespace

// Files of any name a temporary file might have had stay as they are: a
// user's own, a write-protected one, an empty folder, a link to another file.
TEST_F(TextFileTest, ReplacesTheWholeContentAndTouchesNoOtherFile) {
  const std::string name = path("brain.txt");
  writeFile(name, std::string(5000, 'o'));
  writeFile(path("brain.txt.partial"), "mine\n");
  writeFile(path("other.dat"), "other\n");
  writeFile(path("locked.partial"), "locked\n");
  ASSERT_EQ(chmod(path("locked.partial").c_str(), 0444), 0);
  ASSERT_EQ(mkdir(path("brain.txt.tmp").c_str(), 0755), 0);
  ASSERT_EQ(symlink("other.dat", path("brain.partial").c_str()), 0);
  const std::set<std::string> before = names();
  ASSERT_TRUE(replaceTextFile(name.c_str(), "new\ntext\n", 9));
  EXPECT_EQ(readFile(name), "new\ntext\n");
  ASSERT_TRUE(replaceTextFile(name.c_str(), "", 0));
  EXPECT_EQ(readFile(name), "");
  EXPECT_EQ(names(), before);
  EXPECT_EQ(readFile(path("brain.txt.partial")), "mine\n");
  EXPECT_EQ(readFile(path("other.dat")), "other\n");
  EXPECT_EQ(readFile(path("locked.partial")), "locked\n");
  // A name whose last part is as long as the file system allows.
  const std::string longest = path(std::string(251, 'b') + ".txt");
  ASSERT_TRUE(replaceTextFile(longest.c_str(), "long\n", 5));
  EXPECT_EQ(readFile(longest), "long\n");
  ASSERT_TRUE(replaceTextFile(longest.c_str(), "longer\n", 7));
  EXPECT_EQ(readFile(longest), "longer\n");
  // A folder whose name leaves room for the text file's name but not for
  // a temporary one: the file is written in place.
  std::string deep = path("");
  while (deep.size() + 250 < PATH_MAX - 16) {
    deep += std::string(240, 'd') + "/";
    ASSERT_EQ(mkdir(deep.c_str(), 0755), 0) << deep.size();
  }
  deep += std::string(PATH_MAX - 16 - deep.size(), 'd');
  ASSERT_EQ(mkdir(deep.c_str(), 0755), 0) << deep.size();
  const std::string deepest = deep + "/a.txt";  // 10 bytes short of the limit
  writeFile(deepest, "old\n");
  ASSERT_TRUE(replaceTextFile(deepest.c_str(), "deep\n", 5));
  EXPECT_EQ(readFile(deepest), "deep\n");
}

// Permission bits, owner, group, set-id bits, access control lists,
// extended attributes and links: the file is replaced as a user would edit
// it in place.
TEST_F(TextFileTest, KeepsWhatTheUserSetOnTheFile) {
  struct stat status;
  const std::string privateName = path("private.txt");
  writeFile(privateName, "old\n");
  ASSERT_EQ(chmod(privateName.c_str(), 0600), 0);
  ASSERT_TRUE(replaceTextFile(privateName.c_str(), kReport, sizeof(kReport) - 1));
  ASSERT_EQ(stat(privateName.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0600u);
  EXPECT_EQ(readFile(privateName), kReport);

  // A symbolic link stays one; the file it leads to gets the text, and the
  // temporary file is made beside that file.
  ASSERT_EQ(mkdir(path("elsewhere").c_str(), 0755), 0);
  writeFile(path("elsewhere/real.txt"), "old\n");
  ASSERT_EQ(symlink("elsewhere/real.txt", path("link.txt").c_str()), 0);
  steps.clear();
  ASSERT_TRUE(replaceTextFile(path("link.txt").c_str(), kReport, sizeof(kReport) - 1));
  ASSERT_EQ(lstat(path("link.txt").c_str(), &status), 0);
  EXPECT_TRUE(S_ISLNK(status.st_mode));
  EXPECT_EQ(readFile(path("elsewhere/real.txt")), kReport);
  EXPECT_EQ(std::filesystem::directory_iterator(path("elsewhere"))->path().filename(), "real.txt");
  ASSERT_EQ(steps.size(), 3u);
  EXPECT_EQ(steps[1].rfind("rename " + path("elsewhere/Facetkit-"), 0), 0u) << steps[1];

  // A hard link is not split: both names show the whole new text.
  writeFile(path("first.txt"), std::string(100, 'o'));
  ASSERT_EQ(link(path("first.txt").c_str(), path("second.txt").c_str()), 0);
  ASSERT_TRUE(replaceTextFile(path("first.txt").c_str(), "b\n", 2));
  EXPECT_EQ(readFile(path("second.txt")), "b\n");
  ASSERT_EQ(stat(path("first.txt").c_str(), &status), 0);
  EXPECT_EQ(status.st_nlink, 2u);

  // Root may write a file of another owner and group, with set-id bits, an
  // access control list and an extended attribute; the new file keeps them
  // all, and gets no access control list from its folder's default one.
  if (geteuid() != 0) return;
  const std::string shared = path("shared/brain.txt");
  ASSERT_EQ(mkdir(path("shared").c_str(), 0755), 0);
  writeFile(shared, "old\n");
  ASSERT_EQ(chown(shared.c_str(), 1, 2), 0);
  ASSERT_EQ(chmod(shared.c_str(), 06640), 0);
  ASSERT_EQ(std::system(("setfacl -m u:nobody:rw '" + shared + "'").c_str()), 0);
  ASSERT_EQ(setxattr(shared.c_str(), "user.origin", "scanner", 7, 0), 0);
  const std::string plain = path("shared/plain.txt");
  writeFile(plain, "old\n");
  ASSERT_EQ(std::system(("setfacl -d -m u:daemon:rwx '" + path("shared") + "'").c_str()), 0);
  const auto acl = [](const std::string& name) {
    std::string text;
    FILE* listing = popen(("getfacl -n '" + name + "'").c_str(), "r");
    for (int c = fgetc(listing); c != EOF; c = fgetc(listing)) text += static_cast<char>(c);
    pclose(listing);
    return text;
  };
  const std::string aclBefore = acl(shared);
  const std::string plainAclBefore = acl(plain);
  ASSERT_TRUE(replaceTextFile(plain.c_str(), kReport, sizeof(kReport) - 1));
  EXPECT_EQ(acl(plain), plainAclBefore);
  struct stat before;
  ASSERT_EQ(stat(shared.c_str(), &before), 0);
  ASSERT_TRUE(replaceTextFile(shared.c_str(), kReport, sizeof(kReport) - 1));
  ASSERT_EQ(stat(shared.c_str(), &status), 0);
  EXPECT_NE(status.st_ino, before.st_ino) << "replaced, not written in place";
  EXPECT_EQ(status.st_uid, 1u);
  EXPECT_EQ(status.st_gid, 2u);
  EXPECT_EQ(status.st_mode, before.st_mode);
  EXPECT_EQ(acl(shared), aclBefore);
  char origin[16] = {};
  EXPECT_EQ(getxattr(shared.c_str(), "user.origin", origin, sizeof(origin)), 7);
  EXPECT_STREQ(origin, "scanner");
}

// Only a regular file is written: a pipe (with or without a reader), a
// device, or a link to one is refused before a byte is written, without
// waiting for a reader. A link that leads nowhere is refused too: the file
// is made only where its own name is free, so that a planted link never
// decides where a new file lands.
TEST_F(TextFileTest, OnlyARegularFileIsWritten) {
  alarm(20);  // a write that waits for a pipe's reader fails the test, not the suite
  const std::string pipeName = path("pipe.txt");
  ASSERT_EQ(mkfifo(pipeName.c_str(), 0666), 0);
  EXPECT_FALSE(replaceTextFile(pipeName.c_str(), kReport, sizeof(kReport) - 1));
  const int reader = ::open(pipeName.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  EXPECT_FALSE(replaceTextFile(pipeName.c_str(), kReport, sizeof(kReport) - 1));
  char byte;
  EXPECT_LE(read(reader, &byte, 1), 0) << "nothing reached the pipe";
  close(reader);
  alarm(0);

  // A null device of the test's own where root may make one, so that a
  // fault here never replaces the machine's /dev/null; others cannot write
  // in /dev.
  const bool ownDevice = mknod(path("null").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
  ASSERT_EQ(symlink(ownDevice ? path("null").c_str() : "/dev/null", path("null.txt").c_str()), 0);
  EXPECT_FALSE(replaceTextFile(path("null.txt").c_str(), kReport, sizeof(kReport) - 1));
  if (ownDevice) {
    EXPECT_FALSE(replaceTextFile(path("null").c_str(), kReport, sizeof(kReport) - 1));
    struct stat device;
    ASSERT_EQ(stat(path("null").c_str(), &device), 0);
    EXPECT_TRUE(S_ISCHR(device.st_mode));
  }
  ASSERT_EQ(symlink("made.txt", path("dangling.txt").c_str()), 0);
  EXPECT_FALSE(replaceTextFile(path("dangling.txt").c_str(), kReport, sizeof(kReport) - 1));
  EXPECT_FALSE(exists(path("made.txt")));
}

// In a sticky folder that anyone may write to, a link that another user
// planted leads root nowhere: the system's own protection refuses to follow
// it, and the file it names stays as it was.
TEST_F(TextFileTest, ALinkPlantedInASharedFolderIsNotFollowed) {
  const char* const protection = "/proc/sys/fs/protected_symlinks";
  const std::string setting = readFile(protection);
  if (geteuid() != 0 || setting.empty()) GTEST_SKIP() << "needs root and " << protection;
  // The protection is on by default; a machine where it is off gets it for the test.
  if (setting[0] == '0') writeFile(protection, "1\n");
  const std::string shared = path("shared");
  ASSERT_EQ(mkdir(shared.c_str(), 0755), 0);
  ASSERT_EQ(chmod(shared.c_str(), 01777), 0);
  writeFile(path("conf"), "setting\n");
  ASSERT_EQ(symlink(path("conf").c_str(), (shared + "/s.txt").c_str()), 0);
  ASSERT_EQ(lchown((shared + "/s.txt").c_str(), 65534, 65534), 0);
  const bool written = replaceTextFile((shared + "/s.txt").c_str(), kReport, sizeof(kReport) - 1);
  if (setting[0] == '0') writeFile(protection, setting);
  EXPECT_FALSE(written);
  EXPECT_EQ(readFile(path("conf")), "setting\n");
  EXPECT_EQ(names(), (std::set<std::string>{"conf", "shared"}));
}

// Written in place (a file of two names), a full disk fails before a byte
// of the old text changes; a temporary file that cannot be made for want
// of room fails too, rather than writing in place.
TEST_F(TextFileTest, AFullDiskNeverCutsTheFileShort) {
  writeFile(path("first.txt"), "old\n");
  ASSERT_EQ(link(path("first.txt").c_str(), path("second.txt").c_str()), 0);
  diskFull = true;
  EXPECT_FALSE(replaceTextFile(path("first.txt").c_str(), kReport, sizeof(kReport) - 1));
  diskFull = false;
  EXPECT_EQ(readFile(path("second.txt")), "old\n");

  writeFile(path("brain.txt"), "old\n");
  noRoomForTemporary = true;
  EXPECT_FALSE(replaceTextFile(path("brain.txt").c_str(), kReport, sizeof(kReport) - 1));
  noRoomForTemporary = false;
  EXPECT_EQ(readFile(path("brain.txt")), "old\n");
  EXPECT_EQ(names(), (std::set<std::string>{"brain.txt", "first.txt", "second.txt"}));
}

// The text reaches the disk before it takes the name, and the folder
// after; a link planted at the temporary file's name is never followed.
TEST_F(TextFileTest, TheNewTextIsDurableAndItsTemporaryFileItsOwn) {
  const std::string name = path("brain.txt");
  steps.clear();
  ASSERT_TRUE(replaceTextFile(name.c_str(), "made\n", 5));
  EXPECT_EQ(steps, (std::vector<std::string>{"fsync file", "fsync folder"}));
  writeFile(path("elsewhere.txt"), "mine\n");
  plantedLinkTarget = path("elsewhere.txt");
  steps.clear();
  ASSERT_TRUE(replaceTextFile(name.c_str(), kReport, sizeof(kReport) - 1));
  ASSERT_EQ(steps.size(), 3u);
  EXPECT_EQ(steps[0], "fsync file");
  EXPECT_EQ(steps[1].rfind("rename " + path("Facetkit-"), 0), 0u) << steps[1];
  EXPECT_EQ(steps[2], "fsync folder");
  EXPECT_EQ(readFile(name), kReport);
  EXPECT_EQ(readFile(path("elsewhere.txt")), "mine\n");

  // A file another program moved over the name meanwhile is not replaced.
  const std::set<std::string> before = names();
  writeFile(path("theirs.txt"), "theirs\n");
  swappedName = name;
  swappedFrom = path("theirs.txt");
  EXPECT_FALSE(replaceTextFile(name.c_str(), "late\n", 5));
  EXPECT_EQ(readFile(name), "theirs\n");
  EXPECT_EQ(names(), before);
}

// Two hosts writing one file in place take turns: while another holds the
// file's lock, nothing is written.
TEST_F(TextFileTest, AWriteInPlaceWaitsForTheFilesLock) {
  writeFile(path("first.txt"), "old\n");
  ASSERT_EQ(link(path("first.txt").c_str(), path("second.txt").c_str()), 0);
  const int held = ::open(path("first.txt").c_str(), O_RDONLY);
  ASSERT_EQ(flock(held, LOCK_EX), 0);
  const pid_t writer = fork();
  ASSERT_GE(writer, 0);
  if (writer == 0) _exit(replaceTextFile(path("first.txt").c_str(), "new\n", 4) ? 0 : 1);
  usleep(300000);
  EXPECT_EQ(readFile(path("first.txt")), "old\n");
  flock(held, LOCK_UN);
  close(held);
  int status = 0;
  ASSERT_EQ(waitpid(writer, &status, 0), writer);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(readFile(path("second.txt")), "new\n");
}

// A text file that is a folder, or no folder to write in, fails and leaves
// everything as it was; so does a failed move of the temporary file, which
// is removed again. No file stays open.
TEST_F(TextFileTest, AFailedWriteLeavesEveryFileAsItWas) {
  const auto openFiles = [] {
    return std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                         std::filesystem::directory_iterator());
  };
  const auto filesBefore = openFiles();
  const std::string name = path("brain.txt");
  ASSERT_EQ(mkdir(name.c_str(), 0755), 0);
  EXPECT_FALSE(replaceTextFile(name.c_str(), kReport, sizeof(kReport) - 1));
  writeFile(path("file"), "file\n");
  EXPECT_EQ(names(), (std::set<std::string>{"brain.txt", "file"}));
  ASSERT_EQ(rmdir(name.c_str()), 0);

  const std::string missing = path("no_such_folder/brain.txt");
  EXPECT_FALSE(replaceTextFile(missing.c_str(), kReport, sizeof(kReport) - 1));
  EXPECT_FALSE(exists(missing));
  EXPECT_FALSE(replaceTextFile(path("file/brain.txt").c_str(), kReport, sizeof(kReport) - 1));
  ASSERT_EQ(symlink("loop.txt", path("loop.txt").c_str()), 0);
  EXPECT_FALSE(replaceTextFile(path("loop.txt").c_str(), kReport, sizeof(kReport) - 1));
  ASSERT_EQ(unlink(path("loop.txt").c_str()), 0);
  ASSERT_EQ(symlink("no_such_folder/x.txt", path("nowhere.txt").c_str()), 0);
  EXPECT_FALSE(replaceTextFile(path("nowhere.txt").c_str(), kReport, sizeof(kReport) - 1));
  ASSERT_EQ(unlink(path("nowhere.txt").c_str()), 0);

  writeFile(name, "old\n");
  failRename = true;
  EXPECT_FALSE(replaceTextFile(name.c_str(), kReport, sizeof(kReport) - 1));
  failRename = false;
  EXPECT_EQ(readFile(name), "old\n");
  EXPECT_EQ(names(), (std::set<std::string>{"brain.txt", "file"}));
  EXPECT_EQ(openFiles(), filesBefore);
}

// Whichever call of the file system fails, the text file ends as it was or
// whole, the result says which, and no other file stays: a file made anew,
// one replaced, and one written in place (where a failure once the write
// began may leave the new text unconfirmed).
TEST_F(TextFileTest, AFailureAtAnyStepLeavesTheFileAsItWasOrWhole) {
  const std::string name = path("brain.txt");
  const std::string report(kReport, sizeof(kReport) - 1);
  for (int kind = 0; kind < 3; ++kind) {  // no file yet, a file, a file of two names
    bool reached = true;
    for (long at = 1; reached; ++at) {
      unlink(name.c_str());
      unlink(path("other.txt").c_str());
      if (kind > 0) writeFile(name, "old\n");
      if (kind > 1) {
        ASSERT_EQ(link(name.c_str(), path("other.txt").c_str()), 0);
      }
      std::set<std::string> expected = names();
      callsMade = 0;
      failingCall = at;
      const bool written = replaceTextFile(name.c_str(), kReport, sizeof(kReport) - 1);
      failingCall = 0;
      reached = callsMade >= at;
      SCOPED_TRACE("kind " + std::to_string(kind) + ", failing call " + std::to_string(at));
      const std::string now = exists(name) ? readFile(name) : "(none)";
      if (written || !reached) {
        EXPECT_TRUE(written);
        EXPECT_EQ(now, report);
        expected.insert("brain.txt");
      } else if (kind < 2) {
        EXPECT_EQ(now, kind == 0 ? "(none)" : "old\n");
      } else {
        EXPECT_TRUE(now == "old\n" || now == report) << now;
      }
      // Made anew or written in place, every step counts; only once the new
      // file has the name of the one it replaces, the rest cannot undo it.
      if (reached && kind != 1) {
        EXPECT_FALSE(written);
      }
      EXPECT_EQ(names(), expected);
    }
  }
}

TEST_F(TextFileTest, NamesOfOneFile) {
  writeFile(path("brain.txt"), "x");
  writeFile(path("other.txt"), "y");
  ASSERT_EQ(symlink("brain.txt", path("link.txt").c_str()), 0);
  struct Case {
    std::string first;
    std::string second;
    bool same;
  };
  const Case cases[] = {
      {path("brain.txt"), path("brain.txt"), true},
      {path("brain.txt"), path("./brain.txt"), true},
      {path("brain.txt"), path("link.txt"), true},
      {path("brain.txt"), path("other.txt"), false},
      {path("brain.txt"), "/dev/null", false},  // another file system
      {path("missing.txt"), path("missing.txt"), true},
      {path("missing.txt"), path("./missing.txt"), false},
      {path("brain.txt"), path("BRAIN.txt"), false},  // two names on a case-sensitive system
  };
  for (const Case& c : cases) {
    EXPECT_EQ(namesSameFile(c.first.c_str(), c.second.c_str()), c.same)
        << c.first << " / " << c.second;
  }
}

TEST_F(TextFileTest, TheHeaderNeverOverwritesTheSurfaceFile) {
  // A surface whose own file is the text file: by its very name, or by a
  // link that the text file's name reaches.
  const std::string surfaceText = "ply\nformat binary_little_endian 1.0\n";
  const std::string same = path("brain.txt");
  writeFile(same, surfaceText);
  writeFile(path("real.srf"), surfaceText);
  ASSERT_EQ(symlink("real.srf", path("linked.txt").c_str()), 0);
  for (const std::string& surfaceName : {same, path("linked.txt")}) {
    logged.clear();
    SurfaceRecord surface = surfaceNamed(surfaceName.c_str());
    writeSurfaceHeaderFile(surface, kReport);
    EXPECT_EQ(readFile(surfaceName), surfaceText);
    EXPECT_EQ(logged,
              std::vector<std::string>{"Header information could not be written to the text file " +
                                       surfaceName + "."});
  }
}

TEST_F(TextFileTest, TheHeaderFileIsConfirmedOnlyWhenWritten) {
  const std::string surfaceName = path("brain.srf");
  const std::string textName = path("brain.txt");
  SurfaceRecord surface = surfaceNamed(surfaceName.c_str());
  const std::string notWritten =
      "Header information could not be written to the text file " + textName + ".";

  // A new text file on a full disk: not confirmed, and not left behind.
  diskFull = true;
  writeSurfaceHeaderFile(surface, kReport);
  diskFull = false;
  EXPECT_EQ(logged, std::vector<std::string>{notWritten}) << "a full disk";
  EXPECT_FALSE(exists(textName));
  logged.clear();
  writeFile(textName, "old\n");

  // A report that could not be built is no text to write.
  writeSurfaceHeaderFile(surface, nullptr);
  EXPECT_EQ(logged, std::vector<std::string>{notWritten});
  EXPECT_EQ(readFile(textName), "old\n");

  logged.clear();
  writeSurfaceHeaderFile(surface, kReport);
  EXPECT_EQ(logged.size(), 1u);
  EXPECT_EQ(logged[0].rfind("Header information of file saved to text.", 0), 0u);
  EXPECT_EQ(readFile(textName), kReport);
}

// The user may open the text file as soon as the log confirms it: by then
// it must hold the whole report, written, flushed and closed.
TEST_F(TextFileTest, TheConfirmationComesOnlyOnceTheFileHoldsTheWholeReport) {
  const std::string surfaceName = path("brain.srf");
  watchedFile = path("brain.txt");
  heldAtLine.clear();
  SurfaceRecord surface = surfaceNamed(surfaceName.c_str());
  surface.vertexCount = 40962;
  surface.stripElementCount = 4096;
  const char* report = formatSurfaceHeader(&surface);
  ASSERT_NE(report, nullptr);
  const std::string expected(report);
  releaseSurfaceHeader(report);

  hostFunctions.zvLogText = logAndReadTextFile;
  saveSurfaceHeader(surface);
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_EQ(logged[0].rfind("Header information of file saved to text.", 0), 0u);
  ASSERT_EQ(heldAtLine.size(), 1u);
  EXPECT_EQ(heldAtLine[0], expected);
}
