#pragma once
// The whole run of kavo-host over its arguments (those after the program
// name): parse, explain or set up the stand-in host, load the plug-in and run
// the command. Returns the exit status (ExitStatus.h). No exception leaves
// it: anything unexpected is reported on `err` as a failure, and so is a
// report that did not reach `out` (checked at the final flush) or a log line
// the host's logger could not write.

#include <iosfwd>
#include <string>
#include <vector>

namespace kavo::cli {

int runKavoHost(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

}  // namespace kavo::cli
