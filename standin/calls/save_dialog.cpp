/*
 * Runs the save dialog. saveDialogFolder picks the folder that is shown. chooseSaveName then takes
 * names from the script or the terminal in a loop and places each one in that folder. It stops at
 * the first name whose save would overwrite nothing, or whose files the user agrees to replace.
 * The HostState passed in drives it: its script decides where answers come from, and its surface
 * decides, through saveReplacesAFile, which files a save would write. The replace decision goes
 * back to the caller, which keeps it for the later save.
 */
#include "standin/calls/save_dialog.h"

#include <string.h>

#include "platform/library_loader.h"
#include "standin/base/trace.h"
#include "standin/calls/scripted_dialogs.h"
#include "standin/calls/terminal_dialogs.h"
#include "standin/files/surface_file.h"

namespace standin {

namespace {

// The question when the chosen file exists, and how the trace tells it.
const char* const kReplaceQuestion = "\"%s\" already exists.\nDo you want to replace it?";
const char* const kReplaceTraced = "save dialog: \"%s\" exists; replace it? %s";
const char* const kReplaceSaid = "yes";
const char* const kReplaceNotSaid = "no (a \"file\" answer, not \"replace\"), so it asks again";
const char* const kReplaceRefused = "no, so it asks again";

bool isSeparator(char character) {
  return character == '/' || character == '\\';
}

// "/x", "\x" and "C:x" start from a root; for a one-character name such as "C", name[1] is the
// terminator, so the test is false.
bool startsFromRoot(const char* name) {
  if (isSeparator(name[0])) return true;
  bool letter = (name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z');
  return letter && name[1] == ':';
}

}  // namespace

bool saveDialogFolder(const char* startPath, GrowingText* folder) {
  folder->clear();
  if (folderExists(startPath)) {
    folder->append(startPath);
    return true;
  }
  char current[4096];
  // When the current folder cannot be read either, "." stands for it.
  folder->append(currentFolder(current, sizeof(current)) ? current : ".");
  return false;
}

void placeInFolder(const char* folder, const char* name, GrowingText* path) {
  path->clear();
  const char* shown = name != nullptr ? name : "";
  // The emptiness check comes first, so folder[strlen(folder) - 1] never reads before the string.
  // For example, "out" and "a.srf" give "out/a.srf", and "out/" gives the same.
  if (!startsFromRoot(shown) && folder != nullptr && folder[0] != '\0') {
    path->append(folder);
    if (!isSeparator(folder[strlen(folder) - 1])) path->appendChar('/');
  }
  path->append(shown);
}

bool chooseSaveName(HostState* state, const char* title, const char* startPath, const char* filter,
                    GrowingText* path, bool* replace) {
  GrowingText folder;
  bool inStartFolder = saveDialogFolder(startPath, &folder);
  // Each pass consumes one answer or one terminal entry, and only a cancel or an accepted name
  // leaves the loop.
  for (;;) {
    GrowingText chosen;
    bool replaceSaid = false;
    bool given = state->script != nullptr
                     ? scriptSaveName(state, "zvGetSaveFileName", &chosen, &replaceSaid)
                     : terminalSaveFileName(title, folder.text(), filter, &chosen);
    if (!given) return false;
    // A name chosen in the current folder is already where it will be
    // saved; one chosen in the start folder is given back with that folder.
    path->clear();
    if (inStartFolder) {
      placeInFolder(folder.text(), chosen.text(), path);
    } else {
      path->append(chosen.text());
    }
    *replace = false;
    // A name that overwrites nothing is accepted with replace false, even when the script said
    // "replace".
    if (!saveReplacesAFile(state->surface, path->text())) return true;
    // On the terminal the question is asked here; in a script, replaceSaid already came from the
    // answer's kind.
    if (state->script == nullptr) {
      GrowingText question;
      question.appendFormat(kReplaceQuestion, path->text());
      replaceSaid = terminalYesNo(question.text());
    }
    const char* answer = replaceSaid                ? kReplaceSaid
                         : state->script != nullptr ? kReplaceNotSaid
                                                    : kReplaceRefused;
    traceHost(kReplaceTraced, path->text(), answer);
    if (replaceSaid) {
      *replace = true;
      return true;
    }
  }
}

}  // namespace standin
