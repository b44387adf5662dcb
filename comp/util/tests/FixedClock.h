// A clock for tests that answers a fixed local time, or a sequence of local
// times, one per call.
#pragma once

#include "util/Platform.h"

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace kavo::util::test {

class FixedClock : public platform::Clock {
public:
    FixedClock(platform::LocalTime time, int millisecond) : times_{time}, millisecond_(millisecond) {}
    FixedClock(std::vector<platform::LocalTime> times, int millisecond)
        : times_(std::move(times)), millisecond_(millisecond) {}

    platform::LocalTime localTime() const override {
        const platform::LocalTime& t = times_[std::min(calls_, times_.size() - 1)];
        ++calls_;
        return t;
    }
    int millisecond() const override { return millisecond_; }

private:
    std::vector<platform::LocalTime> times_;
    int millisecond_;
    mutable std::size_t calls_ = 0;
};

}  // namespace kavo::util::test
