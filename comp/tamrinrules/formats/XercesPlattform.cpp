#include "tamrinrules/formats/XercesPlattform.h"

#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/XMLException.hpp>
#include <xercesc/util/XMLString.hpp>

#include <atomic>
#include <mutex>
#include <stdexcept>
#include <string>

namespace tamrinrules_37_0 {

namespace {

std::string meldungAlsText(const XERCES_CPP_NAMESPACE::XMLException& e) {
    char* text = XERCES_CPP_NAMESPACE::XMLString::transcode(e.getMessage());
    std::string result = text != nullptr ? text : "";
    XERCES_CPP_NAMESPACE::XMLString::release(&text);
    return result;
}

std::atomic<bool> bereit{false};
std::mutex startMutex;

}  // namespace

void stelleXercesBereit() {
    if (bereit.load(std::memory_order_acquire)) {
        return;
    }
    // A mutex rather than std::call_once: a failed initialisation must leave
    // the door open for a later attempt.
    std::lock_guard<std::mutex> lock(startMutex);
    if (bereit.load(std::memory_order_relaxed)) {
        return;
    }
    try {
        XERCES_CPP_NAMESPACE::XMLPlatformUtils::Initialize();
    } catch (const XERCES_CPP_NAMESPACE::XMLException& e) {
        throw std::runtime_error("Xerces-C konnte nicht initialisiert werden: " + meldungAlsText(e));
    }
    bereit.store(true, std::memory_order_release);
}

}  // namespace tamrinrules_37_0
