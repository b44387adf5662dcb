/*
 * Converts between the UTF-16 units of Xerces-C and bytes in a named encoding. A transcoder is
 * created once, after the library has been started, and is shared by all copies of its holder. The
 * overloads for each direction lead to one function that takes an explicit length and does the
 * work. A missing transcoder raises in both directions; the policy decides only what follows when
 * Xerces-C rejects a conversion to bytes.
 */
#include "util/xml/UnicodeTranscoder.h"

#include "util/Conversion.h"
#include "util/xml/XercesInit.h"

#include <xercesc/util/OutOfMemoryException.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/TransService.hpp>
#include <xercesc/util/XMLException.hpp>
#include <xercesc/util/XMLString.hpp>

#include <stdexcept>
#include <vector>

namespace kavo::util::xml {

namespace xc = XERCES_CPP_NAMESPACE;

namespace {

const char* const NO_TRANSCODER = "Fehler beim Transkodieren von Unicode: kein Transcoder vorhanden";

// The reference stays valid only as long as some holder keeps the transcoder.
xc::XMLTranscoder& require(const UnicodeTranscoder& transcoder) {
    if (transcoder.isEmpty()) throw std::runtime_error(NO_TRANSCODER);
    return *transcoder.get();
}

// The policy-0 fallback: the text's own units, "?" for all beyond ASCII.
std::string asciiOrQuestionMark(const XMLCh* text, int length) {
    std::string result;
    for (int i = 0; length < 0 ? text[i] != 0 : i < length; ++i) {
        result += text[i] < 128 ? static_cast<char>(text[i]) : '?';
    }
    return result;
}

}  // namespace

std::shared_ptr<xc::XMLTranscoder> makeXmlTranscoder(const std::string& encodingName, std::size_t blockSize) {
    // Has to come first: the transcoding service and memory manager used below exist only after
    // initialisation.
    ensureXercesInitialized();
    if (encodingName.empty()) return nullptr;
    try {
        XMLCh* name = xc::XMLString::transcode(encodingName.c_str());
        xc::XMLTransService::Codes code = xc::XMLTransService::Ok;
        xc::XMLTranscoder* made = xc::XMLPlatformUtils::fgTransService->makeNewTranscoderFor(
            name, code, blockSize, xc::XMLPlatformUtils::fgMemoryManager);
        // The transcoded name is a separate allocation, needed only for the lookup.
        xc::XMLString::release(&name);
        if (code != xc::XMLTransService::Ok) {
            delete made;
            return nullptr;
        }
        return std::shared_ptr<xc::XMLTranscoder>(made);
    } catch (const xc::OutOfMemoryException&) {
        // OutOfMemoryException is not derived from XMLException in Xerces-C, so it needs a handler
        // of its own here and below.
        return nullptr;
    }
}

UnicodeTranscoder::UnicodeTranscoder(int kind)
    : transcoder_(kind == ENCODING_UTF8 ? makeXmlTranscoder("UTF-8", 4096) : nullptr) {}

UnicodeTranscoder::UnicodeTranscoder(std::shared_ptr<xc::XMLTranscoder> transcoder)
    : transcoder_(std::move(transcoder)) {}

std::string transcodeToString(const XMLCh* text, int length, const UnicodeTranscoder& transcoder, int policy) {
    // Runs before the transcoder is required, so empty text works with an empty holder. The first
    // unit is read only for a negative length, as text with a given length may lack a terminator.
    if (text == nullptr || length == 0 || (length < 0 && text[0] == 0)) return std::string();
    xc::XMLTranscoder& t = require(transcoder);
    try {
        if (length < 0) {
            xc::TranscodeToStr out(text, &t, xc::XMLPlatformUtils::fgMemoryManager);
            // The bytes belong to the local object and are copied before it goes. Passing the
            // length keeps 0 bytes, which occur in encodings such as UTF-16.
            return std::string(reinterpret_cast<const char*>(out.str()), out.length());
        }
        xc::TranscodeToStr out(text, static_cast<XMLSize_t>(length), &t, xc::XMLPlatformUtils::fgMemoryManager);
        return std::string(reinterpret_cast<const char*>(out.str()), out.length());
    } catch (const xc::OutOfMemoryException&) {
        return std::string();
    } catch (const xc::XMLException& e) {
        if (policy == TRANSCODE_REPLACE) return asciiOrQuestionMark(text, length);
        if (policy == TRANSCODE_THROW) {
            // The parser message goes through the same transcoder, but with TRANSCODE_EMPTY. If it
            // cannot be converted either, the quotes stay empty and the nesting ends after one
            // level.
            throw std::runtime_error("Fehler beim Transkodieren von Unicode: \"" +
                                     transcodeToString(e.getMessage(), -1, transcoder, TRANSCODE_EMPTY) +
                                     "\" Fehlercode: " + toString<int>(e.getCode()));
        }
        return std::string();
    }
}

std::string transcodeToString(const XMLCh* text, const UnicodeTranscoder& transcoder, int policy) {
    return transcodeToString(text, -1, transcoder, policy);
}

void transcodeToString(std::string& target, const XMLCh* text, int length, const UnicodeTranscoder& transcoder,
                       int policy) {
    // The assignment happens after the conversion, so target keeps its old content if that raises.
    target = transcodeToString(text, length, transcoder, policy);
}

std::shared_ptr<XMLCh> transcodeFromString(const char* bytes, std::size_t length, const UnicodeTranscoder& transcoder) {
    xc::XMLTranscoder& t = require(transcoder);
    xc::MemoryManager* memory = xc::XMLPlatformUtils::fgMemoryManager;
    // One unit more than the capacity handed to the transcoder, so the
    // terminating 0 always fits.
    auto* units = static_cast<XMLCh*>(memory->allocate((length + 2) * sizeof(XMLCh)));
    // The deleter remembers the manager that allocated the units, so they go back to the same one.
    // It does not hold the transcoder, which may be gone before the buffer.
    std::shared_ptr<XMLCh> buffer(units, [memory](XMLCh* p) { xc::XMLString::release(&p, memory); });
    XMLSize_t produced = 0;
    // Null input arrives with length 0 and is never read; produced stays 0 and the result is an
    // empty text.
    if (length > 0) {
        XMLSize_t bytesEaten = 0;
        std::vector<unsigned char> charSizes(length + 2);
        produced = t.transcodeFrom(reinterpret_cast<const XMLByte*>(bytes), length, units, length + 1, bytesEaten,
                                   charSizes.data());
    }
    // For 3 bytes there are 5 units and a capacity of 4, so the highest index written here is 4,
    // the last one allocated.
    units[produced] = 0;
    return buffer;
}

std::shared_ptr<XMLCh> transcodeFromString(const std::string& text, const UnicodeTranscoder& transcoder) {
    // The size is passed on, so 0 bytes inside the string do not end the input.
    return transcodeFromString(text.data(), text.size(), transcoder);
}

std::shared_ptr<XMLCh> transcodeFromString(const char* text, const UnicodeTranscoder& transcoder) {
    return transcodeFromString(text, text == nullptr ? 0 : std::char_traits<char>::length(text), transcoder);
}

}  // namespace kavo::util::xml
