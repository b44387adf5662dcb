// The walk over a template that spans every possible sub-area (1..99999):
// with pruning its cost follows the sub-areas present, not the interval.
// Compare BM_PrunedWalk at 3, 30 and 300 sub-areas with BM_ProbingEveryNumber,
// which tests each number of the interval for existence.

#include <benchmark/benchmark.h>

#include <memory>

#include "tamrinrules/core/OccurrenceSet.h"
#include "tamrinrules/core/PrefixIndex.h"
#include "tamrinrules/core/RtIdentifierTemplateBuilder.h"
#include "tamrinrules/core/RuntimeDataStore.h"
#include "tamrinrules/core/tests/LaufzeitFakes.h"
#include "tamrinrules/formats/KonvertierungsInformation.h"

using namespace tamrinrules_37_0;

namespace {

// A store with the given number of sub-areas, each holding one value. The store comes last among
// the members because it is built on the addresses of the others and has to be destroyed before
// them.
struct Daten {
    explicit Daten(int anzahlUsb) : konvertierung(',', DarstellungsInformation(), 2018) {
        meta.feld("E1", "/EMU_B/E1", {99, 1}, 99999);
        store.reset(new RuntimeDataStore(&meta, modus, konvertierung));
        for (int i = 0; i < anzahlUsb; ++i) {
            // Spreads the sub-areas evenly: for 3 the step is 33332, giving 1, 33333 and 66665;
            // for 300 it is 333 and the last one is 99568, still within the interval.
            store->addValue(RtInternalIdentifier("E1", {1, 1}, 1 + i * (99998 / anzahlUsb)), "x", "x");
        }
    }
    coretest::LaufzeitMeta meta;
    ValidierungsModus modus;
    KonvertierungsInformation konvertierung;
    std::unique_ptr<RuntimeDataStore> store;
};

// Both indices are fixed at 1, so the sub-area is all that varies.
RtIdentifierTemplate jederUsb() {
    return RtIdentifierTemplateBuilder()
        .setName("E1")
        .setIstFeldname(true)
        .setUsbInterval(1, 99999)
        .addIndex(1)
        .addIndex(1)
        .build();
}

void BM_PrunedWalk(benchmark::State& state) {
    Daten daten(static_cast<int>(state.range(0)));
    const RtIdentifierTemplate vorlage = jederUsb();
    // The counter runs on over the store's life, so its earlier count is subtracted below.
    const std::size_t vorher = daten.store->getPrefixIndex().getAnzahlAbfragen();
    std::size_t besucht = 0;
    for (auto _ : state) {
        // A new set for each pass, with pruning enabled before its iterator is taken; both are
        // part of the measured time.
        OccurrenceSet menge(vorlage, IterationState());
        menge.enablePruning(*daten.store);
        for (OccurrenceIterator it = menge.iterator(); it.hasNext();) {
            benchmark::DoNotOptimize(it.next());
            ++besucht;
        }
    }
    const double laeufe = static_cast<double>(state.iterations());
    // Divided by the passes, so the figures are per walk however many the library runs.
    state.counters["besucht"] = static_cast<double>(besucht) / laeufe;
    state.counters["abfragen"] =
        static_cast<double>(daten.store->getPrefixIndex().getAnzahlAbfragen() - vorher) / laeufe;
}
BENCHMARK(BM_PrunedWalk)->Arg(3)->Arg(30)->Arg(300);

void BM_ProbingEveryNumber(benchmark::State& state) {
    Daten daten(3);
    PrefixIndex& index = daten.store->getPrefixIndex();
    for (auto _ : state) {
        int gefunden = 0;
        // Costs 99999 queries a pass, though just three sub-areas hold a value.
        for (int usb = 1; usb <= 99999; ++usb) gefunden += index.exists({usb}, -1) ? 1 : 0;
        benchmark::DoNotOptimize(gefunden);
    }
}
BENCHMARK(BM_ProbingEveryNumber);

}  // namespace
