#pragma once
// The failure of a print class: a German message, the source path of the
// class that raised it and the line. The framework ends the PDF of the block
// that raised it. IllegalStateException marks an object the framework handed
// over in a state the class cannot use.
//
//   throw PrintException("Kein Steuerfall übergeben! - Abbruch.",
//                        "comp/kavooxa2/print/fixations/BaseFixation2", __LINE__);

#include <exception>
#include <string>

namespace kavo::print2 {

class PrintException : public std::exception {
public:
    PrintException(const std::string& message, const std::string& sourcePath, int line);
    ~PrintException() override;

    // The message, " (", the source path, ":", the line and ")".
    const char* what() const noexcept override;
    const std::string& getMessage() const { return message_; }
    const std::string& getSourcePath() const { return sourcePath_; }
    int getLine() const { return line_; }

private:
    std::string message_;
    std::string sourcePath_;
    int line_;
    std::string what_;
};

class IllegalStateException : public PrintException {
public:
    using PrintException::PrintException;
    ~IllegalStateException() override;
};

}  // namespace kavo::print2
