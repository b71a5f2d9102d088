// Zandrovix.exe, the stand-in host: reads the command line, prepares the
// host's state (trace, log, answers, surface), runs one plug-in session and
// turns what happened into the exit code.

#include <locale.h>
#include <stdio.h>
#include <string.h>

#include "platform/library_loader.h"
#include "platform/terminal.h"
#include "standin/base/file_bytes.h"
#include "standin/base/trace.h"
#include "standin/calls/host_operations.h"
#include "standin/calls/host_state.h"
#include "standin/files/shape_file.h"
#include "standin/files/surface_file.h"
#include "standin/mesh/sample_surface.h"
#include "standin/session/options.h"
#include "standin/session/plugin_session.h"

namespace {

using standin::GrowingText;
using standin::HostState;
using standin::Options;
using standin::traceHost;

// Printed after the message of any option that parseOptions refuses.
const char* const kSeeHelp = "Run Zandrovix.exe --help for the options.\n";
// The project's version, from the build.
const char* const kStandInVersion = FACETKIT_STANDIN_VERSION;

// These values must match the exit codes that kUsageNotes lists in --help. When several things
// went wrong, prepareAndRun picks one in this order: unexpected call, script error, save error,
// picture error.
const int kExitSessionRan = 0;
const int kExitUnexpectedCall = 1;
const int kExitSetupError = 2;
const int kExitScriptError = 3;
const int kExitPictureError = 4;
const int kExitSaveError = 5;

// The detail is appended straight after the message, so a message that has a detail ends in a
// blank or ": ". The code is returned so that callers can write return fail(...).
int fail(int code, const char* message, const char* detail) {
  fprintf(stderr, "Zandrovix.exe: %s%s\n", message, detail);
  traceHost("error: %s%s", message, detail);
  return code;
}

// A path counts as existing only if it can be opened for reading.
bool fileExists(const char* path) {
  FILE* file = fopen(path, "rb");
  if (file == nullptr) return false;
  fclose(file);
  return true;
}

// The plug-in given on the command line, or the one beside this program,
// or the one two folders up (the build folder, for the hosts under
// hosts/<variant>/).
bool choosePlugin(const Options& options, GrowingText* path) {
  // A path given on the command line is used as it is, without checking that the file is there.
  if (options.pluginPath != nullptr) {
    path->append(options.pluginPath);
    return true;
  }
  // If the folder does not fit in this buffer, executableFolder fails, and so does choosePlugin.
  char folder[4096];
  if (!executableFolder(folder, sizeof(folder))) return false;
  const char* const relativeFolders[] = {"", "../../"};
  for (const char* relative : relativeFolders) {
    path->clear();
    path->appendFormat("%s%s%s", folder, relative, kPluginLibraryFileName);
    if (fileExists(path->text())) return true;
  }
  // If neither candidate exists, this still returns true, with the path beside the program. The
  // session then tries to load a file that was not found here.
  path->clear();
  path->appendFormat("%s%s", folder, kPluginLibraryFileName);
  return true;
}

// Sets the process's locale to the first of the comma-separated `names`
// that the C runtime accepts. Returns whether one was accepted.
bool setHostLocale(const char* names) {
  // An entry of 128 characters or more cannot be copied and is skipped. So is an empty entry, as
  // in "de_DE,,German".
  char name[128];
  while (*names != '\0') {
    const char* end = strchr(names, ',');
    const size_t length = end != nullptr ? static_cast<size_t>(end - names) : strlen(names);
    if (length < sizeof(name)) {
      memcpy(name, names, length);
      name[length] = '\0';
      if (length > 0 && setlocale(LC_ALL, name) != nullptr) return true;
    }
    // Steps past the comma, or for the last entry stops on the terminator, which ends the loop.
    // Example: "de_DE.UTF-8,German" tries "de_DE.UTF-8" first and then "German".
    names += end != nullptr ? length + 1 : length;
  }
  return false;
}

// Prepares the host in a fixed order: picture folders, answer script, log, surface, shape file,
// plug-in path, locale, then the session. Any failure returns early. main releases what was made,
// so no step here has to undo the steps before it.
int prepareAndRun(const Options& options, HostState* state, standin::AnswerScript* script) {
  GrowingText refused;
  if (!standin::checkPictureFiles(options, &refused)) {
    return fail(kExitSetupError, refused.text(), "");
  }
  if (options.answersPath != nullptr) {
    GrowingText contents;
    if (!standin::readFile(options.answersPath, &contents)) {
      return fail(kExitSetupError, "cannot read the answer script ", options.answersPath);
    }
    GrowingText error;
    if (!script->parse(contents.text(), contents.length(), &error)) {
      return fail(kExitScriptError, "answer script: ", error.text());
    }
    // The script is attached only after it parsed in full, so a session never sees a half-read
    // script.
    state->script = script;
  }
  if (options.logPath != nullptr) {
    // "-" sends the log to standard output. main closes the log only when it was opened here.
    state->logFile = strcmp(options.logPath, "-") == 0 ? stdout : fopen(options.logPath, "w");
    if (state->logFile == nullptr)
      return fail(kExitSetupError, "cannot write the log ", options.logPath);
  }
  GrowingText error;
  // A failure that leaves no message, such as building the sample surface or renaming it, is
  // reported as out of memory.
  bool surfaceMade = options.surfacePath != nullptr
                         ? standin::loadSurfaceFile(options.surfacePath, &state->surface, &error)
                         : standin::buildSampleSurface(&state->surface);
  if (surfaceMade && options.surfaceName != nullptr) {
    surfaceMade = standin::setSurfaceFileName(&state->surface, options.surfaceName);
  }
  if (!surfaceMade) {
    return fail(kExitSetupError, "no surface: ", error.empty() ? "out of memory" : error.text());
  }
  GrowingText line;
  line.append("host: surface ");
  standin::appendQuoted(&line, state->surface.fileName);
  line.appendFormat(", %d vertices, %d triangles", state->surface.vertexCount,
                    state->surface.triangleCount);
  standin::writeTraceLine(line);
  // The shape file is read only after the surface, because it adds one value per vertex of that
  // surface. That is why the vertex count is traced as the number of values.
  if (options.shapePath != nullptr) {
    if (!standin::loadShapeFile(options.shapePath, &state->surface, &error)) {
      return fail(kExitSetupError, "no shape: ", error.text());
    }
    line.clear();
    line.append("host: shape ");
    standin::appendQuoted(&line, options.shapePath);
    line.appendFormat(", %d values", state->surface.vertexCount);
    standin::writeTraceLine(line);
  }

  GrowingText pluginPath;
  if (!choosePlugin(options, &pluginPath)) {
    return fail(kExitSetupError, "cannot find the folder of this program", "");
  }
  // As a host application would, before any plug-in runs; the surface is
  // read first so that its numbers are read the same under any locale.
  if (options.locale != nullptr && !setHostLocale(options.locale)) {
    return fail(kExitSetupError, "no locale the runtime knows among ", options.locale);
  }
  // The plug-in's calls reach the state through this global only while the session runs. Clearing
  // it afterwards means nothing that runs later can use the state through it.
  standin::host = state;
  bool ran = standin::runPluginSession(pluginPath.text(), options, state);
  standin::host = nullptr;
  // If the session could not run, no snapshot is written and none of the outcomes below are
  // checked.
  if (!ran) return kExitSetupError;
  if (state->pictures != nullptr) standin::writeSnapshot(state->pictures, state->surface);

  // Answers left over are only traced and do not change the exit code.
  if (state->script != nullptr && state->script->unused() > 0) {
    traceHost("%d answer(s) left unused, from line %d", state->script->unused(),
              state->script->peek()->line);
  }
  // Unexpected calls take precedence over every other failure.
  if (state->unexpectedCalls > 0) {
    traceHost("%d unexpected call(s)", state->unexpectedCalls);
    return kExitUnexpectedCall;
  }
  if (state->scriptFailed) return kExitScriptError;
  if (state->saveFailed) return kExitSaveError;
  return state->pictures != nullptr && state->pictures->failed ? kExitPictureError
                                                               : kExitSessionRan;
}

// The preview goes to an interactive terminal only, and not between the
// lines of a trace or log written there.
bool wantsPreview(const Options& options) {
  // "-" as the trace or log path means standard output, where a preview would land between their
  // lines.
  bool traceOnOutput = options.tracePath != nullptr && strcmp(options.tracePath, "-") == 0;
  bool logOnOutput = options.logPath != nullptr && strcmp(options.logPath, "-") == 0;
  return !options.noPreview && !traceOnOutput && !logOnOutput && standardOutputIsColorTerminal();
}

}  // namespace

