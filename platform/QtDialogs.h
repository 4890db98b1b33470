#pragma once
// Installs the Qt message boxes, file dialogs and print dialogs (preview and
// printer set-up) behind the seams.
#include <QString>

#include <string>

class QWidget;

namespace quillon::platform {

// parentProvider gives the window the boxes are modal to (may return null).
// Once the QApplication exists, it also makes the application's style give
// each standard icon (a file dialog's buttons and file kinds, a message box's
// sign) once and share it, draw the file list header's blank picture from
// one made once, and draw every control with the one palette kept of its
// colours, so that a dialog or form shown again leaves none of its pictures
// behind in the pixmap cache.
void InstallQtDialogs(QWidget* (*parentProvider)());

// The window every dialog of the program belongs to (the main window), as
// the installed provider gives it; null before InstallQtDialogs or without
// a main window. Dialogs take it as their parent, so that the desktop shows
// them as dialogs of the main window.
QWidget* DialogParent();

// "Text (*.txt)|*.txt|All|*.*" pairs to Qt's "Text (*.txt);;All (*.*)": each
// filter ends in its pair's patterns, which Qt matches file names against
// ("Text (.txt)|*.txt" becomes "Text (.txt) (*.txt)").
QString QtFilterFromPairs(const std::string& pairs);

}  // namespace quillon::platform
