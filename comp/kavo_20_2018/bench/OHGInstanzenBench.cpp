// A declaration with many Sparten (form OHG) through the rule set's whole
// check: formal check, the global rules that walk every instance number or
// sum over all Sparten, and the per-instance rules once per Sparte. The
// counter proSparte is the time of one check divided by the number of
// Sparten; it stays flat (or falls, as the fixed part of a run spreads) only
// while no part of the check grows faster than the Sparten.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "kavo_20_2018/Meta_kavo_20_2018.h"
#include "kavo_20_2018/TRValidator_kavo_20_2018.h"
#include "testsupport/MapDaten.h"
#include "testsupport/RecordingErgebnis.h"
#include "testsupport/RecordingLogger.h"

namespace {

const std::string& pfad(const std::string& feld) {
    static const tamrinrules_37_0::IMetaDataValidierung* sicht =
        dynamic_cast<const kavo_20_2018::Meta_kavo_20_2018*>(kavo_20_2018::Meta_kavo_20_2018::getInstance())
            ->getMetaDataValidierung();
    return sicht->getPfadName(feld);
}

// A main form and n Sparten, each with its address, profit, add-backs and
// allowance, and a line 21g that does not add up (one finding per Sparte).
testsupport::MapDaten erklaerung(int n) {
    testsupport::MapDaten d;
    const std::vector<std::pair<const char*, const char*>> hauptvordruck = {
        {"4000101", "Muster GmbH"}, {"4000201", "Handel"}, {"4000501", "35"}, {"4000905", "X"}};
    for (const auto& w : hauptvordruck) d.setze(pfad(w.first), {1, 1}, -2, w.second);
    const std::vector<std::pair<const char*, const char*>> sparte = {
        {"4040102", "Sparte"}, {"4040201", "Versorgung"}, {"4040301", "Weg 1"}, {"4040401", "12345"},
        {"4040402", "Ort"},    {"4042101", "1000"},       {"4042107", "999"},   {"4042201", "100"},
        {"4042801", "100"},    {"4042901", "10"},         {"4043001", "90"},    {"4044001", "1000"}};
    for (int i = 1; i <= n; ++i)
        for (const auto& w : sparte) d.setze(pfad(w.first), {i, 1}, -2, w.second);
    return d;
}

void BM_OHGSparten(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    testsupport::MapDaten daten = erklaerung(n);
    kavo_20_2018::TRValidator_kavo_20_2018 validator;
    tamrinrules_37_0::ValidierungsModus modus;
    modus.setPruefungsart(2);
    modus.setRegelart(2);
    std::size_t befunde = 0;
    for (auto _ : state) {
        testsupport::RecordingErgebnis ergebnis;
        testsupport::RecordingLogger logger;
        validator.checkAll(&daten, {}, &ergebnis, modus, &logger);
        befunde = ergebnis.getBefunde().size();
        benchmark::DoNotOptimize(befunde);
    }
    state.counters["befunde"] = static_cast<double>(befunde);
    state.counters["proSparte"] = benchmark::Counter(
        static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_OHGSparten)->Arg(250)->Arg(500)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);

}  // namespace
