/*
 * Fills an object factory of the print framework with one allocator per class name, so that a
 * print template can refer to attendants and conditions by plain text.
 * GewStDataProcessingService::print calls it on a new factory before it hands that factory to
 * PrintUtils::print.
 */
#include "gewst/Druckklassen.h"

#include "gewst/GewStGenericIteratorAttendant.h"
#include "gewst/GewStVorbereitung.h"
#include "kavooxa2/print/IteratorAttendants.h"
#include "kavooxa2/print/expressions/Basic_Bedingung.h"

namespace kavo::gewst {

// The string is the key the template uses, and the compiler does not check it against the class
// beside it. When a C++ class is renamed, its string must stay as it is unless the template
// changes too.
void registriereDruckklassen(kavo::print2::ObjectFactory& factory) {
    using kavo::print2::ObjectAllocator;
    namespace p = kavo::print2;
    factory.registerClass("PropertyPublisherAttendant", new ObjectAllocator<p::PropertyPublisherAttendant>());
    factory.registerClass("ErklIteratorAttendant", new ObjectAllocator<p::ErklIteratorAttendant>());
    // This class and GewStVorbereitung belong to the plug-in, the others to kavo::print2. The keys
    // carry no namespace, so both groups share one set of names.
    factory.registerClass("GewStGenericIteratorAttendant", new ObjectAllocator<GewStGenericIteratorAttendant>());
    factory.registerClass("GewStVorbereitung", new ObjectAllocator<GewStVorbereitung>());
    factory.registerClass("Bedingung_fuerFABestimmt", new ObjectAllocator<p::Bedingung_fuerFABestimmt>());
    factory.registerClass("Bedingung_nichtFuerFABestimmt", new ObjectAllocator<p::Bedingung_nichtFuerFABestimmt>());
    factory.registerClass("Bedingung_hatKennzahl_istSachbereichswechsel",
                          new ObjectAllocator<p::Bedingung_hatKennzahl_istSachbereichswechsel>());
    factory.registerClass("Bedingung_hatKennzahl_keinSachbereichswechsel",
                          new ObjectAllocator<p::Bedingung_hatKennzahl_keinSachbereichswechsel>());
    factory.registerClass("Bedingung_hatMZI_1", new ObjectAllocator<p::Bedingung_hatMZI_1>());
    factory.registerClass("Bedingung_hatMZI_1_istSachbereichswechsel",
                          new ObjectAllocator<p::Bedingung_hatMZI_1_istSachbereichswechsel>());
    factory.registerClass("Bedingung_hatUSB", new ObjectAllocator<p::Bedingung_hatUSB>());
    factory.registerClass("Bedingung_hatUSB_hatKennzahl", new ObjectAllocator<p::Bedingung_hatUSB_hatKennzahl>());
    factory.registerClass("Bedingung_hatUSB_hatMZI_1_istSachbereichswechsel",
                          new ObjectAllocator<p::Bedingung_hatUSB_hatMZI_1_istSachbereichswechsel>());
    factory.registerClass("Bedingung_mitSendAuthVersendet", new ObjectAllocator<p::Bedingung_mitSendAuthVersendet>());
    factory.registerClass("Bedingung_istFZDoderKEeU", new ObjectAllocator<p::Bedingung_istFZDoderKEeU>());
}

}  // namespace kavo::gewst
