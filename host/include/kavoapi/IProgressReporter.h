#pragma once
// A progress reporter of the host (host service 4), made for one task
// and deleted by the caller when that work ends.

namespace kavo::plugin2::iface {

constexpr int PROGRESS_PHASE_READ = 10;       // a declaration is read
constexpr int PROGRESS_PHASE_WRITE_NDS = 20;  // NDS XML is written
constexpr int PROGRESS_PHASE_BLOCKS = 30;     // the loop over the data blocks

class IProgressReporter {
public:
    virtual ~IProgressReporter() = default;
    virtual void reportProgress(int phase, int current, int total) = 0;
};

}  // namespace kavo::plugin2::iface
