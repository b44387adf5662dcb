#pragma once
// The files one call of kavo-host may write, judged before anything is
// written to them. A target is refused when the safe writer would refuse it
// (it exists and is no regular file, its name is too long for the file
// system), when it is one of the call's inputs (a declaration, the settings
// file, the plug-in module, the log file, a print template file), or when
// the call already wrote it: two inputs of the same base name with
// --output-dir would otherwise leave only the second one's output.
//
// Both comparisons hold for the same file under another name (a link, "./")
// and, for a file not yet there, for the same path once made absolute and
// normal. Every error text names the target first, as the safe writer's do.
// Not thread-safe; one per call. Nothing throws but std::bad_alloc.

#include <string>
#include <vector>

namespace kavo::cli {

class OutputTargets {
public:
    // A file the call reads; empty texts are ignored.
    void addInput(const std::string& path);

    // True, with `error` saying which, when `path` is one of the inputs.
    bool isInput(const std::string& path, std::string& error) const;

    // False, with a readable `error`, when `target` must not be written.
    bool admit(const std::string& target, std::string& error) const;

    // Records that `target` was written, after its write succeeded.
    void written(const std::string& target);

    // `admit`, then the safe writer, then `written`.
    bool write(const std::string& target, const std::string& content, std::string& error);

private:
    std::vector<std::string> inputs_;
    std::vector<std::string> written_;
};

}  // namespace kavo::cli
