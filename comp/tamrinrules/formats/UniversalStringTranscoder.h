// Conversion of UTF-8 texts to ISO-8859-15 through the XML parser's
// transcoding service. The message lookup and the runtime use it when the data
// of a run are not UTF-8.
//
// One object serves one or a few conversions on one thread; it owns its two
// parser transcoders and is not copied. Constructing one starts the parser's
// platform services if nothing has done so yet.
//
// Throws: the constructor std::runtime_error "Could not create <name>-std::string
// transcoder." (or "Could not create transcoder: Out of memory"); transcode a
// TranscodierungsException (a std::runtime_error) for a text that is not valid
// UTF-8 or holds a character that ISO-8859-15 lacks; nothing is replaced.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include <xercesc/util/XercesDefs.hpp>

XERCES_CPP_NAMESPACE_BEGIN
class XMLTranscoder;
XERCES_CPP_NAMESPACE_END

namespace tamrinrules_37_0 {

// Encoding names as the parser's transcoding service knows them.
extern const char* const ENCODING_NAME_UTF8;         // "UTF-8"
extern const char* const ENCODING_NAME_ISO_8859_15;  // "ISO-8859-15"

class TranscodierungsException : public std::runtime_error {
public:
    explicit TranscodierungsException(const std::string& text) : std::runtime_error(text) {}
};

class UniversalStringTranscoder {
public:
    // The direction is kept for the callers' sake; every conversion goes from
    // UTF-8 to ISO-8859-15.
    explicit UniversalStringTranscoder(int richtung = 0);
    virtual ~UniversalStringTranscoder();
    UniversalStringTranscoder(const UniversalStringTranscoder&) = delete;
    UniversalStringTranscoder& operator=(const UniversalStringTranscoder&) = delete;

    // The UTF-8 text as ISO-8859-15, one byte per character ("€" becomes 0xA4).
    std::string transcode(const std::string& text) const;

    int getRichtung() const { return richtung_; }

private:
    struct TranscoderLoeschen {
        void operator()(XERCES_CPP_NAMESPACE::XMLTranscoder* t) const;
    };
    using TranscoderPtr = std::unique_ptr<XERCES_CPP_NAMESPACE::XMLTranscoder, TranscoderLoeschen>;

    int richtung_;
    TranscoderPtr utf8Transcoder_;
    TranscoderPtr isoTranscoder_;
};

}  // namespace tamrinrules_37_0
