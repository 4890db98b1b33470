#pragma once
// Installs the Qt message boxes and file dialogs behind the seams.
#include <QString>

#include <string>

class QWidget;

namespace platform {

// parentProvider gives the window the boxes are modal to (may return null).
void InstallQtDialogs(QWidget* (*parentProvider)());

// "Text (*.txt)|*.txt|All|*.*" pairs to Qt's "Text (*.txt);;All (*.*)".
QString QtFilterFromPairs(const std::string& pairs);

}  // namespace platform
