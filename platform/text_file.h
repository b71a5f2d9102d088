#pragma once

// Writing a whole text file safely, the one file the plug-in writes on the
// user's disk, and telling whether two names reach one file.

#include <stddef.h>
#include <stdint.h>

// Makes the text file `name` hold the `size` bytes of `text`, written in text
// mode (line feeds become CR LF on Windows). Returns whether it now holds the
// whole text, flushed to the disk; on false it is as it was (written in
// place, a failure after the text was written, in its cut or flush, can
// leave it there unconfirmed).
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
// Where the new file could not keep all
// that (several hard links; a folder this user may not add to; an owner this
// user cannot give), the file is written in place under a lock, its room
// reserved first so that a full disk fails before the old text changes.
// No other file is created, changed, moved or removed.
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
