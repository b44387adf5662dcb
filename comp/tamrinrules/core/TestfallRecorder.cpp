/*
 * Writes one debug log entry describing a validation call: a header naming the rule set, then an
 * XML test case with the requested fields, conditions, display settings, mode, data field names
 * and recorded results. The constructor only stores its arguments; the destructor triggers the
 * writing, so the entry shows the results as they stand at that moment. The data, result, logger
 * and metadata objects must therefore still exist when the recorder is destroyed.
 */
#include "tamrinrules/core/TestfallRecorder.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "tamrinrules/base/IndexKonstanten.h"
#include "tamrinrules/base/MetaInterfaces.h"
#include "tamrinrules/base/RuntimeStringUtil.h"
#include "tamrinrules/core/ErgebnisWrapper.h"
#include "tamrinrules/meta/MetaViewHelpers.h"

namespace tamrinrules_37_0 {

namespace {

std::string attribut(const std::string& name, const std::string& wert) {
    return " " + name + "=\"" + escapeXml(wert) + "\"";
}

// An unset sub-area becomes empty text, so textForm writes "[]" for it.
std::string usbText(int usb) { return usb == INDEX_NICHT_GESETZT ? std::string() : intToString(usb); }

}  // namespace

TestfallRecorder::TestfallRecorder(IDaten* daten, IErgebnis* wrapper, const std::set<const IIdentifier*>& felder,
                                   const std::map<std::string, IApplikationsBed*>& applikationsBedingungen,
                                   const ValidierungsModus& modus, ILogger* logger, IMetaDataValidierung* meta,
                                   bool checkAll)
    : daten_(daten),
      wrapper_(wrapper),
      felder_(felder),
      applikationsBedingungen_(applikationsBedingungen),
      modus_(modus),
      logger_(logger),
      meta_(meta),
      checkAll_(checkAll) {}

TestfallRecorder::~TestfallRecorder() {
    // A destructor is noexcept by default, so an exception leaving it would terminate the process.
    try {
        schreibe();
    } catch (...) {
        // The record is a diagnosis aid; it must never end the call it describes.
    }
}

// Pairs the path's parts with the indices. The first part from the split is dropped, so c counts
// only those after it.
std::string TestfallRecorder::textForm(const IIdentifier& identifier) {
    std::vector<std::string> teile;
    split(identifier.getPfad(), '/', teile);
    teile.erase(teile.begin());
    const std::vector<int>& indizes = identifier.getIndizes();
    const std::size_t c = teile.size();
    const std::size_t n = indizes.size();
    std::string text = "/[" + usbText(identifier.getUsb()) + "]";
    // Two indices on a deeper path belong to the first and the last part, and the parts between
    // get empty brackets: a, b, c with indices 1 and 2 give "/[]/a[1]/b[]/c[2]" when the sub-area
    // is unset.
    if (n == 2 && c > 2) {
        text += "/" + teile[0] + "[" + intToString(indizes[0]) + "]/";
        for (std::size_t k = 1; k + 1 < c; ++k) text += teile[k] + "[]/";
        text += teile[c - 1] + "[" + intToString(indizes[1]) + "]";
        return text;
    }
    // Otherwise indices are assigned from the left, and the longer list sets the length: a, b with
    // index 1 give "/a[1]/b[]", while a with 1 and 2 gives "/a[1]/[2]".
    for (std::size_t k = 0; k < std::max(c, n); ++k) {
        text += "/";
        if (k < c) text += teile[k];
        text += "[";
        if (k < n) text += intToString(indizes[k]);
        text += "]";
    }
    return text;
}

void TestfallRecorder::schreibe() const {
    // Checked first, so that no text is built when debug output is off.
    if (logger_ == nullptr || !logger_->isDebugEnabled()) return;
    std::string header;
    std::string xml;
    try {
        header = kopf();
        xml = testfall();
    } catch (...) {
        // The header is still empty if kopf threw, but complete if testfall did; partial XML is
        // never logged.
        logger_->debug(header + DEBUG_AUSGABE_FEHLER);
        return;
    }
    logger_->debug(header + xml);
}

std::string TestfallRecorder::kopf() const {
    return "Validierungsergebnis (" + meta_->getAnwendung() + "_" + meta_->getDatenart() + "_" +
           getVersionsKennung(meta_) + " " + meta_->getVersion() + "): ";
}

std::string TestfallRecorder::testfall() const {
    std::string xml = "<Testfall" + attribut("aktiv", "ja") + attribut("nr", "0") + attribut("beschreibung", "") +
                      attribut("methodName", checkAll_ ? "checkAll" : "check") + ">";
    // A run over everything lists no requested fields; methodName "checkAll" marks it instead.
    if (!checkAll_) {
        for (const IIdentifier* feld : felder_) xml += "<Feld" + attribut("name", textForm(*feld)) + "/>";
    }
    for (const auto& bedingung : applikationsBedingungen_) xml += "<ApplBed" + attribut("appl", bedingung.first) + "/>";

    const DarstellungsInformation& darstellung = modus_.getDarstellungsInformation();
    if (!darstellung.isLeer()) {
        xml += "<DarstellungsInfo";
        for (const auto& eintrag : darstellung) {
            const std::string& key = eintrag.first.first;
            const std::string& subkey = eintrag.first.second;
            // A setting tied to one field is still written, under its key alone; the subkey shows
            // up only in the warning.
            if (!subkey.empty()) {
                logger_->warn(
                    "Die DarstellungsInformation '" + key + "' wurde fuer das Feld '" + subkey +
                    "' definiert. Es wird nicht erwartet, dass eine Darstellungsinformation fuer nur ein Feld "
                    "definiert ist.");
            }
            xml += attribut(key, eintrag.second);
        }
        xml += " />";
    }
    xml += modus_.toXml();

    xml += TESTFALL_DATEN_ANFANG;
    if (daten_ != nullptr) {
        const std::unique_ptr<IDatenIterator> it(daten_->createIterator());
        // Only the field names are recorded, not their values. A null iterator counts as no data.
        for (; it && it->isValid(); it->next())
            xml += "<Feld" + attribut("name", textForm(*it->getIdentifier())) + "/>";
    }
    xml += TESTFALL_DATEN_ENDE;

    xml += TESTFALL_ERGEBNIS_ANFANG;
    // With a null wrapper or another IErgebnis implementation the cast gives null, and the result
    // section stays empty.
    if (const ErgebnisWrapper* ergebnis = dynamic_cast<const ErgebnisWrapper*>(wrapper_)) {
        for (const ErgebnisWrapper::Eintrag& eintrag : ergebnis->getEintraege()) {
            // Category 1 is written as WERT_FEHLER, every other number as AUSLASSUNGS_FEHLER.
            xml += "<Fehler" + attribut("name", textForm(eintrag.feld)) +
                   attribut("meldungsart", eintrag.istFehler ? "Fehler" : "Hinweis") + attribut("id", eintrag.id) +
                   attribut("regel", eintrag.regel) +
                   attribut("kategory", eintrag.kategorie == 1 ? "WERT_FEHLER" : "AUSLASSUNGS_FEHLER") +
                   attribut("fehlerText", eintrag.text) + "/>";
        }
    }
    xml += TESTFALL_ERGEBNIS_ENDE;
    xml += TESTFALL_ENDE;
    return xml;
}

}  // namespace tamrinrules_37_0
