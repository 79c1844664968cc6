// tinttown: the command line and its modes (see app/cli.h and app/modes.h).
#include <iostream>
#include <string>
#include <vector>

#include "app/cli.h"
#include "app/modes.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    auto parsed = tinttown_app::Parse(args);
    if (!parsed.options) {
        std::cerr << "tinttown: " << parsed.error << "\n" << tinttown_app::UsageHint() << "\n";
        return 2;
    }
    return tinttown_app::Run(*parsed.options, argv[0]);
}
