// Conversion between the parser's 16-bit text (UTF-16 code units, XMLCh) and
// the 8-bit texts of the rest of the library, through a transcoder of
// Xerces-C's transcoding service.
//
// A UnicodeTranscoder holds one XMLTranscoder in shared ownership: copies
// share it and the last copy deletes it. It may be empty (an encoding kind
// other than ENCODING_UTF8, or a transcoder the service could not make);
// converting through an empty one raises std::runtime_error.
//
//   UnicodeTranscoder utf8(ENCODING_UTF8);
//   std::string s = transcodeToString(u"Gr\u00fc\u00dfe", -1, utf8, TRANSCODE_THROW);
//   // s == "Gr\xC3\xBC\xC3\x9F" "e"
//
// Error policies of transcodeToString, for a text the encoding cannot hold:
//   TRANSCODE_REPLACE  one byte per code unit, "?" for every unit from 128 on
//   TRANSCODE_THROW    std::runtime_error "Fehler beim Transkodieren von
//                      Unicode: " + the parser's message in double quotes +
//                      " Fehlercode: " + its numeric code
//   any other value    the empty text
// When the parser runs out of memory the result is the empty text whatever
// the policy.
//
// Holders do not lock: one transcoder serves one thread at a time.
#pragma once

#include <xercesc/util/XercesDefs.hpp>

#include <cstddef>
#include <memory>
#include <string>

XERCES_CPP_NAMESPACE_BEGIN
class XMLTranscoder;
XERCES_CPP_NAMESPACE_END

namespace kavo::util::xml {

// Encoding kinds; UTF-8 is the only one defined.
constexpr int ENCODING_UTF8 = 0;

// Error policies of transcodeToString.
constexpr int TRANSCODE_REPLACE = 0;
constexpr int TRANSCODE_THROW = 1;
constexpr int TRANSCODE_EMPTY = 2;

// A transcoder for the encoding name, made with the given block size; empty
// when the service cannot make one (unknown name, out of memory).
std::shared_ptr<XERCES_CPP_NAMESPACE::XMLTranscoder> makeXmlTranscoder(const std::string& encodingName,
                                                                       std::size_t blockSize);

class UnicodeTranscoder {
public:
    // For ENCODING_UTF8 a UTF-8 transcoder (block size 4096); empty for every
    // other kind.
    explicit UnicodeTranscoder(int kind);
    // Shares a transcoder made elsewhere (for example the one of a result
    // set); a null pointer gives an empty holder.
    explicit UnicodeTranscoder(std::shared_ptr<XERCES_CPP_NAMESPACE::XMLTranscoder> transcoder);

    bool isEmpty() const { return !transcoder_; }
    XERCES_CPP_NAMESPACE::XMLTranscoder* get() const { return transcoder_.get(); }

private:
    std::shared_ptr<XERCES_CPP_NAMESPACE::XMLTranscoder> transcoder_;
};

// 16-bit text to 8-bit text in the transcoder's encoding. length counts code
// units; a negative length (-1) stands for a zero-terminated text. A null
// text, an empty zero-terminated text and a length of 0 give the empty text
// without touching the transcoder.
std::string transcodeToString(const XMLCh* text, int length, const UnicodeTranscoder& transcoder, int policy);
std::string transcodeToString(const XMLCh* text, const UnicodeTranscoder& transcoder, int policy);
// The same, replacing the content of target.
void transcodeToString(std::string& target, const XMLCh* text, int length, const UnicodeTranscoder& transcoder,
                       int policy);

// 8-bit text in the transcoder's encoding to a zero-terminated 16-bit text.
// The transcoder's exceptions (Xerces-C XMLException) pass unchanged.
std::shared_ptr<XMLCh> transcodeFromString(const char* bytes, std::size_t length, const UnicodeTranscoder& transcoder);
std::shared_ptr<XMLCh> transcodeFromString(const std::string& text, const UnicodeTranscoder& transcoder);
std::shared_ptr<XMLCh> transcodeFromString(const char* text, const UnicodeTranscoder& transcoder);

}  // namespace kavo::util::xml
