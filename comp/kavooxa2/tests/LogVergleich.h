// Compares log lines where some carry a text of the standard or another
// library after our own: only our part is compared.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "standin/HostLogger.h"

namespace kavo::oxa2::test {

// An expected line whose text ends in ": " stands for every line that starts
// with that text and goes on; every other line must be equal.
inline void erwarteLogZeilen(const std::vector<plugin2::standin::LogLine>& erwartet,
                             const std::vector<plugin2::standin::LogLine>& log) {
    ASSERT_EQ(erwartet.size(), log.size()) << ::testing::PrintToString(log);
    for (std::size_t i = 0; i < log.size(); ++i) {
        const std::string& text = erwartet[i].text;
        if (text.size() >= 2 && text.compare(text.size() - 2, 2, ": ") == 0) {
            EXPECT_EQ(erwartet[i].level, log[i].level);
            EXPECT_EQ(0u, log[i].text.find(text)) << log[i].text;
            EXPECT_LT(text.size(), log[i].text.size()) << log[i].text;
        } else {
            EXPECT_EQ(erwartet[i], log[i]);
        }
    }
}

}  // namespace kavo::oxa2::test
