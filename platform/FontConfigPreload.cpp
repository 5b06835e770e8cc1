#include "platform/FontConfigPreload.h"

#include <fontconfig/fontconfig.h>
#include <system_error>
#include <thread>

namespace tvm {

namespace {
std::thread& Helper() {
    static std::thread helper;
    return helper;
}
} // namespace

void PreloadFontConfig() {
    if (Helper().joinable()) return;
    try {
        // Loads the default configuration and the font caches; a second call by the font database
        // finds them loaded.
        Helper() = std::thread([] { (void)FcInit(); });
    } catch (const std::system_error&) {
        // No thread: the first font lookup reads the configuration.
    }
}

void EndFontConfigPreload() {
    if (Helper().joinable()) Helper().join();
}

} // namespace tvm
