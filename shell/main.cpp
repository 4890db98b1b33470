// Quillon: the arbitrary-waveform editor.
#include "shell/MainModule.h"

int main(int argc, char** argv) { return shell::Main(argc, argv); }
