/*
 * Holds one non-owning port pointer that is never null, since the inert port replaces a null one.
 */
#include "digital/DigitWindowPort.h"

namespace quillon::digital {
namespace {
DigitWindowPort inertPort;
DigitWindowPort* installed = &inertPort;
}  // namespace

DigitWindowPort& DigitWindow() { return *installed; }

void SetDigitWindowPort(DigitWindowPort* port) { installed = port ? port : &inertPort; }

}  // namespace quillon::digital
