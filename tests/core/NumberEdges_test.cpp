// The voltage text at the edge of every row of its table: a value on a
// row's bound belongs to that row (on the positive side the lower bound,
// on the negative side the bound nearer zero of the larger row), so the
// shown text changes its digits and unit exactly there.
#include "core/Globals.h"
#include "core/NumberText.h"
#include "tests/support/TestEnvironment.h"

#include <string>

using namespace quillon;
using namespace quillon::core;

class NumberEdges : public QuillonTest {
protected:
    void SetUp() override {
        QuillonTest::SetUp();
        DecimalSeparator = '.';
    }
};

TEST_F(NumberEdges, VoltageTextOnTheBoundOfEveryRow) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        // Positive: lower <= v, shown v scaled + 0.001.
        {"999990", "1.00MV"},     {"99999", "100kV"},      {"9999.9", "10.0kV"},   {"999.99", "1.00kV"},
        {"99.999", "100V"},       {"9.9999", "10.0V"},     {"0.99999", "1.00V"},   {"0.099999", "100mV"},
        {"0.0099999", "10.0mV"},  {"0.00099999", "1.00mV"}, {"0.000099999", "100uV"},
        {"0.0000099999", "10.0uV"}, {"0.00000099999", "1.00uV"},
        // Negative: -upper < v <= -lower, shown v scaled - 0.001; the bound
        // itself is the larger row's.
        {"-0.0000099999", "-10.0uV"}, {"-0.000099999", "-100uV"}, {"-0.00099999", "-1.00mV"},
        {"-0.0099999", "-10.0mV"},    {"-0.099999", "-100mV"},    {"-0.99999", "-1.00V"},
        {"-9.9999", "-10.0V"},        {"-99.999", "-100V"},       {"-999.99", "-1.00kV"},
        {"-9999.9", "-10.0kV"},       {"-99999", "-100kV"},
        // Just inside the smaller row on either side.
        {"9.9998", "10.00V"},         {"-9.9998", "-10.00V"},     {"-0.0000099998", "-10.00uV"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatVoltage(std::string_view(c.in)), std::string(c.out)) << c.in;
}
