#pragma once
// Installs the Qt message boxes, file dialogs and print dialogs (preview and
// printer set-up) behind the seams.
#include <QString>

#include <string>

class QWidget;

namespace quillon::platform {

// parentProvider gives the window the boxes are modal to (may return null).
void InstallQtDialogs(QWidget* (*parentProvider)());

// The window every dialog of the program belongs to (the main window), as
// the installed provider gives it; null before InstallQtDialogs or without
// a main window. Dialogs take it as their parent, so that the desktop shows
// them as dialogs of the main window.
QWidget* DialogParent();

// "Text (.txt)|*.txt|All|*.*" pairs to Qt's "Text (.txt) (*.txt);;All (*.*)":
// each filter is its description followed by its pair's patterns, which Qt
// matches file names against (the dialogs show the description alone).
QString QtFilterFromPairs(const std::string& pairs);

}  // namespace quillon::platform
