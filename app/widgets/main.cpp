#include "app/widgets/TavelmorinMain.h"
#include "engine/ZKMSolverThread.h"

#include <system_error>
#include <thread>

namespace {

// Starts the solve's threads beside the program's own start-up.
class TSolvePoolStart {
public:
    TSolvePoolStart() {
        try {
            FThread = std::thread([] {
                try {
                    tvm::PrepareSingleSolvePool();
                } catch (...) {
                    // The first solve sets the pool up.
                }
            });
        } catch (const std::system_error&) {
            // The first solve starts them.
        }
    }
    ~TSolvePoolStart() {
        if (FThread.joinable()) FThread.join();
    }
    TSolvePoolStart(const TSolvePoolStart&) = delete;
    TSolvePoolStart& operator=(const TSolvePoolStart&) = delete;

private:
    std::thread FThread;
};

} // namespace

int main(int argc, char** argv) {
    const TSolvePoolStart solvePool;
    return tvm::RunMainBlock(argc, argv);
}