// --help and --version are answered before the trace is opened, so neither writes a trace.
int main(int argc, char** argv) {
  Options options;
  GrowingText error;
  // The first argument, the program's name, is skipped.
  if (!standin::parseOptions(argc - 1, argv + 1, &options, &error)) {
    fprintf(stderr, "Zandrovix.exe: %s\n%s", error.text(), kSeeHelp);
    return kExitSetupError;
  }
  if (options.help) {
    GrowingText usage;
    standin::appendUsage(&usage);
    fputs(usage.text(), stdout);
    return kExitSessionRan;
  }
  if (options.version) {
    printf("Zandrovix.exe %s, the Facetkit stand-in host\n", kStandInVersion);
    return kExitSessionRan;
  }
  if (options.tracePath != nullptr && !standin::openTrace(options.tracePath)) {
    fprintf(stderr, "Zandrovix.exe: cannot write the trace %s\n", options.tracePath);
    return kExitSetupError;
  }
  // The picture output and the answer script live on this frame. The state only points at them, so
  // both must outlive prepareAndRun.
  HostState state;
  state.settings = options.settings;
  standin::PictureOutput pictures;
  pictures.settings = options.pictures;
  pictures.settings.preview = wantsPreview(options);
  state.pictures = &pictures;
  standin::AnswerScript script;
  int code = prepareAndRun(options, &state, &script);
  // Releasing happens here whatever code prepareAndRun returned, including after an early failure.
  standin::releasePictureOutput(&pictures);
  standin::releaseSurface(&state.surface);
  // Standard output is not closed, even when the log was written there.
  if (state.logFile != nullptr && state.logFile != stdout) fclose(state.logFile);
  standin::closeTrace();
  return code;
}
