#pragma once
// The engine's log lines, through the host's logger (service 8) when the
// host has one and nowhere otherwise; each line starts with "kavoprint: ".
// Safe from any thread the logger is safe from; throws what the logger
// throws.

#include <string>

#include "kavoapi/HostFactory.h"

namespace kavo::print2::pdf {

inline void logZeile(int level, const std::string& text) {
    const auto factory = plugin2::iface::getFactoryFunc<plugin2::iface::FACTORY_LOGGER>();
    plugin2::iface::IHostLogger* logger = factory == nullptr ? nullptr : factory();
    if (logger != nullptr) logger->log(level, "kavoprint: " + text);
}

}  // namespace kavo::print2::pdf
