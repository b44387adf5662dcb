// kavo-host: the command-line host of the GewSt 2018 plug-in (see
// "kavo-host --help" and KavoHost.h).

#include <iostream>
#include <string>
#include <vector>

#include "KavoHost.h"

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    return kavo::cli::runKavoHost(arguments, std::cout, std::cerr);
}
