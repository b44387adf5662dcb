/*
 * Starts the parser's platform under double-checked locking: an atomic flag answers later calls
 * without a lock, and the mutex lines up concurrent first calls. The flag is set after Initialize
 * has returned, so an exception leaves it false.
 */
#include "util/xml/XercesInit.h"

#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/XMLException.hpp>
#include <xercesc/util/XMLString.hpp>

#include <atomic>
#include <mutex>
#include <stdexcept>
#include <string>

namespace kavo::util::xml {

namespace {

std::atomic<bool> initialized{false};
std::atomic<int> initializations{0};
std::mutex initMutex;

std::string messageOf(const XERCES_CPP_NAMESPACE::XMLException& e) {
    char* text = XERCES_CPP_NAMESPACE::XMLString::transcode(e.getMessage());
    std::string result = text != nullptr ? text : "";
    XERCES_CPP_NAMESPACE::XMLString::release(&text);
    return result;
}

}  // namespace

void ensureXercesInitialized() {
    if (initialized.load(std::memory_order_acquire)) return;
    // A mutex rather than std::call_once, so that a failed start leaves the
    // way open for a later attempt.
    std::lock_guard<std::mutex> lock(initMutex);
    // A caller that waited for the mutex may find the work done by the one before it.
    if (initialized.load(std::memory_order_relaxed)) return;
    try {
        XERCES_CPP_NAMESPACE::XMLPlatformUtils::Initialize();
    } catch (const XERCES_CPP_NAMESPACE::XMLException& e) {
        throw std::runtime_error("Xerces-C konnte nicht initialisiert werden: " + messageOf(e));
    }
    // Counted before the release store, so a thread that sees the flag also sees the count.
    initializations.fetch_add(1, std::memory_order_relaxed);
    initialized.store(true, std::memory_order_release);
}

int xercesInitializationCount() { return initializations.load(std::memory_order_acquire); }

}  // namespace kavo::util::xml
