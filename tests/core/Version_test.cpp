/*
 * Checks a version comparison that answers -1 when the version is at or below the threshold, 0
 * when it is above, and the caller's default when the two cannot be compared. Comparable versions
 * have the same number of dotted fields, each as long as its counterpart, and the first differing
 * field decides. An SP number counts only when the fields are equal, and having none ranks below
 * having one.
 */
#include "core/Version.h"

#include <gtest/gtest.h>

using namespace quillon;
using namespace quillon::core;

TEST(VersionCompare, WorkedCases) {
    struct Case { const char* version; const char* threshold; int answer; };
    constexpr int D = 7;  // the default, to tell shape failures apart
    // SP numbers compare by value and may differ in length, so SP12 is above SP2. Dotted fields
    // may not: 72 against 072 gives the default. An earlier field outranks the SP number, so 08SP1
    // is above 07SP2.
    const Case cases[] = {
        {"03.14.070", "03.14.070", -1}, {"03.14.071", "03.14.070", 0},
        {"03.13.999", "03.14.070", -1}, {"03.15.000", "03.14.070", 0},
        {"V03.14.070", "03.14.070", -1}, {"3.14.070", "03.14.070", D},
        {"03.14", "03.14.070", D}, {"03.14.070.01", "03.14.070", D},
        {"03.1A.070", "03.14.070", D}, {"03.14.070SP1", "03.14.070", 0},
        {"03.14.069SP1", "03.14.070", -1}, {"08.06.072", "08.06.072", -1},
        {"08.06.073", "08.06.072", 0}, {"08.05.100", "08.06.072", -1},
        {"08.06.72", "08.06.072", D},
        {"02.20.043.00.07SP2", "02.20.043.00.07SP2", -1}, {"02.20.043.00.07SP1", "02.20.043.00.07SP2", -1},
        {"02.20.043.00.07SP3", "02.20.043.00.07SP2", 0}, {"02.20.043.00.07SP12", "02.20.043.00.07SP2", 0},
        {"02.20.043.00.07", "02.20.043.00.07SP2", -1}, {"02.20.043.00.06", "02.20.043.00.07SP2", -1},
        {"02.20.043.00.08", "02.20.043.00.07SP2", 0}, {"02.20.043.00.08SP1", "02.20.043.00.07SP2", 0},
        {"02.20.044.00.01", "02.20.043.00.07SP2", 0}, {"02.20.043.00.7SP2", "02.20.043.00.07SP2", D},
        {"02.20.043.00.07sp2", "02.20.043.00.07SP2", D},
        // Leading blanks or letters of the version are dropped; not those of the threshold.
        {"  ver 08.06.072", "08.06.072", -1}, {"08.06.072", " 08.06.072", D},
        // A trailing blank makes the last field longer.
        {"08.06.072 ", "08.06.072", D},
        // No digits at all.
        {"", "08.06.072", D}, {"firmware", "08.06.072", D},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsVersionAtMost(c.version, c.threshold, D), c.answer)
            << c.version << " vs " << c.threshold;
}

// These numbers are too large for a 64-bit integer and differ only in the last digit, which a
// double would also lose.
TEST(VersionCompare, FieldsOfAnyLengthCompareWithoutOverflow) {
    EXPECT_EQ(IsVersionAtMost("99999999999999999999999.1", "99999999999999999999998.1", 0), 0);
    EXPECT_EQ(IsVersionAtMost("99999999999999999999998.1", "99999999999999999999999.1", 0), -1);
    EXPECT_EQ(IsVersionAtMost("01.2SP99999999999999999999999", "01.2SP99999999999999999999998", 0), 0);
    EXPECT_EQ(IsVersionAtMost("01.2SP", "01.2SP0", 0), -1) << "an empty service-pack number is 0";
}

// The default may equal a real answer. A caller passing 0 or -1 therefore cannot tell a failed
// comparison from a decided one.
TEST(VersionCompare, TheDefaultComesBackUnchanged) {
    for (int d : {0, -1, 1, 42}) EXPECT_EQ(IsVersionAtMost("1.2", "1.2.3", d), d);
}
