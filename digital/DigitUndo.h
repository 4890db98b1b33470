#pragma once
// One-level undo of a digital document. Every edit opens with
// BeginDigitEdit: Undo on, Resume off, the undo copy taken and the document
// marked modified. The data commands (values, Delete, Cut, Paste, Repaste)
// open theirs through DigitEditStep instead, which withdraws the step when
// the command leaves the document as it was.
// Undo exchanges the document with the copy and Resume exchanges them back:
// the rows' content fields, the sample words, the counts, the channel mask and
// the vertical window. Selections stay with the row positions.
#include "digital/DigitRecords.h"

#include <cstdint>
#include <vector>

namespace quillon::digital {

// Undo and Resume availability with the main window's buttons (faces 111
// and 113 when they become available).
void SetUndoEnabled(int slot, bool on);
void SetResumeEnabled(int slot, bool on);
// Takes the undo copy of the slot's document and marks it modified.
void SaveDigitUndo(int slot);
// Exchanges the document with its copy (sample arrays swapped whole).
void SwapDigitUndo(int slot);
// The three opening steps of every edit.
void BeginDigitEdit(int slot);

// An edit that counts only when it changes the document: made, it opens the
// edit as BeginDigitEdit does and keeps the undo step that one replaces; when
// it ends (Finish or its end of scope) with the rows' content, the counts, the
// channel mask and the words it may have written as the undo copy holds them,
// the step it took is withdrawn: the previous undo copy, the Undo and Resume
// states and the changed flag come back as they were.
// While the command runs, the step holds the previous copy (moved, not
// copied) and the new one takes storage of its own; when the step ends, the
// copy that is not kept is given back, so that between commands a document
// holds its words and one copy of them.
class DigitEditStep {
public:
    explicit DigitEditStep(int slot);
    ~DigitEditStep();
    DigitEditStep(const DigitEditStep&) = delete;
    DigitEditStep& operator=(const DigitEditStep&) = delete;
    // The command may write the words of dots first..last; it says so for
    // every range it writes. Only those words are compared at the end.
    void MayWrite(std::int32_t first, std::int32_t last);
    // Ends the step now; true when the document changed. Later calls return
    // the same answer and do nothing.
    bool Finish();

private:
    int slot_;
    bool finished_ = false;
    bool changed_ = true;
    std::int32_t firstWord_ = 0, lastWord_ = -1;  // the words written, first..last
    // The state the step replaced.
    bool modified_, canUndo_, canResume_;
    std::vector<DigitEntryRecord> undoRows_;
    DigitWords undoSamples_;
    int undoRowCount_, undoChannelCount_;
    std::int32_t undoSampleLength_;
    std::uint32_t undoChannelMask_;
    bool undoVScrollVisible_;
    int undoFirstVisibleLine_, undoLastVisibleLine_;
};

// The document differs from its undo copy in the rows' content, the counts,
// the channel mask or the sample words of dots first..last (those below
// SampleLength).
bool DigitDiffersFromUndo(const DigitWaveRecord& doc, std::int32_t first, std::int32_t last);

// The Undo and Resume commands of the active digital window. After the
// exchange the sample length follows the rows, the values at the cursor are
// computed again and the vertical bar follows the restored lines.
void UndoDigitEdit();
void ResumeDigitEdit();

}  // namespace quillon::digital
