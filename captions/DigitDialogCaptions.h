#pragma once
// The English and Chinese captions of the digital editor's dialogs and of the
// column headers of a digital window's channel list. Each dialog applies its
// table while it loads; the radix lists take their items from the Item rows,
// in radix order (binary, hexadecimal, octal, unsigned decimal), so that an
// item's index is its radix.
#include "captions/CaptionTable.h"

#include <string>
#include <vector>

namespace quillon::captions {

const CaptionTable& InsertNodeCaptionTable();      // InsertNodeFrm
const CaptionTable& ArbitraryValueCaptionTable();  // ArbitraryValueFrm
const CaptionTable& CountingCaptionTable();        // CountFrm
const CaptionTable& DigitPropertyCaptionTable();   // DigitPropertyFrm
const CaptionTable& EvaluateCaptionTable();        // EvaluateFrm

// The texts of a table's Item rows for `control`, in item order; empty for a
// language that is neither 1 (English) nor 0 (Chinese).
std::vector<std::string> CaptionItems(const CaptionTable& table, const std::string& control,
                                      int language);

// The label of the Evaluating dialog's fourth field in the arbitrary-value
// (4) and counting (5) operations; empty for any other operation or language.
std::string EvaluateFourthFieldCaption(int operation, int language);

// Whether the list of the dialog selects its first item once the captions
// are applied (only the insert dialog does; the others select a stored radix).
bool SelectsFirstRadixItem(const CaptionTable& table);

}  // namespace quillon::captions
