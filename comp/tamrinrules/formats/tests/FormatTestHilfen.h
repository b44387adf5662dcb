// What the format tests share: a checker that runs one value through a format
// with a recording result sink, and a small metadata view with formats by
// unique name.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tamrinrules/base/MetaInterfaces.h"
#include "tamrinrules/formats/IFormatDefinition.h"
#include "tamrinrules/formats/KonvertierungsInformation.h"
#include "testsupport/FakeMetaView.h"
#include "testsupport/MapDaten.h"
#include "testsupport/RecordingErgebnis.h"

namespace formattest {

using namespace tamrinrules_37_0;

// The field every check reports at, and its text form in messages.
inline const testsupport::TestIdentifier& testFeld() {
    static const testsupport::TestIdentifier feld("4001503", {1, 2});
    return feld;
}
inline const char* testFeldText() { return "4001503[1][2]"; }

struct Pruefung {
    int ergebnis;
    std::vector<testsupport::Befund> befunde;
};

struct PruefOptionen {
    bool rofo = false;
    bool utf8 = true;
    bool unterdruecken = false;
    // The run's metadata handed to check (the date formats read their
    // default year from it).
    const IMetaDataValidierung* meta = nullptr;
};

inline Pruefung pruefe(const IFormatDefinition& format, const std::string& wert, const KonvertierungsInformation& info,
                       PruefOptionen optionen = PruefOptionen()) {
    testsupport::MapDaten daten;
    testsupport::RecordingErgebnis ergebnis;
    FormatPruefKontext kontext(wert, &testFeld(), &ergebnis, optionen.unterdruecken, &info, nullptr, nullptr, &daten,
                               optionen.rofo, optionen.utf8);
    const int code = format.check(kontext, optionen.meta);
    return Pruefung{code, ergebnis.getBefunde()};
}

// The one formal finding a failing check reports.
inline testsupport::Befund formalerFehler(const std::string& schluessel, const std::string& text) {
    return testsupport::Befund{true, "formalePruefung", schluessel, "4001503", {1, 2}, -2, text,
                               1,    {testFeldText()},  {},         {}};
}

// Expects exactly one finding under the key, with the text; the check answers 1.
inline void erwarteFehler(const Pruefung& p, const std::string& schluessel, const std::string& text) {
    EXPECT_EQ(1, p.ergebnis);
    EXPECT_EQ((std::vector<testsupport::Befund>{formalerFehler(schluessel, text)}), p.befunde);
}

inline void erwarteGueltig(const Pruefung& p) {
    EXPECT_EQ(0, p.ergebnis);
    EXPECT_TRUE(p.befunde.empty());
}

inline KonvertierungsInformation konvertierung(char intern = ',',
                                               const std::map<std::string, std::string>& werte = {}) {
    DarstellungsInformation info;
    for (const auto& w : werte) {
        info.setWert(w.first, w.second);
    }
    return KonvertierungsInformation(intern, info, 2018);
}

// The metadata view of the format tests is the shared one.
using testsupport::FakeMetaView;

}  // namespace formattest
