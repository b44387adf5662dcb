/*
 * Checks a path against the inputs of the call and the targets it already wrote before handing it
 * to the safe writer. Both lists only grow, so the inputs have to be added before the first target
 * is judged. A caller that writes a file by other means asks admit first and reports success
 * through written; otherwise a second output of that name would pass.
 */
#include "OutputTargets.h"

#include <filesystem>
#include <system_error>

#include "standin/SafeFileWriter.h"

namespace kavo::cli {

namespace {

namespace standin = kavo::plugin2::standin;

// The path a write of `path` would land on, with the links of its directories
// resolved as far as they exist; empty when it cannot be told.
std::string landingPath(const std::string& path) {
    std::string resolved;
    std::string error;
    if (!standin::resolveWriteTarget(path, resolved, error)) return std::string();
    std::error_code ec;
    const std::filesystem::path normal = std::filesystem::weakly_canonical(resolved, ec);
    return ec ? std::string() : normal.string();
}

// A file not yet there is compared by its landing path, so out/./x.xml and out/x.xml match. A path
// that cannot be told gives an empty text, and two of those must not count as equal.
bool sameTarget(const std::string& a, const std::string& b) {
    if (standin::sameFile(a, b)) return true;
    const std::string landingA = landingPath(a);
    return !landingA.empty() && landingA == landingPath(b);
}

}  // namespace

void OutputTargets::addInput(const std::string& path) {
    if (!path.empty()) inputs_.push_back(path);
}

bool OutputTargets::isInput(const std::string& path, std::string& error) const {
    for (const std::string& input : inputs_) {
        if (sameTarget(path, input)) {
            error = path + (input == path ? std::string() : " (" + input + ")") + " is an input of this call";
            return true;
        }
    }
    return false;
}

bool OutputTargets::admit(const std::string& target, std::string& error) const {
    if (!standin::checkWriteTarget(target, error)) return false;
    if (isInput(target, error)) {
        // For ./x.xml and the input x.xml the text is now "./x.xml (x.xml) is an input of this
        // call and is not overwritten".
        error += " and is not overwritten";
        return false;
    }
    for (const std::string& earlier : written_) {
        if (sameTarget(target, earlier)) {
            error = target + (earlier == target ? std::string() : " (" + earlier + ")") +
                    " was written before in this call and is not overwritten";
            return false;
        }
    }
    return true;
}

void OutputTargets::written(const std::string& target) { written_.push_back(target); }

bool OutputTargets::write(const std::string& target, const std::string& content, std::string& error) {
    if (!admit(target, error) || !standin::writeFileSafely(target, content, error)) return false;
    written(target);
    return true;
}

}  // namespace kavo::cli
