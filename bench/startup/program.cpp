// The start-up benchmark's program: the editor's own start-up (the same
// main and wiring as build/bin/quillon), probed for its main window's
// first paint.
#include "app/Wiring.h"
#include "bench/startup/StartupProbe.h"
#include "shell/MainForm.h"
#include "shell/MainModule.h"

using namespace quillon;

int main(int argc, char** argv) {
    return shell::Main(argc, argv, [](shell::MainForm& form) {
        app::Wire(form);
        new StartupProbe(&form);
    });
}
