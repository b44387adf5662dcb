#include "kavo_20_2018/KontextLauf.h"

#include <set>

#include "kavo_20_2018/R_kavo_20_2018.h"
#include "tamrinrules/base/ValidationLogger.h"
#include "tamrinrules/core/MainValidatorController.h"
#include "tamrinrules/core/RuntimeDataStore.h"

namespace kavo_20_2018 {

KontextLauf::KontextLauf(tamrinrules_37_0::MainValidatorController& kontext, R_kavo_20_2018& dispatcher)
    : kontext_(kontext),
      dispatcher_(dispatcher),
      zeitMessen_(kontext.getLogger() != nullptr && kontext.getLogger()->isTraceEnabled()) {}

int KontextLauf::vordruckInstanzVorhanden(const std::string& vordruck, long instanz) {
    int ergebnis = 2;
    return kontext_.vordruckInstanzVorhanden(ergebnis, vordruck, instanz, 0);
}

boost::posix_time::ptime KontextLauf::jetzt() {
    if (!zeitMessen_) return boost::posix_time::ptime(boost::posix_time::not_a_date_time);
    return kontext_.getLogger()->now();
}

void KontextLauf::logRegelDauer(const RegelEintrag& regel, int instanz, const boost::posix_time::ptime& start) {
    if (zeitMessen_) kontext_.getLogger()->logDauer(regel.id, instanz, start);
}

void KontextLauf::rufe(const RegelEintrag& regel, const std::vector<long>& instanzen) {
    (dispatcher_.*regel.funktion)(kontext_, instanzen);
}

std::vector<long> KontextLauf::vorhandeneInstanzen(const std::string& vordruck, long hoechsteInstanz) {
    // An instance probe with any sub-area holds when some sub-area has that
    // instance number; a form without entry in the table has no instance.
    std::vector<long> vorhanden;
    const tamrinrules_37_0::RuntimeDataStore::InstanzenJeUsb* instanzen =
        kontext_.getRuntimeDataStore()->findInstanzen(vordruck);
    if (instanzen == nullptr) return vorhanden;
    std::set<long> nummern;
    for (const auto& jeUsb : *instanzen)
        for (int i : jeUsb.second)
            if (i >= 1 && i <= hoechsteInstanz) nummern.insert(i);
    vorhanden.assign(nummern.begin(), nummern.end());
    return vorhanden;
}

}  // namespace kavo_20_2018
