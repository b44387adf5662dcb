/*
 * Works inside the parser's callback for the XML declaration, so a mismatch leaves the parse as an
 * exception before the root element is read.
 */
#include "util/xml/XmlEncodingHandler.h"

#include "util/CharacterTable.h"
#include "util/StringUtil.h"

#include <utility>

namespace kavo::util::xml {

namespace {

const char* const BLANKS = " \t\r\n";

}  // namespace

XmlEncodingHandler::XmlEncodingHandler(const std::string& expectedEncoding, UnicodeTranscoder nameTranscoder)
    : nameTranscoder_(std::move(nameTranscoder)), expectedEncoding_(expectedEncoding) {}

void XmlEncodingHandler::XMLDecl(const XMLCh* const, const XMLCh* const encodingStr, const XMLCh* const,
                                 const XMLCh* const) {
    const bool declared = encodingStr != nullptr && encodingStr[0] != 0;
    // Set ahead of the early return, so the flag is right even when no encoding is expected.
    if (declared) encodingDeclared_ = true;
    if (!declared || expectedEncoding_.empty()) return;
    // Stored before the comparison, so that the message below can quote it.
    encoding_ = transcodeToString(encodingStr, -1, nameTranscoder_, TRANSCODE_REPLACE);
    if (trim(toLower(expectedEncoding_), BLANKS) != trim(toLower(encoding_), BLANKS)) {
        throw WrongEncodingException("Falsches Encoding der XML-Daten: \"" + encoding_ +
                                     "\". Erwartetes Encoding ist \"" + expectedEncoding_ + "\"");
    }
}

}  // namespace kavo::util::xml
