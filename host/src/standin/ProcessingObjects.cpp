/*
 * Stores what the plug-in hands over for one request: it takes ownership of the data list and
 * turns the pointer range into an offset and length within the text. Replacing the text discards
 * that range, so the text has to be set first.
 */
#include "standin/ProcessingObjects.h"

#include <functional>

namespace kavo::plugin2::standin {

ProcessingRequest::ProcessingRequest(std::string datenText) : datenText_(std::move(datenText)) {}

ProcessingRequest::~ProcessingRequest() = default;

void ProcessingRequest::setNutzdaten(iface::INutzdaten* nutzdaten) {
    // Resetting to the pointer already held would delete the list and keep a dangling pointer.
    if (nutzdaten == nutzdaten_.get()) return;
    nutzdaten_.reset(nutzdaten);
}

void ProcessingRequest::setQuellBereich(const iface::CharRange* bereich) {
    if (bereich == nullptr) {
        hasQuellBereich_ = false;
        quellBereichGueltig_ = false;
        quellOffset_ = 0;
        quellLaenge_ = 0;
        return;
    }
    hasQuellBereich_ = true;
    // Pointers are compared through std::less, which orders pointers into
    // different objects too.
    const char* begin = datenText_.data();
    const char* end = begin + datenText_.size();
    std::less_equal<const char*> le;
    // The position is checked first, so the subtraction cannot go negative. In a 10-byte text, a
    // range starting at byte 8 may have length 0 to 2.
    quellBereichGueltig_ = bereich->data != nullptr && le(begin, bereich->data) && le(bereich->data, end) &&
                           bereich->length <= static_cast<std::size_t>(end - bereich->data);
    if (!quellBereichGueltig_) {
        quellOffset_ = 0;
        quellLaenge_ = 0;
        return;
    }
    quellOffset_ = static_cast<std::size_t>(bereich->data - begin);
    quellLaenge_ = bereich->length;
}

void ProcessingRequest::setNdsText(const std::string& text) {
    ndsText_ = text;
    hasNdsText_ = true;
}

void ProcessingRequest::setDatenText(const std::string& text) {
    datenText_ = text;
    // The old offset could lie past the end of a shorter text, where substr throws.
    setQuellBereich(nullptr);
}

void ProcessingRequest::setDatenText(std::string&& text) {
    datenText_ = std::move(text);
    setQuellBereich(nullptr);
}

std::string ProcessingRequest::getQuellBereichText() const {
    if (!hasQuellBereich_ || !quellBereichGueltig_) return std::string();
    return datenText_.substr(quellOffset_, quellLaenge_);
}

void ProcessingRequest::clearNutzdaten() { nutzdaten_.reset(); }

}  // namespace kavo::plugin2::standin
