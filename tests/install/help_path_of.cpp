// help_path_of PROGRAM: prints where the window program started as PROGRAM
// (a link or its real file) looks for its help text. A started program's own
// path is its real file, which is what the link resolves to.
#include <filesystem>
#include <iostream>
#include <system_error>

#include "engine/host_text_rules.h"
#include "ui_core/help_file.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: help_path_of PROGRAM\n";
        return 2;
    }
    std::error_code error;
    const std::filesystem::path real = std::filesystem::canonical(argv[1], error);
    if (error) {
        std::cerr << "help_path_of: " << argv[1] << ": " << error.message() << '\n';
        return 1;
    }
    std::cout << kestrow::ui_core::help_file_path(real.native(), kestrow::engine::host_text_rules())
              << '\n';
    return 0;
}
