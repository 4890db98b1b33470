// Quillon: the arbitrary-waveform editor. The program wires the subsystems'
// services into the main window and runs it.
#include "app/Wiring.h"
#include "shell/MainModule.h"

using namespace quillon;

int main(int argc, char** argv) { return shell::Main(argc, argv, app::Wire); }
