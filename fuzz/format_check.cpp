// A fuzzed value through the formal check of one of the rule set's formats:
// the first byte chooses the format (in the order of their first use in the
// field table), the rest is the value. The check runs as the validation run
// calls it: the data kind's conversion settings, the host's tax-number
// definition data, the rule set's metadata. A value the check cannot convert
// may raise a std::runtime_error (the run reports it and goes on); anything
// else leaving the check is a crash of the target.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "FuzzHost.h"
#include "kavo_20_2018/GenerierteTabellen.h"
#include "kavo_20_2018/Meta_kavo_20_2018.h"
#include "kavooxa2/DefdatenSteuernummerImpl.h"
#include "tamrinrules/formats/IFormatDefinition.h"
#include "tamrinrules/formats/KonvertierungsInformation.h"
#include "testsupport/MapDaten.h"
#include "testsupport/RecordingErgebnis.h"

namespace {

using namespace tamrinrules_37_0;

struct Format {
    const MetaFeldEintrag* feld;  // the first field of the format
    std::unique_ptr<IFormatDefinition> definition;
};

std::vector<Format> formate() {
    std::vector<Format> liste;
    for (const MetaFeldEintrag* f = kavo_20_2018::feldTabelle; f->pfadName != nullptr; ++f) {
        bool bekannt = false;
        for (const Format& format : liste) {
            bekannt =
                bekannt || (format.feld->formatTyp == f->formatTyp && format.feld->formatEintrag == f->formatEintrag);
        }
        if (bekannt) continue;
        liste.push_back(
            Format{f, std::unique_ptr<IFormatDefinition>(createFormatDefinition(f->formatTyp, f->formatEintrag))});
        if (liste.back().definition == nullptr) std::abort();
    }
    return liste;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::vector<Format> alle = formate();
    static const KonvertierungsInformation info(kavo_20_2018::datenartEintrag.dezimaltrenner, DarstellungsInformation(),
                                                kavo_20_2018::datenartEintrag.vz);
    static const IMetaDataValidierung* const meta =
        dynamic_cast<const IMetaDataValidierung*>(kavo_20_2018::Meta_kavo_20_2018::getInstance());
    static kavo::oxa2::DefdatenSteuernummerImpl defdaten(&kavo::fuzz::fuzzHost().hostServices());
    if (size == 0) return 0;

    const Format& format = alle[data[0] % alle.size()];
    const std::string wert(reinterpret_cast<const char*>(data) + 1, size - 1);
    const testsupport::TestIdentifier identifier(format.feld->pfadName, {1, 1});
    testsupport::MapDaten daten;
    testsupport::RecordingErgebnis ergebnis;
    FormatPruefKontext kontext(wert, &identifier, &ergebnis, false, &info, &defdaten, nullptr, &daten, false,
                               kavo_20_2018::datenartEintrag.encodingUtf8);
    try {
        format.definition->check(kontext, meta);
    } catch (const std::runtime_error&) {
    }
    return 0;
}
