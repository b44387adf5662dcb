// A file offered as a plug-in module through the loader's check of it, the
// one that runs before dlopen is allowed near it: it reads the ELF headers
// of whatever the file holds and must answer with a reason or none.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "standin/PluginLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const int fd = ::memfd_create("module", MFD_CLOEXEC);
    if (fd < 0) std::abort();
    std::size_t written = 0;
    while (written < size) {
        const ssize_t n = ::write(fd, data + written, size - written);
        if (n <= 0) std::abort();
        written += static_cast<std::size_t>(n);
    }
    kavo::plugin2::standin::moduleFileFault(fd);
    ::close(fd);
    return 0;
}
