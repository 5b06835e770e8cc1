#include "app/TavelmorinMain.h"
#include "engine/ZKMSolverThread.h"

int main(int argc, char** argv) {
    // The solve's threads start while the program sets itself up.
    tvm::PrepareSingleSolvePool();
    return tvm::RunMainBlock(argc, argv);
}
