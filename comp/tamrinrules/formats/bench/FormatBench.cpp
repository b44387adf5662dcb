// Cost of the formal check per value: one money amount through its number
// format, one date through the checked parse of its pattern (the core of a
// date field's check), and one date and one partly known date through the
// whole check of a date field's format.

#include <benchmark/benchmark.h>

#include "tamrinrules/formats/DatumsParser.h"
#include "tamrinrules/formats/FormatDefinitionDatum.h"
#include "tamrinrules/formats/FormatDefinitionZahl.h"
#include "tamrinrules/formats/KonvertierungsInformation.h"

using namespace tamrinrules_37_0;

namespace {

void GeldbetragPruefen(benchmark::State& state) {
    const FormatDefinitionZahl format(MetaFormatZahlEintrag{false, true, false, 12, 2, 2, -1, 4, -1, 16, 1, "", ""});
    const KonvertierungsInformation info(',', DarstellungsInformation(), 2018);
    for (auto _ : state) {
        // A valid value reports nothing, so it needs no field, sink or data.
        FormatPruefKontext kontext("1234567,89", nullptr, nullptr, false, &info, nullptr, nullptr, nullptr, false,
                                   true);
        benchmark::DoNotOptimize(format.check(kontext, nullptr));
    }
}
BENCHMARK(GeldbetragPruefen);

void DatumParsen(benchmark::State& state) {
    const MusterWert datum("24.12.2018", "dd.MM.yyyy");
    for (auto _ : state) {
        benchmark::DoNotOptimize(parseDatumGeprueft(datum));
    }
}
BENCHMARK(DatumParsen)->ThreadRange(1, 8)->UseRealTime();

void DatumPruefen(benchmark::State& state, int teilBekanntArt, const char* wert) {
    const FormatDefinitionDatum format(MetaFormatDatumEintrag{"dd.MM.yyyy", true, teilBekanntArt});
    const KonvertierungsInformation info(',', DarstellungsInformation(), 2018);
    for (auto _ : state) {
        FormatPruefKontext kontext(wert, nullptr, nullptr, false, &info, nullptr, nullptr, nullptr, false, true);
        benchmark::DoNotOptimize(format.check(kontext, nullptr));
    }
}
BENCHMARK_CAPTURE(DatumPruefen, bekannt, 0, "24.12.2018");
BENCHMARK_CAPTURE(DatumPruefen, teilbekannt, 3, "00.05.2018");

}  // namespace
