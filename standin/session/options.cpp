/*
 * Reads the command line into Options and writes the --help text, both from one table of option
 * rows. Each row gives an option's name, the placeholder for its value (null for a flag), its help
 * text, and an apply function that stores the value. parseOptions matches each argument to a row
 * by name, takes the value after '=' or from the next argument, and passes it to apply. Every
 * numeric value goes through takeInt, which accepts only a decimal int. appendUsage lays the rows
 * out in two columns and swaps the format placeholders for names from the table of surface
 * formats. checkPictureFiles runs separately, before any picture is written, and checks that the
 * folders for the pictures exist.
 */
#include "standin/session/options.h"

#include <errno.h>
#include <limits.h>
#include <stdlib.h>
#include <string.h>

#include "platform/library_loader.h"
#include "standin/files/surface_formats.h"

namespace standin {

namespace {

// What --help shows before and after the options.
const char* const kUsageIntro =
    "Usage: Zandrovix.exe [options]\n"
    "Plays the host application Zandrovix for the Facetkit plug-in: loads it, runs it and\n"
    "answers its calls.\n"
    "\n";
const char* const kUsageNotes =
    "\n"
    "Answer script: one answer per line: number N | text SOMETHING | yes | no | file NAME |\n"
    "replace NAME | cancel; blank lines and lines starting with # are skipped. A number is\n"
    "returned as written, even outside the bounds the prompt gives (the terminal asks\n"
    "again instead). The save dialog replaces an existing file only on \"replace NAME\"\n"
    "(on the terminal, only when you answer yes); after \"file NAME\" it keeps the file\n"
    "and asks again, taking the next answer.\n"
    "Exit code: 0 session ran, 1 unexpected host call, 2 setup error, 3 script error,\n"
    "4 a picture could not be written, 5 the surface could not be saved.\n";

// Help texts name the surface formats through these words, which --help
// replaces with the names in the table of formats, so that no list of
// formats is written out here.
const char* const kAllFormatsWord = "{formats}";
// Marks the formats for which the files without display fields get display fields made for their
// mesh.
const char* const kOwnFieldFormatsWord = "{formats with display fields of their own}";

bool makesOwnDisplayFields(const SurfaceFormat& format) {
  return format.ownDisplayFieldsUnlessKept;
}

// --help indents each option by two blanks and starts its help text in this
// column, each further line of the help in the same column.
const size_t kOptionIndent = 2;
// Example: "  --plugin PATH" is 15 characters wide, so nine blanks follow it and its help starts
// in column 24.
const size_t kHelpColumn = 24;

// Reads a signed decimal int at `*text`, moving past it.
bool takeInt(const char** text, int* value) {
  // The first character is checked here because strtoll would skip leading whitespace. Without
  // this check, " 5" would be accepted.
  const char* start = *text;
  if (*start != '-' && *start != '+' && (*start < '0' || *start > '9')) return false;
  errno = 0;
  char* end = nullptr;
  long long number = strtoll(start, &end, 10);
  // errno catches a number too large for long long, and the bounds catch one that does not fit an
  // int. Either way the value is refused rather than cut short.
  if (end == start || errno != 0 || number < INT_MIN || number > INT_MAX) return false;
  *value = static_cast<int>(number);
  *text = end;
  return true;
}

// Example: "12" is accepted, but "12x" and "" are refused, because the whole text must be used up.
bool parseWholeInt(const char* text, int* value) {
  return takeInt(&text, value) && *text == '\0';
}

// Exactly three parts are required. Example: "3.2.0" gives 3, 2 and 0. In "3.2", the '.' check
// meets the terminator and the text is refused.
bool parseVersion(const char* text, HostSettings* settings) {
  int parts[3] = {0, 0, 0};
  for (int index = 0; index < 3; ++index) {
    if (index > 0 && *text++ != '.') return false;
    if (!takeInt(&text, &parts[index])) return false;
  }
  if (*text != '\0') return false;
  settings->versionMajor = parts[0];
  settings->versionMinor = parts[1];
  settings->versionSub = parts[2];
  return true;
}

// "A-B" or "A", both not negative.
bool parseVertexRange(const char* text, int* first, int* last) {
  // A sign is refused before takeInt sees it. Otherwise "-5" would read as a negative first
  // vertex, and "3--1" would read as a range ending at -1.
  if (*text == '-' || *text == '+' || !takeInt(&text, first) || *first < 0) return false;
  *last = *first;
  if (*text == '\0') return true;
  if (*text != '-') return false;
  ++text;
  if (*text == '-' || *text == '+' || !takeInt(&text, last) || *last < 0) return false;
  return *text == '\0';
}

// "WxH", both from 1 to the largest picture side.
bool parsePictureSize(const char* text, PictureSettings* pictures) {
  int width = 0;
  int height = 0;
  // Example: "800x600" reads 800, then the 'x', then 600 as the rest of the text. "800" alone
  // fails at the missing 'x'.
  if (*text == '-' || *text == '+' || !takeInt(&text, &width) || *text++ != 'x') return false;
  if (*text == '-' || *text == '+' || !parseWholeInt(text, &height)) return false;
  if (width < 1 || height < 1 || width > kMaxPictureSide || height > kMaxPictureSide) return false;
  pictures->width = width;
  pictures->height = height;
  return true;
}

bool parseRecordFill(const char* text, RecordFill* fill) {
  struct Mode {
    const char* name;
    RecordFill fill;
  };
  // The text must equal a mode name exactly, in the same case.
  const Mode modes[] = {{"full", RecordFill::kFull},
                        {"no-vertices", RecordFill::kNoVertices},
                        {"no-colors", RecordFill::kNoColors},
                        {"no-file-name", RecordFill::kNoFileName},
                        {"unfilled", RecordFill::kNothing}};
  for (const Mode& mode : modes) {
    if (strcmp(text, mode.name) != 0) continue;
    *fill = mode.fill;
    return true;
  }
  return false;
}

bool isSeparator(char character) {
  return character == '/' || character == '\\';
}

// Sets `parent` to the folder that holds `path`: what comes before its
// last part (the root itself for a part right after it), or the current
// folder for a path of one part.
void parentFolder(const char* path, GrowingText* parent) {
  // Trailing separators are dropped first, so the parent of "pics/" is ".", the same as for
  // "pics". The first loop stops at one character, so "/" keeps its root.
  size_t end = strlen(path);
  while (end > 1 && isSeparator(path[end - 1])) --end;
  while (end > 0 && !isSeparator(path[end - 1]) && path[end - 1] != ':') --end;
  if (end == 0) {
    parent->append(".");
    return;
  }
  // "dir/name" gives "dir"; "/name", "C:\\name" and "C:name" keep their root.
  size_t kept = end;
  // A separator right after a drive's colon belongs to the root and is kept.
  if (isSeparator(path[end - 1]) && end > 1 && path[end - 2] != ':') kept = end - 1;
  parent->append(path, kept);
}

}  // namespace

// Each option in the order --help lists them; `apply` stores what the option
// sets, and returns false for a value it cannot read.
const OptionRow kOptionRows[] = {
    {"--plugin", "PATH", "plug-in library (default: beside this program, or two folders up)",
     [](const char* value, Options* options) {
       // Paths are kept as pointers into argv and are not copied.
       options->pluginPath = value;
       return true;
     }},
    {"--answers", "FILE", "answer prompts from FILE instead of the terminal",
     [](const char* value, Options* options) {
       options->answersPath = value;
       return true;
     }},
    {"--trace", "FILE", "write one line per host call to FILE (- for standard output)",
     [](const char* value, Options* options) {
       options->tracePath = value;
       return true;
     }},
    {"--log", "FILE", "also write the host's log to FILE (- for standard output)",
     [](const char* value, Options* options) {
       options->logPath = value;
       return true;
     }},
    {"--host-version", "X.Y.Z", "host version to report (default 3.2.0)",
     [](const char* value, Options* options) { return parseVersion(value, &options->settings); }},
    {"--no-vmr", nullptr, "no VMR document is current",
     [](const char*, Options* options) {
       options->settings.vmrPresent = false;
       return true;
     }},
    {"--surfaces", "N", "number of surfaces in the scene (default 1)",
     [](const char* value, Options* options) {
       // The count accepts any int; no range is checked here.
       return parseWholeInt(value, &options->settings.surfaceCount);
     }},
    {"--surface", "FILE",
     "current surface from a {formats} file\n"
     "(default: built-in sphere)",
     [](const char* value, Options* options) {
       options->surfacePath = value;
       return true;
     }},
    {"--surface-name", "TEXT", "file name of the current surface (after building or loading it)",
     [](const char* value, Options* options) {
       options->surfaceName = value;
       return true;
     }},
    {"--shape", "FILE",
     "convex or concave per vertex, in pictures and saved colours,\n"
     "by the sign of one value per vertex: a FreeSurfer sulc or\n"
     "curv file, or a GIfTI .shape.gii or .func.gii (for an inflated\n"
     "surface, those of the folded one). Positive is concave (a\n"
     "sulcus), zero or negative convex (a gyrus). Default: whether\n"
     "the mesh bulges out or dents in at the vertex",
     [](const char* value, Options* options) {
       options->shapePath = value;
       return true;
     }},
    {"--surface-record", "HOW",
     "how zvGetCurrentSRF fills the record: full (default),\n"
     "no-vertices, no-colors, no-file-name, or unfilled",
     [](const char* value, Options* options) {
       return parseRecordFill(value, &options->settings.recordFill);
     }},
    {"--scene-unfilled", nullptr, "zvGetScene fills nothing",
     [](const char*, Options* options) {
       options->settings.sceneUnfilled = true;
       return true;
     }},
    {"--host-path", "TEXT",
     "host folder to report (default C:\\Program Files\\Zandrovix\\); the\n"
     "save dialog opens there if it exists, else in the current folder",
     [](const char* value, Options* options) {
       options->settings.hostPath = value;
       return true;
     }},
    {"--locale", "NAME[,NAME]",
     "set the host process's locale to the first NAME the C runtime\n"
     "knows (e.g. de_DE.UTF-8,German for a decimal comma)",
     [](const char* value, Options* options) {
       options->locale = value;
       // An empty name is refused here, because setHostLocale would find no name in it to try.
       return value[0] != '\0';
     }},
    {"--runs", "N", "call execute N times (default 1)",
     [](const char* value, Options* options) {
       // Zero runs is allowed; only a negative count is refused.
       return parseWholeInt(value, &options->runs) && options->runs >= 0;
     }},
    {"--skip-init", nullptr, "call execute without initPlugin",
     [](const char*, Options* options) {
       options->skipInit = true;
       return true;
     }},
    {"--show-vertices", "A-B",
     "trace the stored colours of vertices A to B after the runs\n"
     "(may be repeated)",
     [](const char* value, Options* options) {
       // Unlike the other options, repeats add up here, up to kMaxShownRanges ranges. A repeat of
       // any other option overwrites the earlier value.
       if (options->shownRanges == Options::kMaxShownRanges) return false;
       ++options->shownRanges;
       return parseVertexRange(value, &options->firstVertex[options->shownRanges - 1],
                               &options->lastVertex[options->shownRanges - 1]);
     }},
    {"--pictures", "DIR",
     "write a PNG picture of the surface to DIR on every redraw:\n"
     "redraw-0001.png, redraw-0002.png, ... (DIR is made if missing;\n"
     "its parent must exist)",
     [](const char* value, Options* options) {
       options->pictures.folder = value;
       return true;
     }},
    {"--snapshot", "FILE",
     "write a PNG picture of the surface to FILE at the end (FILE\n"
     "ends in .png; its folder must exist)",
     [](const char* value, Options* options) {
       options->pictures.snapshotPath = value;
       return true;
     }},
    {"--picture-size", "WxH", "size of the pictures, of each view (default 800x600)",
     [](const char* value, Options* options) {
       return parsePictureSize(value, &options->pictures);
     }},
    {"--view", "NAME[,NAME]",
     "the pictures' views, side by side: lateral, medial, dorsal,\n"
     "ventral, anterior, posterior (by the surface's hemisphere and\n"
     "coordinates: x right, y anterior, z superior) or record (by the\n"
     "record's rotation). Default: lateral for a surface with display\n"
     "fields made for its mesh (a {formats with display fields of their own} file that keeps\n"
     "none, also once this host saved it), record for the others",
     [](const char* value, Options* options) {
       return parseViewList(value, &options->pictures.views);
     }},
    {"--no-preview", nullptr,
     "no picture preview on the terminal at a redraw (there is\n"
     "none anyway when the output is not a terminal or the trace\n"
     "or the log goes there)",
     [](const char*, Options* options) {
       options->noPreview = true;
       return true;
     }},
    {"--help", nullptr, "show this text",
     [](const char*, Options* options) {
       options->help = true;
       return true;
     }},
    {"--version", nullptr, "show this program's version",
     [](const char*, Options* options) {
       options->version = true;
       return true;
     }},
};
const int kOptionRowCount = static_cast<int>(sizeof(kOptionRows) / sizeof(kOptionRows[0]));

// Copies the help text one character at a time. Wherever a placeholder word starts, its text is
// replaced by format names joined with " or ". The all-formats word passes a null filter; the
// other passes makesOwnDisplayFields.
void appendOptionHelp(const OptionRow& row, GrowingText* out) {
  const struct {
    const char* word;
    bool (*named)(const SurfaceFormat&);
  } kWords[] = {{kAllFormatsWord, nullptr}, {kOwnFieldFormatsWord, makesOwnDisplayFields}};
  for (const char* at = row.help; *at != '\0';) {
    bool replaced = false;
    for (const auto& entry : kWords) {
      const size_t length = strlen(entry.word);
      if (strncmp(at, entry.word, length) != 0) continue;
      appendSurfaceFormatNames(out, " or ", entry.named);
      at += length;
      replaced = true;
    }
    if (!replaced) out->appendChar(*at++);
  }
}

void appendUsage(GrowingText* out) {
  out->append(kUsageIntro);
  for (const OptionRow& row : kOptionRows) {
    GrowingText help;
    appendOptionHelp(row, &help);
    const size_t start = out->length();
    // The name and its value placeholder are indented by kOptionIndent blanks.
    out->appendFormat("%*s%s", static_cast<int>(kOptionIndent), "", row.name);
    if (row.value != nullptr) out->appendFormat(" %s", row.value);
    // An option too long for the help column has its help on the next line.
    size_t width = out->length() - start;
    // A width of 23 or more moves the help to the next line, so at least one blank always
    // separates the option from its help.
    if (width + 1 >= kHelpColumn) {
      out->appendChar('\n');
      width = 0;
    }
    for (const char* line = help.text(); *line != '\0';) {
      const char* end = strchr(line, '\n');
      const size_t length = end != nullptr ? static_cast<size_t>(end - line) : strlen(line);
      // The first help line is padded from the option's width. Each later line starts from zero
      // and so is padded the full 24 columns.
      out->appendFormat("%*s", static_cast<int>(kHelpColumn - width), "");
      out->append(line, length);
      out->appendChar('\n');
      width = 0;
      // Steps past the newline. On the last line, which has no newline, it stops at the
      // terminator.
      line += end != nullptr ? length + 1 : length;
    }
  }
  out->append(kUsageNotes);
}

// The check is done up front, so that a bad picture path stops the run before any plug-in call
// rather than at the first picture.
bool checkPictureFiles(const Options& options, GrowingText* error) {
  const char* snapshot = options.pictures.snapshotPath;
  GrowingText folder;
  if (snapshot != nullptr) {
    // ".png" matches in any case, so ".PNG" is accepted too.
    if (!endsWithAnyCase(snapshot, ".png")) {
      error->appendFormat(
          "--snapshot \"%s\": the snapshot is a PNG file; its name must end in .png", snapshot);
      return false;
    }
    parentFolder(snapshot, &folder);
    if (!folderExists(folder.text())) {
      error->appendFormat("--snapshot \"%s\": there is no folder \"%s\" to write it in", snapshot,
                          folder.text());
      return false;
    }
  }
  const char* pictures = options.pictures.folder;
  // The pictures folder itself may be missing, since it is made later, but its parent must exist.
  if (pictures != nullptr) {
    folder.clear();
    parentFolder(pictures, &folder);
    if (!folderExists(folder.text())) {
      error->appendFormat("--pictures \"%s\": there is no folder \"%s\" to make it in", pictures,
                          folder.text());
      return false;
    }
  }
  return true;
}

bool parseOptions(int count, const char* const* arguments, Options* options, GrowingText* error) {
  // Arguments are read left to right. For most options, the last value given wins.
  for (int index = 0; index < count; ++index) {
    const char* argument = arguments[index];
    // The name ends at the first '='. Example: "--view=lateral,medial" is matched as "--view",
    // with the value "lateral,medial".
    const char* equals = strchr(argument, '=');
    size_t nameLength =
        equals != nullptr ? static_cast<size_t>(equals - argument) : strlen(argument);
    const OptionRow* row = nullptr;
    for (const OptionRow& candidate : kOptionRows) {
      // Names are compared over their full length, so "--surface" does not match "--surface-name".
      if (strlen(candidate.name) == nameLength &&
          strncmp(candidate.name, argument, nameLength) == 0) {
        row = &candidate;
      }
    }
    if (row == nullptr) {
      error->appendFormat("unknown option \"%s\"", argument);
      return false;
    }
    const char* value = nullptr;
    if (row->value != nullptr) {
      if (equals != nullptr) {
        value = equals + 1;
      } else if (index + 1 < count && strncmp(arguments[index + 1], "--", 2) != 0) {
        value = arguments[++index];
      } else {
        error->appendFormat("%s needs a value", row->name);
        return false;
      }
    } else if (equals != nullptr) {
      error->appendFormat("%s takes no value", row->name);
      return false;
    }
    // A flag's apply receives null as its value.
    if (!row->apply(value, options)) {
      error->appendFormat("%s: \"%s\" is not a valid value", row->name,
                          value != nullptr ? value : "");
      return false;
    }
  }
  const PictureSettings& pictures = options->pictures;
  // Dividing the limit avoids multiplying the width by the count. Example: with 3 views, the width
  // may be at most kMaxPictureSide / 3, rounded down, so the joined picture stays within
  // kMaxPictureSide.
  if (pictures.views.count > 1 && pictures.width > kMaxPictureSide / pictures.views.count) {
    error->appendFormat("%d views of %d pixels are wider than %d pixels", pictures.views.count,
                        pictures.width, kMaxPictureSide);
    return false;
  }
  return true;
}

}  // namespace standin
