#pragma once

// Writing a whole file safely: the header's text file, the one file the
// plug-in writes on the user's disk, and the stand-in's saves; and telling
// whether two names reach one file.

#include <stddef.h>
#include <stdint.h>

// What writeWholeFile did. In all but kWritten the file is as it was (but
// see writeWholeFile on a file written in place).
enum class WholeFileWrite { kWritten, kExists, kNotOpened, kNotWritten };

// The `size` bytes at `bytes` that a whole file is to hold, and whether they
// are text, whose line feeds become CR LF on Windows as the C runtime's text
// mode writes them.
struct FileContent {
  const char* bytes;
  size_t size;
  bool text;
};

// Makes the file `name` hold `content`, flushed to the disk, replacing what
// is there only when `mayReplace`: otherwise a name that anything has (a
// link that leads nowhere too) gives kExists. kNotOpened when the name cannot
// be opened or made; kNotWritten when it is no regular file or a write
// failed. Written in place, a failure after the content was written, in its
// cut or flush, can leave it there unconfirmed.
//
// The name is opened once, for writing, and every decision is taken on what
// was opened: the system follows a link with its own protections and checks
// permissions, ACLs and the read-only attribute itself, and anything but a
// regular file (a folder, pipe, device or socket) is refused before a byte is
// written. A name that does not exist is created exclusively, and a link that
// leads nowhere is refused. An existing file is replaced by a temporary file
// of its own, made exclusively in the folder where the file really lies,
// given everything set on the file (owner, group, mode, ACL, extended or
// Windows attributes), flushed, and moved over it once the name still
// reaches the file that was opened; the folder is flushed after the move.
// Where the new file could not keep all that (several hard links; a folder
// this user may not add to; an owner this user cannot give), the file is
// written in place under a lock, its room reserved first so that a full disk
// fails before the old content changes. No other file is created, changed,
// moved or removed.
WholeFileWrite writeWholeFile(const char* name, const FileContent& content, bool mayReplace);

// writeWholeFile of `text`, in text mode, replacing what is there. Returns
// whether the file now holds it.
bool replaceTextFile(const char* name, const char* text, size_t size);

// Whether the file names `first` and `second` reach the same file: equal
// names by the platform's rule (without case on Windows), or two names of one
// existing file (the same device and file number, or on Windows the same
// volume and file index).
bool namesSameFile(const char* first, const char* second);

// The size of a temporary file's own name, "Facetkit-<16 hex digits>.tmp",
// with its terminator: short, so that one fits in any folder the text file
// fits in, and telling a user who finds one after a crash what left it.
constexpr size_t kTemporaryNameSize = 9 + 16 + 4 + 1;

// Writes a new temporary file name to `name`, of kTemporaryNameSize bytes:
// one that differs between calls, and between processes of other numbers
// `process`.
void nextTemporaryName(char* name, uint64_t process);
