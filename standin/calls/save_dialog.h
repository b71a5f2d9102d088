#pragma once

// The stand-in's save dialog, as the system's dialog behaves: it opens in
// the folder it is given when that folder exists on this machine, and in the
// current folder otherwise; a name chosen in it lands in the folder it
// shows; and it asks before it lets a file that exists be replaced.

#include "standin/base/growing_text.h"
#include "standin/calls/host_state.h"

namespace standin {

// Asks for a file name, from `state`'s script or on the terminal, in the
// folder saveDialogFolder gives for `startPath`, until a name is chosen whose
// save writes over no file that exists (neither the file of that name nor
// the one its format writes beside it), or whose files the user agrees to
// replace (on the terminal
// a yes; in a script a "replace NAME" answer, where "file NAME" counts as no
// and the dialog takes the next answer), or the dialog is cancelled. Each
// question about a file that exists leaves a trace line. Returns false when
// cancelled; otherwise the file's path in `path`, and in `replace` whether
// the user agreed to replace it.
bool chooseSaveName(HostState* state, const char* title, const char* startPath, const char* filter,
                    GrowingText* path, bool* replace);

// Sets `folder` to the folder the dialog opens in: `startPath` when it names
// an existing folder, else the current folder. Returns true for the start
// folder, false for the current one (then relative names need no folder).
bool saveDialogFolder(const char* startPath, GrowingText* folder);

// Sets `path` to `name` placed in `folder`, with a separator between them
// when `folder` does not end with one; a name that starts from a root
// ("/x", "\x", "C:...") stays as it is.
void placeInFolder(const char* folder, const char* name, GrowingText* path);

}  // namespace standin
