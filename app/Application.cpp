#include "app/Application.h"

#include "core/Globals.h"
#include "core/MemorySteps.h"
#include "platform/MessageBox.h"

#include <cstdio>
#include <new>

namespace quillon::app {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::bad_alloc&) {
        // The box itself may find no memory either: then one line on
        // standard error is all that can be said.
        try {
            platform::ShowMessage(core::NotEnoughMemoryText(core::LanguageIndex != core::LanguageChinese));
        } catch (const std::bad_alloc&) {
            std::fputs("Quillon: not enough memory\n", stderr);
        }
        return false;
    }
}

}  // namespace quillon::app
