/*
 * Checks the save dialog's path helpers: how a chosen name is joined to the folder the dialog
 * shows, which folder the dialog opens in, and how chooseSaveName takes scripted answers and
 * decides between a plain save and a replace. Whether a name is taken is judged on disk, so the
 * last test makes a temporary folder with real files and removes them at the end.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "standin/calls/save_dialog.h"

namespace standin {
namespace {

TEST(SaveDialog, PlacesNamesInTheFolderItShows) {
  struct Case {
    const char* folder;
    const char* name;
    const char* expected;
  };
  // A name that starts with a slash, a backslash or a drive letter stands alone, with or without a
  // separator after the colon. Any other name is joined to the folder, and a separator is added
  // only when the folder lacks one: "saved" plus "a.srf" gives "saved/a.srf". An empty or null
  // folder leaves the name alone, and a null name leaves the folder.
  const Case cases[] = {
      {"/tmp/host/", "a.srf", "/tmp/host/a.srf"},
      {"saved", "a.srf", "saved/a.srf"},
      {"C:\\Zandrovix\\", "a.srf", "C:\\Zandrovix\\a.srf"},
      {"saved/", "sub/a.srf", "saved/sub/a.srf"},
      {"saved/", "/data/a.srf", "/data/a.srf"},
      {"saved/", "\\data\\a.srf", "\\data\\a.srf"},
      {"saved/", "D:\\a.srf", "D:\\a.srf"},
      {"saved/", "d:a.srf", "d:a.srf"},
      {"", "a.srf", "a.srf"},
      {nullptr, "a.srf", "a.srf"},
      {"saved/", nullptr, "saved/"},
  };
  for (const Case& row : cases) {
    GrowingText path;
    // Text already in the output must be replaced, not kept in front of the result.
    path.append("left over");
    placeInFolder(row.folder, row.name, &path);
    EXPECT_STREQ(path.text(), row.expected) << (row.folder != nullptr ? row.folder : "null")
                                            << " + " << (row.name != nullptr ? row.name : "null");
  }
}

TEST(SaveDialog, OpensInTheStartFolderOnlyWhenItExists) {
  char made[] = "/tmp/save_dialog_XXXXXX";
  ASSERT_NE(mkdtemp(made), nullptr);
  std::string start = std::string(made) + "/";
  GrowingText folder;
  EXPECT_TRUE(saveDialogFolder(start.c_str(), &folder));
  EXPECT_EQ(std::string(folder.text()), start);

  char current[4096];
  ASSERT_NE(getcwd(current, sizeof(current)), nullptr);
  const std::string currentFolder = std::string(current) + "/";
  // A Windows path, an empty start, a null start and a path that names no folder all fall back to
  // the working folder with a slash added. The same output is reused across them to show that it
  // is overwritten on each call.
  const char* const absent[] = {"C:\\Program Files\\Zandrovix\\", "", nullptr, "/proc/self/exe"};
  for (const char* startPath : absent) {
    EXPECT_FALSE(saveDialogFolder(startPath, &folder)) << (startPath ? startPath : "null");
    EXPECT_EQ(std::string(folder.text()), currentFolder) << (startPath ? startPath : "null");
  }
  rmdir(made);
}

// As the system's dialog asks before replacing: a file that exists is
// chosen only with a "replace" answer; after a "file" answer the dialog
// takes the next answer, and a name nothing has needs no agreement.
TEST(SaveDialog, AFileThatExistsIsChosenOnlyWithAReplaceAnswer) {
  char made[] = "/tmp/save_dialog_XXXXXX";
  ASSERT_NE(mkdtemp(made), nullptr);
  const std::string folder = std::string(made) + "/";
  // A file of the name, and a GIfTI surface's label file, which a save
  // of "pair.surf.gii" writes beside it.
  const std::string taken = folder + "taken.srf";
  const std::string labels = folder + "pair.label.gii";
  for (const std::string& name : {taken, labels}) {
    std::FILE* file = std::fopen(name.c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fclose(file);
  }
  struct Case {
    std::string script;
    bool chosen;
    std::string path;
    bool replace;
  };
  // No file "pair.surf.gii" exists, yet its label file does, so the name counts as taken; the
  // "file" answer is then followed by the next answer, here a cancel.
  const Case cases[] = {
      {"replace taken.srf\n", true, taken, true},
      {"file taken.srf\nfile new.srf\n", true, folder + "new.srf", false},
      {"file taken.srf\ncancel\n", false, "", false},
      {"replace new.srf\n", true, folder + "new.srf", false},
      {"file pair.surf.gii\ncancel\n", false, "", false},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.script);
    AnswerScript script;
    GrowingText error;
    ASSERT_TRUE(script.parse(row.script.data(), row.script.size(), &error)) << error.text();
    HostState state;
    state.script = &script;
    GrowingText path;
    // Starting from the opposite of the expected flag shows that chooseSaveName writes the flag
    // rather than leaving it as it was.
    bool replace = !row.replace;
    ASSERT_EQ(chooseSaveName(&state, "Save", folder.c_str(), "*.srf", &path, &replace), row.chosen);
    // Every case must use up its script exactly, neither leaving answers nor failing the script.
    EXPECT_EQ(script.unused(), 0);
    EXPECT_FALSE(state.scriptFailed);
    if (!row.chosen) continue;
    EXPECT_EQ(std::string(path.text()), row.path);
    EXPECT_EQ(replace, row.replace);
  }
  std::remove(taken.c_str());
  std::remove(labels.c_str());
  rmdir(made);
}

}  // namespace
}  // namespace standin
