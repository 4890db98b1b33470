/*
 * Links only when the shell library supplies its marker function.
 */
#include <gtest/gtest.h>

namespace shell {
int ShellLibraryMarker();
}

TEST(ShellLibrary, Links) { EXPECT_EQ(shell::ShellLibraryMarker(), 1); }
