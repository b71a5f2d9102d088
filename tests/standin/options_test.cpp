/*
 * Tests parseOptions, which reads command-line arguments into Options and explains any refusal in
 * an error text. The tests also cover kOptionRows, the table of option rows that parsing and
 * appendUsage both walk. The local parse helper passes the arguments without a program name.
 * checkPictureFiles is tested as a separate step after a successful parse, and the usage test
 * checks the help layout column by column against appendOptionHelp.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "standin/session/options.h"

namespace standin {
namespace {

// The list goes in as argc/argv with no program name in front, so its first element is read as an
// option. The error text is copied out whenever message is given, success or not.
bool parse(std::vector<const char*> arguments, Options* options, std::string* message = nullptr) {
  GrowingText error;
  bool parsed = parseOptions(static_cast<int>(arguments.size()), arguments.data(), options, &error);
  if (message != nullptr) *message = error.text();
  return parsed;
}

TEST(Options, ReadsEveryOption) {
  Options options;
  // Both value forms appear: "--answers=a.txt" and a value in the next argument. Values that begin
  // with '-', such as "-", "-2" and "2.6.-1", are still taken as values.
  ASSERT_TRUE(parse({"--plugin",
                     "p.so",
                     "--answers=a.txt",
                     "--trace",
                     "-",
                     "--log",
                     "l.txt",
                     "--host-version",
                     "2.6.-1",
                     "--no-vmr",
                     "--surfaces",
                     "-2",
                     "--surface",
                     "s.ply",
                     "--host-path",
                     "D:\\Z\\",
                     "--runs",
                     "0",
                     "--skip-init",
                     "--show-vertices",
                     "3-7",
                     "--view",
                     "medial,record,lateral",
                     "--help",
                     "--version"},
                    &options));
  EXPECT_STREQ(options.pluginPath, "p.so");
  EXPECT_STREQ(options.answersPath, "a.txt");
  EXPECT_STREQ(options.tracePath, "-");
  EXPECT_STREQ(options.logPath, "l.txt");
  EXPECT_EQ(options.settings.versionMajor, 2);
  EXPECT_EQ(options.settings.versionMinor, 6);
  EXPECT_EQ(options.settings.versionSub, -1);
  EXPECT_FALSE(options.settings.vmrPresent);
  EXPECT_EQ(options.settings.surfaceCount, -2);
  EXPECT_STREQ(options.surfacePath, "s.ply");
  EXPECT_STREQ(options.settings.hostPath, "D:\\Z\\");
  EXPECT_EQ(options.runs, 0);
  EXPECT_TRUE(options.skipInit);
  // One --show-vertices fills slot 0 of firstVertex and lastVertex, and shownRanges counts the
  // filled slots.
  EXPECT_EQ(options.shownRanges, 1);
  EXPECT_EQ(options.firstVertex[0], 3);
  EXPECT_EQ(options.lastVertex[0], 7);
  // Three comma-separated names give three views.
  EXPECT_EQ(options.pictures.views.count, 3);
  EXPECT_TRUE(options.help);
  EXPECT_TRUE(options.version);
}

TEST(Options, VersionsAndVertexRanges) {
  struct Case {
    const char* option;
    const char* value;
    bool valid;
    int first;
    int second;
    int third;
  };
  // A host version needs exactly three dot-separated integers, each possibly negative, and a part
  // past int range is refused. A vertex range N alone means N-N, a reversed range like 5-2 is kept
  // as given, and a negative start is refused.
  const Case cases[] = {
      {"--host-version", "2.6.0", true, 2, 6, 0},
      {"--host-version", "-1.-2.-3", true, -1, -2, -3},
      {"--host-version", "10.0.12", true, 10, 0, 12},
      {"--host-version", "2.6", false, 0, 0, 0},
      {"--host-version", "2.6.0.1", false, 0, 0, 0},
      {"--host-version", "2..6", false, 0, 0, 0},
      {"--host-version", "a.b.c", false, 0, 0, 0},
      {"--host-version", "2.6.99999999999", false, 0, 0, 0},
      {"--show-vertices", "0-3", true, 0, 3, 0},
      {"--show-vertices", "12", true, 12, 12, 0},
      {"--show-vertices", "5-2", true, 5, 2, 0},
      {"--show-vertices", "-1-3", false, 0, 0, 0},
      {"--show-vertices", "1--3", false, 0, 0, 0},
      {"--show-vertices", "1-", false, 0, 0, 0},
      {"--show-vertices", "1-2x", false, 0, 0, 0},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(std::string(row.option) + " " + row.value);
    Options options;
    ASSERT_EQ(parse({row.option, row.value}, &options), row.valid);
    // Refused rows check only the result; their zero numbers go unused.
    if (!row.valid) continue;
    if (std::string(row.option) == "--host-version") {
      EXPECT_EQ(options.settings.versionMajor, row.first);
      EXPECT_EQ(options.settings.versionMinor, row.second);
      EXPECT_EQ(options.settings.versionSub, row.third);
    } else {
      EXPECT_EQ(options.firstVertex[0], row.first);
      EXPECT_EQ(options.lastVertex[0], row.second);
    }
  }
}

TEST(Options, RejectsWhatItCannotRead) {
  struct Case {
    std::vector<const char*> arguments;
    const char* message;
  };
  // Messages must match in full. A bare "plugin.so" is refused as an unknown option. The last row
  // is refused because 3 views × 2731 pixels = 8193 pixels, one more than the 8192 allowed.
  const Case cases[] = {
      {{"--bogus"}, "unknown option \"--bogus\""},
      {{"plugin.so"}, "unknown option \"plugin.so\""},
      {{"--runs", "-1"}, "--runs: \"-1\" is not a valid value"},
      {{"--surfaces", "one"}, "--surfaces: \"one\" is not a valid value"},
      {{"--view", "lateral,"}, "--view: \"lateral,\" is not a valid value"},
      {{"--view", "Lateral"}, "--view: \"Lateral\" is not a valid value"},
      {{"--view", "lateral,lateral,lateral,lateral,lateral,lateral,lateral,lateral,lateral"},
       "--view: \"lateral,lateral,lateral,lateral,lateral,lateral,lateral,lateral,lateral\" is "
       "not a valid value"},
      // Views side by side: their widths add up.
      {{"--picture-size", "2731x10", "--view", "lateral,medial,dorsal"},
       "3 views of 2731 pixels are wider than 8192 pixels"},
  };
  for (const Case& row : cases) {
    Options options;
    std::string message;
    EXPECT_FALSE(parse(row.arguments, &options, &message));
    EXPECT_EQ(message, row.message);
  }
}

TEST(Options, LocaleNamesAreKeptAsGiven) {
  Options options;
  EXPECT_EQ(options.locale, nullptr);
  // The value is kept verbatim, comma included, while "--locale=" with nothing after it is
  // refused.
  ASSERT_TRUE(parse({"--locale", "de_DE.UTF-8,German"}, &options));
  EXPECT_STREQ(options.locale, "de_DE.UTF-8,German");
  std::string message;
  EXPECT_FALSE(parse({"--locale="}, &options, &message));
  EXPECT_EQ(message, "--locale: \"\" is not a valid value");
}

// A snapshot's name and folder, and the parent of the pictures' folder, are
// checked before the session, so that a bad one costs no session.
TEST(Options, PicturePlacesAreCheckedBeforeTheSession) {
  // mkdtemp makes a fresh folder, so its "missing" subfolder surely does not exist. The rmdir at
  // the end removes the folder only if it is empty.
  char made[] = "/tmp/options_test_XXXXXX";
  ASSERT_NE(mkdtemp(made), nullptr);
  const std::string folder = made;
  struct Case {
    std::string option;
    std::string value;
    std::string message;  // empty where the place is fine
  };
  // The ".png" check ignores case. Relative names and a file at the root pass. A snapshot needs
  // its folder to exist, but the pictures' folder needs only its parent, with or without a
  // trailing slash, and it may already exist.
  const Case cases[] = {
      {"--snapshot", "end.png", ""},
      {"--snapshot", folder + "/END.PNG", ""},
      {"--snapshot", "/end.png", ""},
      {"--snapshot", folder + "/end.jpg",
       "--snapshot \"" + folder +
           "/end.jpg\": the snapshot is a PNG file; its name must end in .png"},
      {"--snapshot", "png",
       "--snapshot \"png\": the snapshot is a PNG file; its name must end in .png"},
      {"--snapshot", folder + "/missing/end.png",
       "--snapshot \"" + folder + "/missing/end.png\": there is no folder \"" + folder +
           "/missing\" to write it in"},
      {"--pictures", "shots", ""},
      {"--pictures", folder + "/shots/", ""},
      {"--pictures", folder, ""},
      {"--pictures", folder + "/missing/shots",
       "--pictures \"" + folder + "/missing/shots\": there is no folder \"" + folder +
           "/missing\" to make it in"},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.option + " " + row.value);
    Options options;
    ASSERT_TRUE(parse({row.option.c_str(), row.value.c_str()}, &options));
    GrowingText error;
    // checkPictureFiles succeeds exactly when no message is expected, and on success it leaves the
    // error text empty.
    EXPECT_EQ(checkPictureFiles(options, &error), row.message.empty());
    EXPECT_EQ(std::string(error.text()), row.message);
  }
  rmdir(made);
}

TEST(Options, ShowVerticesRepeatsUpToItsLimit) {
  Options options;
  // The second range, given after "=", goes into slot 1.
  ASSERT_TRUE(parse({"--show-vertices", "0-1", "--show-vertices=40960-40961"}, &options));
  ASSERT_EQ(options.shownRanges, 2);
  EXPECT_EQ(options.firstVertex[1], 40960);
  EXPECT_EQ(options.lastVertex[1], 40961);
  std::vector<const char*> tooMany;
  // The loop runs kMaxShownRanges + 1 times, one range past the limit, so parsing must fail.
  for (int index = 0; index <= Options::kMaxShownRanges; ++index) {
    tooMany.push_back("--show-vertices");
    tooMany.push_back("1");
  }
  Options full;
  EXPECT_FALSE(parse(tooMany, &full));
}

// Each option in both forms: an option with a value needs one, given after
// "=" or as the next argument but not taken from a following option; an
// option without a value refuses one.
TEST(Options, EveryOptionTakesItsValueAsItsRowSays) {
  // A row with a value is refused both when it stands alone and when the next argument is another
  // option. A row without a value is refused when given "=1".
  for (int index = 0; index < kOptionRowCount; ++index) {
    const OptionRow& row = kOptionRows[index];
    SCOPED_TRACE(row.name);
    Options options;
    std::string message;
    if (row.value != nullptr) {
      EXPECT_FALSE(parse({row.name}, &options, &message));
      EXPECT_EQ(message, std::string(row.name) + " needs a value");
      EXPECT_FALSE(parse({row.name, "--help"}, &options, &message));
      EXPECT_EQ(message, std::string(row.name) + " needs a value");
    } else {
      EXPECT_TRUE(parse({row.name}, &options));
      const std::string withValue = std::string(row.name) + "=1";
      EXPECT_FALSE(parse({withValue.c_str()}, &options, &message));
      EXPECT_EQ(message, std::string(row.name) + " takes no value");
    }
  }
}

TEST(Options, RowsHaveDistinctNamesAndSayWhatTheyTake) {
  std::set<std::string> names;
  for (int index = 0; index < kOptionRowCount; ++index) {
    const OptionRow& row = kOptionRows[index];
    SCOPED_TRACE(row.name);
    // Names must begin with "--" and hold no '=', since '=' separates an inline value. The value
    // and help texts must not be empty, and each row must have an apply function.
    EXPECT_EQ(std::string(row.name).rfind("--", 0), 0u);
    EXPECT_EQ(std::string(row.name).find('='), std::string::npos);
    EXPECT_TRUE(names.insert(row.name).second) << "a second row of the same name is never read";
    if (row.value != nullptr) {
      EXPECT_STRNE(row.value, "");
    }
    EXPECT_STRNE(row.help, "");
    EXPECT_NE(row.apply, nullptr);
  }
}

// The help lists every row in order: "  NAME VALUE", the help's first line
// from the help column on, each further line of the help indented to that
// column; the introduction before and the notes after are kept.
TEST(Options, UsageListsEveryRowWithItsValueAndHelpInOneColumn) {
  GrowingText usage;
  appendUsage(&usage);
  std::istringstream in(usage.text());
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  ASSERT_GT(lines.size(), 4u);
  EXPECT_EQ(lines[0], "Usage: Zandrovix.exe [options]");
  EXPECT_EQ(std::string(usage.text()).back(), '\n');
  EXPECT_NE(std::string(usage.text()).find("\nExit code: 0 session ran"), std::string::npos);

  const size_t column = 24;
  const std::string indent(column, ' ');
  size_t at = 0;
  while (at < lines.size() && lines[at].rfind("  --", 0) != 0) ++at;
  for (int index = 0; index < kOptionRowCount; ++index) {
    const OptionRow& row = kOptionRows[index];
    SCOPED_TRACE(row.name);
    ASSERT_LT(at, lines.size());
    std::string head = std::string("  ") + row.name;
    if (row.value != nullptr) head += std::string(" ") + row.value;
    // The name, its value and at least one blank must fit before column 24. A head of 23
    // characters would leave exactly that one blank.
    ASSERT_LT(head.size() + 1, column);
    const std::string& line = lines[at++];
    EXPECT_EQ(line.substr(0, head.size()), head);
    // The help must start exactly at column 24, whatever the length of the head.
    EXPECT_EQ(line.find_first_not_of(' ', head.size()), column) << line;
    std::string help = line.size() > column ? line.substr(column) : "";
    // Lines that begin with 24 blanks continue the help. They are joined with newlines so the
    // result can be compared with appendOptionHelp's text.
    while (at < lines.size() && lines[at].rfind(indent, 0) == 0) {
      help += "\n" + lines[at++].substr(column);
    }
    GrowingText expected;
    appendOptionHelp(row, &expected);
    EXPECT_EQ(help, expected.text());
  }
  ASSERT_LT(at, lines.size());
  // Every row has been consumed in order, and the notes then start after a blank line.
  EXPECT_EQ(lines[at], "") << "the notes follow the last option after a blank line";
}

}  // namespace
}  // namespace standin
