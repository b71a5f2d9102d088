// The host functions that plug-ins call, as the stand-in plays them: answers
// come from the script or the terminal, the surface is the session's, and
// each call leaves one trace line with its arguments, what was filled in and
// its result.

#include "standin/calls/host_operations.h"

#include <stdio.h>
#include <string.h>

#include "standin/base/trace.h"
#include "standin/calls/host_state.h"
#include "standin/calls/save_dialog.h"
#include "standin/calls/scripted_dialogs.h"
#include "standin/calls/terminal_dialogs.h"
#include "standin/files/surface_file.h"

namespace standin {

// Every function below tests this pointer first, so none of them touches session state before main
// sets it.
HostState* host = nullptr;

namespace {

// What the three integers of the current VMR document are filled with: the
// dimensions of a standard 256 x 256 x 256 volume.
const int kVmrDimension = 256;
// The address handed out as the current VMR document; its content is never
// read.
char vmrDocument[1];

// A trace line "name(" for the host function `name`.
class CallLine {
 public:
  // The trace line is built as arguments are appended, with separator() between them; nothing is
  // written until finish, so a CallLine dropped without finish leaves no trace.
  explicit CallLine(const char* name) {
    line_.append(name);
    line_.appendChar('(');
  }
  GrowingText& line() { return line_; }
  void separator() { line_.append(", "); }
  void text(const char* value) { appendQuoted(&line_, value); }
  // "out " and the first `length` characters of the plug-in's buffer
  // `buffer`, which the host may have left without a terminator.
  void filled(const char* buffer, size_t length) {
    // Copying exactly `length` bytes into a GrowingText gives a terminated string, so quoting
    // never reads past what the host wrote.
    GrowingText copy;
    copy.append(buffer, length);
    line_.append("out ");
    text(copy.text());
  }
  void integer(int value) { line_.appendFormat("%d", value); }
  // "out 3, 2, 0": the three integers the host filled, null for a missing one.
  void outIntegers(const int* first, const int* second, const int* third) {
    // The pointers are kept rather than values, so an out-pointer the plug-in passed as null is
    // shown as "null" and never read.
    const int* values[3] = {first, second, third};
    line_.append("out ");
    for (int index = 0; index < 3; ++index) {
      if (index > 0) separator();
      if (values[index] == nullptr) {
        line_.append("null");
      } else {
        integer(*values[index]);
      }
    }
  }
  // Closes the argument list with ") -> result" and writes the line.
  void finish(const char* result) {
    line_.append(") -> ");
    line_.append(result);
    writeTraceLine(line_);
  }
  // The result is formatted and then handed to the text overload, giving for example ") -> -1".
  void finish(int result) {
    GrowingText number;
    number.appendFormat("%d", result);
    finish(number.text());
  }

