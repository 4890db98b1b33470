// The channel list's cell texts fitted with the list's real font: for names
// and values of every kind and many column widths the shown text is the one
// the rule gives, the whole text when it fits, else the longest beginning
// that fits with "..." after it, else the longest of "...", ".." and "."
// that fits, else nothing (the rule tried here by every length in turn).
#include "digital/DigitListModel.h"
#include "digital/DigitRecords.h"
#include "digital/DigitWindowPort.h"
#include "digital_view/DigitDrawing.h"

#include <gtest/gtest.h>

using namespace quillon;

namespace {

using namespace digital;

class RealFontPort : public DigitWindowPort {
public:
    int MeasureListText(int, const std::string& text) override {
        return digital_view::MeasureListText(text);
    }
};

std::string FittedByTheRule(const std::string& text, int room) {
    auto fits = [room](const std::string& t) { return digital_view::MeasureListText(t) <= room; };
    if (fits(text)) return text;
    for (std::size_t keep = text.size(); keep-- > 0;)
        if (fits(text.substr(0, keep) + "...")) return text.substr(0, keep) + "...";
    for (const char* dots : {"...", "..", "."})
        if (fits(dots)) return dots;
    return "";
}

TEST(ListTextFit, RealFontGivesTheRulesTextForEveryWidth) {
    RealFontPort port;
    SetDigitWindowPort(&port);
    ResetDigitDocuments();
    AddDigitListLine(0);
    const std::string texts[] = {
        "CLK", "D0", "DATA_BUS_15", "   D12", "WWWWWWWWWWWWWWWW", "iiiiiiiiiiiiiiiiiiiiiii",
        "AVAVAVAVTyTyLTLT", "a_very_long_name_with_underscores_0123456789", "MiXeD_cAsE_NaMe_77",
        "B0101010101010101", "H7FFF", "O177777", "D65535", "", "_", "W",
    };
    for (int column = 1; column <= 2; ++column) {
        for (int width = 0; width <= 260; width += 3) {
            DigitWaves[0].ListColumnWidths[column] = width;
            const int room = width - (column == 1 ? 20 : 17);
            for (const std::string& text : texts) {
                SetDigitListText(0, 1, column, text);
                ASSERT_EQ(DigitWaves[0].ListLines.LineText[1].ShownText[column], FittedByTheRule(text, room))
                    << "column " << column << ", width " << width << ", \"" << text << "\"";
            }
        }
    }
    ResetDigitDocuments();
    SetDigitWindowPort(nullptr);
}

}  // namespace
