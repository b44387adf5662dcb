#pragma once

// What the tests of the rule context stand on: a rule context that records
// the rules it was told are not evaluated, a metadata view whose encoding can
// be switched, a run of its own (view, mode, conversion information, data
// store, context) and short texts for the values of the rule language, so
// that a table row can state a value with its flags:
//   "5"        the number 5 without flags
//   "0 G K"    0, may be larger (G) and smaller (K)
//   "0 U"      0, undefined
//   "abc F"    a text marked missing (F) / "U" undefined
//   "nat U"    not-a-date-time, undefined

#include <boost/date_time/posix_time/posix_time.hpp>
#include <memory>
#include <string>
#include <vector>

#include "tamrinrules/base/OXARationalNumber.h"
#include "tamrinrules/base/OXAString.h"
#include "tamrinrules/base/ValidationLogger.h"
#include "tamrinrules/core/OXADate.h"
#include "tamrinrules/core/RtIdentifierTemplateBuilder.h"
#include "tamrinrules/core/RuntimeController.h"
#include "tamrinrules/core/RuntimeDataStore.h"
#include "tamrinrules/core/tests/LaufzeitFakes.h"
#include "tamrinrules/formats/KonvertierungsInformation.h"
#include "testsupport/RecordingLogger.h"

namespace kontexttest {

using namespace tamrinrules_37_0;

class TestKontext : public RuntimeController {
public:
    using RuntimeController::RuntimeController;
    void regelNichtAusgewertet(const std::string& grund) override { nichtAusgewertet.push_back(grund); }
    void setzeMaske(const IndexMaske& maske) { usbIndexMaske_.assign(maske); }

    std::vector<std::string> nichtAusgewertet;
};

class KontextMeta : public coretest::LaufzeitMeta {
public:
    bool utf8 = true;
    boost::posix_time::ptime ergaenzungsBasis;
    bool isEncodingUTF8() const override { return utf8; }
    const boost::posix_time::ptime& getVZFuerDatumsErgaenzung() const override { return ergaenzungsBasis; }
};

// One run: the test fills the view and the store, then asks the context.
struct Lauf {
    Lauf() : konvertierung(',', DarstellungsInformation(), 2018), logger(&hostLogger) {
        modus.setAktuellesDatumFuerTest(boost::posix_time::time_from_string("2018-04-03 10:11:12"));
        neu();
    }

    // A fresh store and context, after the view was changed.
    void neu() {
        kontext.reset();
        store.reset(new RuntimeDataStore(&meta, modus, konvertierung));
        kontext.reset(new TestKontext(nullptr, store.get(), &logger, &modus, &meta));
    }

    // A value in internal form at an occurrence (USB -2 unless given).
    void wert(const std::string& feld, const std::vector<int>& indizes, const std::string& text, int usb = -2) {
        store->addValue(RtInternalIdentifier(feld, indizes, usb), text, text);
    }
    // An occurrence whose value failed its check (or that a preliminary rule
    // reported): marked, and without value unless one was stored before.
    void fehlerhaft(const std::string& feld, const std::vector<int>& indizes, int usb = -2) {
        store->markFaulty(RtInternalIdentifier(feld, indizes, usb));
    }

    KontextMeta meta;
    ValidierungsModus modus;
    KonvertierungsInformation konvertierung;
    // Every level off unless a test switches it on.
    testsupport::RecordingLogger hostLogger;
    ValidationLogger logger;
    std::unique_ptr<RuntimeDataStore> store;
    std::unique_ptr<TestKontext> kontext;
};

inline RtInternalIdentifier id(const std::string& feld, const std::vector<int>& indizes, int usb = -2) {
    return RtInternalIdentifier(feld, indizes, usb);
}

// A template of a field with USB -2 (or the given interval) and one
// interval per index level.
inline RtIdentifierTemplate vorlage(const std::string& feld, const std::vector<IndexInterval>& ebenen,
                                    IndexInterval usb = IndexInterval(-2, -2), const std::string& kategorie = "") {
    RtIdentifierTemplateBuilder builder;
    builder.setName(feld).setIstFeldname(true).setUsbInterval(usb.getVon(), usb.getBis());
    for (const IndexInterval& ebene : ebenen) builder.addIndexInterval(ebene.getVon(), ebene.getBis());
    if (!kategorie.empty()) builder.setEnumerationCategory(kategorie);
    return builder.build();
}

inline IterationState zustand(const std::vector<int>& indizes) { return IterationState(indizes, ""); }

inline std::string zeige(const OXARationalNumber& zahl) {
    std::string text = zahl.getWert().toString();
    if (zahl.isUndefiniert()) text += " U";
    if (zahl.isVielleichtGroesser()) text += " G";
    if (zahl.isVielleichtKleiner()) text += " K";
    return text;
}

inline std::string zeige(const OXAString& wert) {
    std::string text = wert.getText();
    if (wert.isFehlend()) text += " F";
    if (wert.isUndefiniert()) text += " U";
    return text;
}

inline std::string zeige(const OXADate& datum) {
    const boost::posix_time::ptime& p = datum.getZeitpunkt();
    std::string text = p.is_not_a_date_time() ? "nat" : boost::posix_time::to_iso_extended_string(p);
    if (datum.isFehlend()) text += " F";
    if (datum.isUndefiniert()) text += " U";
    return text;
}

// "2018-01-31" or "2018-01-31 12:00:00".
inline OXADate datum(const std::string& text, bool fehlend = false, bool undefiniert = false) {
    return OXADate(boost::posix_time::time_from_string(text.size() == 10 ? text + " 00:00:00" : text), fehlend,
                   undefiniert);
}

inline OXADate keinDatum(bool fehlend = false, bool undefiniert = false) {
    return OXADate(boost::posix_time::ptime(), fehlend, undefiniert);
}

inline OXARationalNumber zahl(const std::string& text) { return OXARationalNumber(text); }

}  // namespace kontexttest