 private:
  GrowingText line_;
};

// What the host logs when a surface cannot be saved.
const char* const kSaveFailedLog = "Zandrovix: the surface was not saved: %s";

// Adds `text` to the host's log: kept, written to the log file, shown on the
// terminal when there is no script.
void appendToLog(const char* text) {
  // The in-memory copy, the file and the terminal are separate outputs. Flushing after each entry
  // keeps the file current even when the process ends through exit.
  host->log.append(text);
  host->log.appendChar('\n');
  if (host->logFile != nullptr) {
    fputs(text, host->logFile);
    fputc('\n', host->logFile);
    fflush(host->logFile);
  }
  // Scripted sessions run without a person, so the terminal stays quiet.
  if (host->script == nullptr) terminalLog(text);
}

// Appends ", name (a, b, c)" for a three-float field of the surface.
void appendTriple(GrowingText* line, const char* name, const float* triple) {
  line->appendFormat(", %s (", name);
  for (int index = 0; index < 3; ++index) {
    if (index > 0) line->append(", ");
    appendFloat(line, triple[index]);
  }
  line->appendChar(')');
}

}  // namespace

bool hostGetVersion(int* major, int* minor, int* sub) {
  // Each out-pointer is tested on its own, so a plug-in may ask for only some parts of the
  // version.
  if (host == nullptr) return false;
  if (major != nullptr) *major = host->settings.versionMajor;
  if (minor != nullptr) *minor = host->settings.versionMinor;
  if (sub != nullptr) *sub = host->settings.versionSub;
  CallLine call("zvGetVersionOfZandrovix");
  call.outIntegers(major, minor, sub);
  call.finish(1);
  return true;
}

bool hostGetPath(char* path) {
  if (host == nullptr) return false;
  // The count that copyBounded returns is what the trace shows, so the trace reports exactly what
  // landed in the plug-in's buffer.
  size_t written = copyBounded(path, kHostTextSize, host->settings.hostPath);
  CallLine call("zvGetZandrovixPath");
  call.filled(path, written);
  call.finish(1);
  return true;
}

bool hostShowLogTab() {
  if (host == nullptr) return false;
  // A temporary CallLine suffices because the call has no arguments to record.
  CallLine("zvShowLogTab").finish(1);
  return true;
}

bool hostLogText(const char* text) {
  if (host == nullptr) return false;
  // A null text is logged as an empty line, while the trace receives the pointer as it was passed.
  appendToLog(text != nullptr ? text : "");
  CallLine call("zvLogText");
  call.text(text);
  call.finish(1);
  return true;
}

bool hostMessageBox(const char* text) {
  if (host == nullptr) return false;
  // In a scripted session a message box consumes no answer and shows nothing.
  if (host->script == nullptr) terminalMessage(text);
  CallLine call("zvMessageBox");
  call.text(text);
  call.finish(1);
  return true;
}

int hostYesNoMessageBox(const char* question) {
  if (host == nullptr) return 0;
  const char* name = "zvYesNoMessageBox";
  // A script error or a cancel counts as no, so the function returns 0.
  bool yes = host->script != nullptr ? scriptYesNo(host, name) : terminalYesNo(question);
  CallLine call(name);
  call.text(question);
  call.finish(yes ? 1 : 0);
  return yes ? 1 : 0;
}

int hostGetIntegerInput(const char* prompt, int preset, int lowest, int highest) {
  if (host == nullptr) return -1;
  const char* name = "zvGetIntegerInput";
  int value = 0;
  // Only the terminal receives the bounds; a scripted number is returned even when it lies outside
  // them. The trace reads, for example, the prompt then ", 5, 1, 10) -> 7".
  bool given = host->script != nullptr ? scriptInteger(host, name, &value)
                                       : terminalInteger(prompt, lowest, highest, &value);
  int result = given ? value : -1;
  CallLine call(name);
  call.text(prompt);
  call.line().appendFormat(", %d, %d, %d", preset, lowest, highest);
  call.finish(result);
  return result;
}

int hostGetTextInput(const char* prompt, const char* preset, char* answer) {
  if (host == nullptr) return 0;
  const char* name = "zvGetTextInput";
  GrowingText text;
  bool given =
      host->script != nullptr ? scriptText(host, name, &text) : terminalText(prompt, preset, &text);
  // On a cancel "" is copied, so the plug-in's buffer is left empty, as the header promises.
  size_t written = copyBounded(answer, kHostTextSize, given ? text.text() : "");
  CallLine call(name);
  call.text(prompt);
  call.separator();
  call.text(preset);
  call.separator();
  call.filled(answer, written);
  call.finish(given ? 1 : 0);
  return given ? 1 : 0;
}

int hostGetSaveFileName(const char* title, const char* startPath, const char* filter,
                        char* fileName) {
  if (host == nullptr) return 0;
  GrowingText placed;
  bool replace = false;
  bool given = chooseSaveName(host, title, startPath, filter, &placed, &replace);
  // The agreement from an earlier dialog is dropped on every new dialog, even a cancelled one. It
  // is recorded only when a name was given and its replacement agreed.
  host->replaceable.clear();
  if (given && replace) host->replaceable.append(placed.text());
  size_t written = copyBounded(fileName, kHostTextSize, given ? placed.text() : "");
  CallLine call("zvGetSaveFileName");
  call.text(title);
  call.separator();
  call.text(startPath);
  call.separator();
  call.text(filter);
  call.separator();
  call.filled(fileName, written);
  call.finish(given ? 1 : 0);
  return given ? 1 : 0;
}

bool hostUpdateActiveWindow() {
  if (host == nullptr) return false;
  CallLine("zvUpdateActiveWindow").finish(1);
  // The redraw happens after the trace line is written, so the call's line comes before anything
  // the pictures add.
  if (host->pictures != nullptr) showRedraw(host->pictures, host->surface);
  return true;
}

void* hostGetCurrentVMR(int* first, int* second, int* third) {
  if (host == nullptr) return nullptr;
  bool present = host->settings.vmrPresent;
  // When a VMR is present, all three dimensions are 256; otherwise they are 0 and the returned
  // document is null.
  int filled = present ? kVmrDimension : 0;
  if (first != nullptr) *first = filled;
  if (second != nullptr) *second = filled;
  if (third != nullptr) *third = filled;
  CallLine call("zvGetCurrentVMR");
  call.outIntegers(first, second, third);
  call.finish(present ? "document" : "null");
  return present ? vmrDocument : nullptr;
}

bool hostGetScene(SceneRecord* scene) {
  if (host == nullptr) return false;
  CallLine call("zvGetScene");
  // In the unfilled mode the record is left untouched, so the plug-in keeps whatever its memory
  // already held.
  if (host->settings.sceneUnfilled) {
    call.line().append("out unfilled");
  } else if (scene != nullptr) {
    scene->surfaceCount = host->settings.surfaceCount;
    scene->hostData = 0;
    call.line().appendFormat("out {surfaceCount %d, hostData %d}", scene->surfaceCount,
                             scene->hostData);
  } else {
    call.line().append("out null");
  }
  call.finish(1);
  return true;
}

bool hostGetCurrentSRF(SurfaceRecord* surface) {
  if (host == nullptr) return false;
  CallLine call("zvGetCurrentSRF");
  // A null record makes the call fail with 0.
  if (surface == nullptr) {
    call.line().append("out null");
    call.finish(0);
    return false;
  }
  const HostSurface& current = host->surface;
  const RecordFill fill = host->settings.recordFill;
  // kNothing leaves the record alone but still reports success. Every other mode fills the whole
  // record and then blanks parts of it: kNoVertices clears the count and the colours, kNoColors
  // clears the colours, and kNoFileName clears the name.
  if (fill == RecordFill::kNothing) {
    call.line().append("out unfilled");
    call.finish(1);
    return true;
  }
  fillSurfaceRecord(current, surface);
  if (fill == RecordFill::kNoVertices) surface->vertexCount = 0;
  if (fill == RecordFill::kNoVertices || fill == RecordFill::kNoColors) {
    surface->vertexColors = nullptr;
  }
  if (fill == RecordFill::kNoFileName) surface->fileName = nullptr;
  GrowingText& line = call.line();
  // The trace shows the record after blanking. Colours appear only as "host array" or "null", and
  // the four triples are read from the session's surface rather than from the record.
  line.appendFormat("out {vertexCount %d, triangleCount %d, vertexColors %s", surface->vertexCount,
                    surface->triangleCount,
                    surface->vertexColors != nullptr ? "host array" : "null");
  line.appendFormat(", visible %d, renderMode %d", surface->visible, surface->renderMode);
  appendTriple(&line, "convexColor", current.convexColor);
  appendTriple(&line, "concaveColor", current.concaveColor);
  appendTriple(&line, "meshCenter", current.meshCenter);
  appendTriple(&line, "meshRotation", current.meshRotation);
  line.appendFormat(", useStrips %d, stripElementCount %d, fileName ", surface->useStrips,
                    surface->stripElementCount);
  appendQuoted(&line, surface->fileName);
  line.appendChar('}');
  call.finish(1);
  return true;
}

bool hostSaveCurrentSRF(const char* fileName) {
  if (host == nullptr) return false;
  bool saved = false;
  GrowingText error;
  if (fileName != nullptr) {
    // Only the file the user agreed to replace in the save dialog is written
    // over; any other that exists stays as it was.
    bool agreed = !host->replaceable.empty() && strcmp(fileName, host->replaceable.text()) == 0;
    // The match is an exact string comparison, so the plug-in must pass the very path the dialog
    // returned; any other spelling of that file is kept.
    saved = saveSurfaceFile(host->surface, fileName, agreed ? Existing::kReplace : Existing::kKeep,
                            &error);
  } else {
    error.append("no file name");
  }
  // The log entry gets its own "host: log" trace line before the call's line, so the trace shows
  // the log text and then "-> 0".
  if (!saved) {
    host->saveFailed = true;
    fprintf(stderr, "Zandrovix.exe: %s\n", error.text());
    GrowingText message;
    message.appendFormat(kSaveFailedLog, error.text());
    appendToLog(message.text());
    GrowingText line;
    line.append("host: log ");
    appendQuoted(&line, message.text());
    writeTraceLine(line);
  }
  CallLine call("zvSaveCurrentSRF");
  call.text(fileName);
  call.finish(saved ? 1 : 0);
  return saved;
}

intptr_t hostUnexpectedCall(const char* name) {
  // The trace line is written even outside a session, but the count changes only within one.
  if (host != nullptr) ++host->unexpectedCalls;
  GrowingText line;
  line.append(name);
  line.append("() -- unexpected call");
  writeTraceLine(line);
  return 0;
}

}  // namespace standin
