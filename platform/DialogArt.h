#pragma once
// The look shared by the program's dialogs: the skin of the form, the faces
// of their picture buttons (OK and Cancel, spin arrows, unit buttons) and the
// close box.
#include <QImage>
#include <QSize>

namespace quillon::platform {

class AresButton;

enum class DialogButtonKind { Command, SpinUp, SpinDown, Unit };

// Gives the button its normal, hover and pressed faces for its size.
void SetDialogButtonFaces(platform::AresButton* button, DialogButtonKind kind);
// The close box's faces from the program's artwork.
void SetExitButtonFaces(platform::AresButton* button);
// The skin that fills a dialog of that size, with its title strip.
QImage DialogSkin(QSize size, int titleHeight);

}  // namespace quillon::platform
