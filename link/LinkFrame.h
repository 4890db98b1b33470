#pragma once
// The frame of the link dialogs: the program's dialog frame with a close
// box that is refused while a transfer runs, option buttons and picture
// buttons captioned from a caption table, and a sync after every action.
#include "captions/CaptionTable.h"
#include "platform/DialogFrame.h"

#include <QRect>

#include <functional>

class QComboBox;
class QRadioButton;

namespace quillon::link {

class LinkFrame : public platform::DialogFrame {
public:
    LinkFrame(const char* name, int widthTwips, int heightTwips);

    // Every control's fixed caption in a language (1 English, 0 Chinese).
    void ApplyCaptions(const captions::CaptionTable& table, int language, const char* titleLabel);
    // Whether the dialog may close now (false while a transfer runs).
    std::function<bool()> MayClose;
    // Shows the model's state.
    virtual void Sync() = 0;
    // Closes it as its close box does (refused while busy).
    void TryClose();
    bool IsFinished() const { return Finished(); }

protected:
    QRadioButton* MakeOption(const char* name, QRect twips);
    platform::AresButton* MakeButton(const char* name, QRect twips, std::function<void()> action);
    platform::AresButton* MakeCloseBox(const char* name, QRect twips);
    // Runs an action of the model and shows the result.
    void Act(const std::function<void()>& action);
    static void Fill(QComboBox* list, const std::vector<std::string>& items, int index);

    bool KeyAllowed(int, int, int, bool) const override { return true; }
    bool CharAllowed(int, char32_t) const override { return true; }
    void FieldEdited(int, const std::string&) override {}
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

    bool syncing_ = false;
};

}  // namespace quillon::link
