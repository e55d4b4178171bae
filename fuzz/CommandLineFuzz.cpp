// The command line over arbitrary arguments: the input is split at NUL bytes
// into argv (without the program name). Parsing either gives options or an
// error text; never both, never neither, never a crash.
#include <cstdlib>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "app/CommandLine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    std::vector<std::string> args;
    std::string current;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            args.push_back(std::move(current));
            current.clear();
        } else {
            current.push_back(static_cast<char>(data[i]));
        }
    }
    if (size > 0) args.push_back(std::move(current));

    std::string error;
    auto options = app::ParseCommandLine(args, error);
    if (options.has_value() == !error.empty()) std::abort();
    return 0;
}
