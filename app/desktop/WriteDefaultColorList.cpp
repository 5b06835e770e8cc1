// Writes the built-in part colour list as a colour list file, for the program's data folder.
#include "results/PartsColorList.h"

#include <cstdio>
#include <fstream>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: tavelmorin_default_color_list FILE\n", stderr);
        return 2;
    }
    const std::string bytes = tvm::SaveColorList(tvm::BuiltInColorList());
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    return out ? 0 : 1;
}
