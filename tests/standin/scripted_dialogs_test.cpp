/*
 * Checks how scripted answers stand in for the host's prompts. Each prompt takes the next answer
 * of the script, which must be of the kind that prompt asks for, while "cancel" fits any prompt
 * and makes it return false. A wrong kind, or a script that runs out, sets scriptFailed on the
 * shared HostState. From then on, prompts are cancelled without taking further answers.
 */
#include <gtest/gtest.h>

#include <string>

#include "standin/calls/scripted_dialogs.h"

namespace standin {
namespace {

class ScriptAnswers : public ::testing::Test {
 protected:
  // state_ keeps only a pointer to script_, so both are fixture members that live for the whole
  // test.
  void load(const std::string& text) {
    GrowingText error;
    ASSERT_TRUE(script_.parse(text.data(), text.size(), &error)) << error.text();
    state_.script = &script_;
  }

  AnswerScript script_;
  HostState state_;
};

TEST_F(ScriptAnswers, GivesAnswersOfTheRightKind) {
  load("number 42\nyes\nno\ntext abc\nfile x.srf\nreplace y.srf\n");
  int value = 0;
  ASSERT_TRUE(scriptInteger(&state_, "zvGetIntegerInput", &value));
  EXPECT_EQ(value, 42);
  EXPECT_TRUE(scriptYesNo(&state_, "zvYesNoMessageBox"));
  EXPECT_FALSE(scriptYesNo(&state_, "zvYesNoMessageBox"));
  GrowingText answer;
  ASSERT_TRUE(scriptText(&state_, "zvGetTextInput", &answer));
  EXPECT_STREQ(answer.text(), "abc");
  // A "file" answer clears replace and a "replace" answer sets it; replace starts true so that the
  // first answer must clear it.
  bool replace = true;
  ASSERT_TRUE(scriptSaveName(&state_, "zvGetSaveFileName", &answer, &replace));
  EXPECT_STREQ(answer.text(), "x.srf");
  EXPECT_FALSE(replace);
  ASSERT_TRUE(scriptSaveName(&state_, "zvGetSaveFileName", &answer, &replace));
  EXPECT_STREQ(answer.text(), "y.srf");
  EXPECT_TRUE(replace);
  EXPECT_FALSE(state_.scriptFailed);
}

TEST_F(ScriptAnswers, CancelFitsEveryPrompt) {
  load("cancel\ncancel\ncancel\ncancel\n");
  int value = 7;
  GrowingText answer;
  EXPECT_FALSE(scriptInteger(&state_, "zvGetIntegerInput", &value));
  EXPECT_FALSE(scriptYesNo(&state_, "zvYesNoMessageBox"));
  bool replace = false;
  EXPECT_FALSE(scriptText(&state_, "zvGetTextInput", &answer));
  EXPECT_FALSE(scriptSaveName(&state_, "zvGetSaveFileName", &answer, &replace));
  EXPECT_FALSE(state_.scriptFailed);
  EXPECT_EQ(script_.unused(), 0);
}

TEST_F(ScriptAnswers, WrongKindFailsTheScriptAndCancelsFromThenOn) {
  load("text 5\nnumber 3\n");
  int value = 0;
  EXPECT_FALSE(scriptInteger(&state_, "zvGetIntegerInput", &value));
  EXPECT_TRUE(state_.scriptFailed);
  // The next prompt is cancelled without taking the answer that would fit.
  EXPECT_FALSE(scriptInteger(&state_, "zvGetIntegerInput", &value));
  // Of the two answers only "text 5" was taken; the failed script no longer reads, so "number 3"
  // is left.
  EXPECT_EQ(script_.unused(), 1);
}

TEST_F(ScriptAnswers, TextAndFileAnswersDoNotMix) {
  load("file a.srf\n");
  GrowingText answer;
  EXPECT_FALSE(scriptText(&state_, "zvGetTextInput", &answer));
  EXPECT_TRUE(state_.scriptFailed);
}

TEST_F(ScriptAnswers, RunningOutFailsTheScript) {
  // A comment line gives no answer, so the first prompt finds the script already empty.
  load("# nothing\n");
  EXPECT_FALSE(scriptYesNo(&state_, "zvYesNoMessageBox"));
  EXPECT_TRUE(state_.scriptFailed);
}

}  // namespace
}  // namespace standin
