// Quillon: the arbitrary-waveform editor. The program wires the subsystems'
// services into the main window and runs it.
#include "app/Application.h"
#include "app/Wiring.h"
#include "shell/MainModule.h"

#include <csignal>

using namespace quillon;

int main(int argc, char** argv) {
    // A write past the file-size limit fails (EFBIG) and is told, instead of
    // ending the program with its unsaved work.
    std::signal(SIGXFSZ, SIG_IGN);
    app::Application application(argc, argv);
    return shell::Main(argc, argv, app::Wire);
}
