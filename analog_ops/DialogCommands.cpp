/*
 * Maps menu item names to the functions that run the analog editing commands, and fills the resize
 * and standard wave hooks. A row may list two names for one command, so both items run the same
 * function. The table is only handed out for reading, while the hooks change when
 * InstallAnalogDialogHooks runs.
 */
#include "analog_ops/DialogCommands.h"

#include "analog_ops/EditDialogForms.h"
#include "analog_ops/InPlaceCommands.h"
#include "analog_ops/MathModels.h"
#include "analog_ops/StandardWaveModel.h"
#include "core/Ports.h"

namespace quillon::analog_ops {
using namespace core;

const std::vector<MenuCommand>& AnalogDialogMenuCommands() {
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    static const std::vector<MenuCommand> table = {
        {{"MnuMath_ABS", "MnuSelect_Abs"}, AbsoluteCommand},
        {{"MnuRework_Invert", "MnuSelect_Invert"}, InvertCommand},
        {{"MnuRework_Mirror", "MnuSelect_Mirror"}, MirrorCommand},
        {{"MnuMath_MathCut", "MnuSelect_MathCut"}, MathCutCommand},
        {{"MnuMath_Win_ExtendCos"}, ExtendCosineCommand},
        {{"MnuMath_Win_Hamming"}, HammingCommand},
        {{"MnuMath_Win_Raisedcos"}, RaisedCosineCommand},
        {{"MnuMath_Filter_LowPass"}, [] { RunLowPassDialog(); }},
        {{"MnuMath_Filter_Smooth", "Mnuselect_Smooth"}, [] { RunSmoothDialog(); }},
        {{"MnuMath_WaveMath", "MnuSelect_Wavemath"}, WaveMathCommand},
        {{"MnuMath_WinMath"}, [] { RunWindowMathDialog(); }},
    };
    return table;
}

void InstallAnalogDialogHooks() {
    // The lambda drops the bool of RunResizeDialog, so a caller of the hook does not learn whether
    // the resize was accepted.
    Hooks().ShowResizeDialog = [] { RunResizeDialog(); };
    Hooks().ShowStandardWaveDialog = [] { RunStandardWaveDialog(); };
}

}  // namespace quillon::analog_ops
