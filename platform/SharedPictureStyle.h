#pragma once
// The application's style: Qt's own, drawing so that a dialog or form shown
// again leaves none of its pictures behind in the pixmap cache. It gives each
// standard icon (a file dialog's buttons and file kinds, a message box's
// sign) once and shares it, draws the file list header's blank picture from
// one made once, and draws every control with the one palette kept of its
// colours.

namespace quillon::platform {

// Makes it the application's style, once the QApplication exists (the
// application owns it); does nothing when it already is, or without a
// QApplication. The program calls it at start-up, before its first window.
void InstallSharedPictureStyle();

}  // namespace quillon::platform
