// What a failed save tells, from what the save reports of its target.
#include "files/SaveMessages.h"

#include <gtest/gtest.h>

#include <string>

using namespace quillon;

namespace {

// A save of a file written in place that another program's save of it held
// off: the reason, and that the file was not changed, in either language.
TEST(SaveMessages, ASaveHeldOffByAnotherSaveSaysTheFileWasNotChanged) {
    platform::SaveOutcome outcome;
    outcome.existed = true;
    outcome.inPlace = true;
    outcome.reason = "Another program is saving the file at this moment.";
    EXPECT_EQ(files::SaveFailedText("P", outcome, false),
              "The file could not be saved: P\nAnother program is saving the file at this moment.\n"
              "The file on disk was not changed.");
    EXPECT_EQ(files::SaveFailedText("P", outcome, true),
              "文件无法保存：P\nAnother program is saving the file at this moment.\n磁盘上的文件未被改动。");
}

}  // namespace
