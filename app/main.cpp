#include "app/TavelmorinMain.h"

int main(int argc, char** argv) {
    return tvm::RunMainBlock(argc, argv);
}
