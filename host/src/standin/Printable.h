#pragma once
// A text from outside (a file name, a settings value, a reason that quotes
// them) as a line of a message shows it: every control character written as
// an escape ("\n", "\r", "\t", "\x00" and the like), so that a name can
// neither split a report line nor hide in it. Everything else is left as it
// is, UTF-8 included.

#include <string>

namespace kavo::plugin2::standin {

std::string printable(const std::string& text);

}  // namespace kavo::plugin2::standin
