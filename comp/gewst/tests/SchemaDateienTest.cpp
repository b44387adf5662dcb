// The embedded schema files describe the ZWS envelope as the declaration
// reader takes it: a clean declaration is valid, and what the reader refuses
// (missing or non-numeric Feld attributes, nesting, a second data block, a
// field given twice, TeleNummer in a ZWS Vorsatz) is invalid. The base
// schemas of the transfer header and the data-block header belong to the
// host; stand-ins from tests/data/basis take their place.

#include "gewst/SchemaDateien.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/framework/XMLGrammarPool.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/sax2/DefaultHandler.hpp>
#include <xercesc/sax2/SAX2XMLReader.hpp>
#include <xercesc/sax2/XMLReaderFactory.hpp>
#include <xercesc/util/XMLString.hpp>
#include <xercesc/validators/common/Grammar.hpp>

#include "gewst/tests/SchemaTestHilfen.h"
#include "util/xml/XercesInit.h"

namespace kavo::gewst::test {
namespace {

XERCES_CPP_NAMESPACE_USE

std::string text(const XMLCh* zeichen) {
    // transcode hands over a heap buffer that the caller must give back, so the text is copied
    // into ergebnis before release frees it.
    char* c = XMLString::transcode(zeichen);
    std::string ergebnis(c);
    XMLString::release(&c);
    return ergebnis;
}

// Takes both sizes from the embedded record itself and drops the count of consumed bytes. A stream
// zlib refuses therefore shows up here as empty text, not as an exception.
std::string entpackt(const EingebetteteDatei& datei) {
    long verbraucht = 0;
    return entpacke(datei.daten, static_cast<int>(datei.komprimiert), static_cast<int>(datei.entpackt), verbraucht);
}

struct Meldung {
    XMLFileLoc zeile;
    std::string text;
};

// Records the parser's errors; warnings are ignored.
class MeldungsSammler : public DefaultHandler {
public:
    void error(const SAXParseException& e) override { meldungen.push_back({e.getLineNumber(), text(e.getMessage())}); }
    // The inherited handler throws on a fatal error. Recording it like any other error lets a
    // document that is not well-formed end in a list of messages the test can compare.
    void fatalError(const SAXParseException& e) override { error(e); }
    std::vector<Meldung> meldungen;
};

// Hands the parser the embedded content schema and the base-schema stand-ins
// by the paths the root schema names; any other name is a test failure.
class SchemaAufloeser : public DefaultHandler {
public:
    // The parser takes ownership of the returned source and deletes it, hence the bare new. The
    // bytes behind the source stay with this class.
    InputSource* resolveEntity(const XMLCh* const, const XMLCh* const systemId) override {
        const std::string name = text(systemId);
        std::string inhalt;
        if (name == "zws_000002_11.xsd") {
            inhalt = entpackt(SCHEMA_ZWS_INHALT);
        } else if (name == "../basis/tamrin11_transferheader.xsd" || name == "../basis/tamrin11_nutzdatenheader.xsd") {
            // "../basis/" is nine characters long, so substr(9) leaves the bare file name:
            // "../basis/tamrin11_transferheader.xsd" becomes "tamrin11_transferheader.xsd", looked
            // up below the test data directory.
            inhalt = leseDatei(std::string(KAVO_TEST_DATA_DIR) + "/basis/" + name.substr(9));
        } else {
            // The failure does not end the method: inhalt stays empty and the parser gets an empty
            // source. Returning null instead would make the parser open the name itself, outside
            // the test's control.
            ADD_FAILURE() << "unexpected schema reference " << name;
        }
        // The source is created with its adopt flag false, so it reads these bytes in place. They
        // have to be stored in a member, since the local inhalt is gone before the parser reads.
        puffer.push_back(inhalt);
        return new MemBufInputSource(reinterpret_cast<const XMLByte*>(puffer.back().data()), puffer.back().size(),
                                     systemId, false);
    }
    std::vector<std::string> puffer;
};

// Holds one parser together with the handlers it calls back. ladeWurzelschema has to run first,
// because pruefe validates only against the grammar cached by that call; after it, pruefe may run
// for as many documents as needed.
class SchemaPruefer {
public:
    SchemaPruefer() {
        // The Xerces platform has to be up before the factory can create a reader.
        util::xml::ensureXercesInitialized();
        leser_.reset(XMLReaderFactory::createXMLReader());
        leser_->setFeature(XMLUni::fgSAX2CoreNameSpaces, true);
        leser_->setFeature(XMLUni::fgSAX2CoreValidation, true);
        // With dynamic validation on, a document without a grammar would pass unvalidated.
        // Switched off, such a document draws errors, which the cases with a foreign namespace
        // depend on.
        leser_->setFeature(XMLUni::fgXercesDynamic, false);
        leser_->setFeature(XMLUni::fgXercesSchema, true);
        leser_->setFeature(XMLUni::fgXercesSchemaFullChecking, true);
        // Keeps the parser from following schema locations named in a document. Together with the
        // cached-grammar feature below, the embedded schemas alone decide whether a document is
        // valid.
        leser_->setFeature(XMLUni::fgXercesLoadSchema, false);
        leser_->setFeature(XMLUni::fgXercesUseCachedGrammarInParse, true);
        leser_->setEntityResolver(&aufloeser_);
        leser_->setErrorHandler(&sammler_);
    }

    // Loads the root schema from its embedded stream; the messages of the
    // load are those of the schema itself.
    std::vector<Meldung> ladeWurzelschema() {
        // Kept in a member because the source below refers to the bytes without copying them.
        wurzel_ = entpackt(SCHEMA_ZWS_EXTERN);
        MemBufInputSource quelle(reinterpret_cast<const XMLByte*>(wurzel_.data()), wurzel_.size(),
                                 "tamrin11_zws_000002_extern.xsd", false);
        sammler_.meldungen.clear();
        if (leser_->loadGrammar(quelle, Grammar::SchemaGrammarType, true) == nullptr) {
            sammler_.meldungen.push_back({0, "no grammar"});
        }
        return sammler_.meldungen;
    }

    // Clears the collector before parsing and returns a copy, so each result holds the messages of
    // its own document and survives the next call.
    std::vector<Meldung> pruefe(const std::string& dokument) {
        MemBufInputSource quelle(reinterpret_cast<const XMLByte*>(dokument.data()), dokument.size(), "dokument", false);
        sammler_.meldungen.clear();
        leser_->parse(quelle);
        return sammler_.meldungen;
    }

private:
    SchemaAufloeser aufloeser_;
    MeldungsSammler sammler_;
    std::string wurzel_;
    // Declared last so that it is destroyed first: the reader keeps plain pointers to the resolver
    // and the collector, which must outlive it.
    std::unique_ptr<SAX2XMLReader> leser_;
};

std::string meldungenText(const std::vector<Meldung>& meldungen) {
    std::string t;
    for (const auto& m : meldungen) t += "line " + std::to_string(m.zeile) + ": " + m.text + "\n";
    return t;
}

TEST(SchemaDateienTest, BothFilesAreIso88591SchemasOfTheEnvelopeNamespace) {
    // Position 0 means the XML declaration opens the file, with no byte-order mark or blank ahead
    // of it. A stream that failed to inflate gives empty text, and both searches then miss.
    for (const EingebetteteDatei* datei : {&SCHEMA_ZWS_EXTERN, &SCHEMA_ZWS_INHALT}) {
        const std::string inhalt = entpackt(*datei);
        EXPECT_EQ(0u, inhalt.find("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"));
        EXPECT_NE(std::string::npos, inhalt.find("targetNamespace=\"urn:kavo:tamrin:transfer:11\""));
    }
}

TEST(SchemaDateienTest, RootSchemaWithItsIncludesLoadsUnderFullChecking) {
    SchemaPruefer pruefer;
    const auto meldungen = pruefer.ladeWurzelschema();
    EXPECT_TRUE(meldungen.empty()) << meldungenText(meldungen);
}

// Turns a place in the text into the parser's line count, which starts at 1: with two line breaks
// before the match the result is 3. 0 means the place was not found, a line no message of a
// document should carry.
std::size_t zeileVon(const std::string& dokument, const std::string& stelle) {
    const std::size_t pos = dokument.find(stelle);
    if (pos == std::string::npos) return 0;
    std::size_t zeile = 1;
    for (std::size_t i = 0; i < pos; ++i) zeile += dokument[i] == '\n' ? 1 : 0;
    return zeile;
}

// Each case makes one edit to the same valid template and validates the result with one shared
// parser. The first case edits nothing and so proves the template itself valid; without it, a
// refusal could come from the template instead of the edit.
TEST(SchemaDateienTest, AcceptsWhatTheReaderTakesAndRefusesWhatItRefuses) {
    struct Fall {
        const char* name;
        const char* suchen;  // the first occurrence is replaced
        const char* ersetzen;
        bool gueltig;
        // Where the parser reports the fault when not on the line replaced:
        // a content model is checked when its element ends.
        const char* stelle = nullptr;
    };
    // Search texts must match the template byte for byte, hence the UTF-8 escapes in the Kaufmann
    // value. The limits are chosen closely: 2147483648 is one above the largest signed 32-bit
    // number, and index "01" has the same integer value as "1", so it collides with that row
    // although the texts differ.
    const Fall faelle[] = {
        {"clean declaration", "", "", true},
        {"signed sequence number", "lfdNr=\"1\" index=\"2\"", "lfdNr=\"+1\" index=\"-2\"", true},
        {"blanks around the StNr", "<StNr>9181081508155</StNr>", "<StNr> 9181081508155 </StNr>", true},
        {"Vorsatz children reordered", "            <StNr>9181081508155</StNr>\n            <Zeitraum>2018</Zeitraum>",
         "            <Zeitraum>2018</Zeitraum>\n            <StNr>9181081508155</StNr>", true},
        {"prefixed Feld in the envelope namespace", "<Feld nr=\"4000101\"",
         "<t:Feld xmlns:t=\"urn:kavo:tamrin:transfer:11\" nr=\"4000101\"", true},
        {"Feld without nr", " nr=\"4000101\"", "", false},
        {"Feld without lfdNr", "nr=\"4000101\" lfdNr=\"1\"", "nr=\"4000101\"", false},
        {"Feld without index", "lfdNr=\"1\" index=\"1\" wert=\"Kaufmann", "lfdNr=\"1\" wert=\"Kaufmann", false},
        {"Feld without wert", " wert=\"Kaufmann &amp; S\xc3\xb6hne KG\"", "", false},
        {"Feld with empty nr", "nr=\"4000101\"", "nr=\"\"", false},
        {"lfdNr not a number", "nr=\"4000101\" lfdNr=\"1\"", "nr=\"4000101\" lfdNr=\"eins\"", false},
        {"index beyond 32 bits", "lfdNr=\"1\" index=\"2\"", "lfdNr=\"1\" index=\"2147483648\"", false},
        {"index with a decimal point", "lfdNr=\"1\" index=\"2\"", "lfdNr=\"1\" index=\"2.0\"", false},
        {"same field twice (01 and 1 are one row)", "lfdNr=\"1\" index=\"2\"", "lfdNr=\"1\" index=\"01\"", false},
        {"same field twice in one Usb", "<Feld nr=\"4031730\" lfdNr=\"1\" index=\"1\" wert=\"Erster\"/>",
         "<Feld nr=\"4031730\" lfdNr=\"1\" index=\"1\" wert=\"Erster\"/><Feld nr=\"4031730\" lfdNr=\"1\" "
         "index=\"1\" wert=\"Erster\"/>",
         false},
        {"unknown Feld attribute", "alias=\"P-17\"", "alias=\"P-17\" farbe=\"rot\"", false},
        {"Feld inside a Feld", "wert=\"Logistik OHG\"></Feld>",
         "wert=\"Logistik OHG\"><Feld nr=\"1\" lfdNr=\"1\" index=\"1\" wert=\"x\"/></Feld>", false},
        {"text inside a Feld is not read", "wert=\"Logistik OHG\"></Feld>", "wert=\"Logistik OHG\">Text</Feld>", true},
        {"Usb inside a Usb", "<Usb nr=\"2\">", "<Usb nr=\"2\"><Usb nr=\"3\"/>", false},
        {"Usb without nr", "<Usb nr=\"2\">", "<Usb>", false},
        {"non-numeric Usb number is left to the checks", "<Usb nr=\"2\">", "<Usb nr=\"zwei\">", true},
        {"TeleNummer in a ZWS Vorsatz", "<Zeitraum>2018</Zeitraum>",
         "<Zeitraum>2018</Zeitraum><TeleNummer>1</TeleNummer>", false},
        {"StNr twice", "<Zeitraum>2018</Zeitraum>", "<Zeitraum>2018</Zeitraum><StNr>1</StNr>", false, "</Vorsatz>"},
        {"Rueckuebermittlung twice", "</Rueckuebermittlung>",
         "</Rueckuebermittlung><Rueckuebermittlung bescheid=\"nein\"/>", false, "</Vorsatz>"},
        {"unknown Vorsatz child", "<Zeitraum>2018</Zeitraum>", "<Zeitraum>2018</Zeitraum><Farbe>rot</Farbe>", false},
        {"Feld ahead of the Vorsatz", "<Jahressteuererklaerung version=\"2\">",
         "<Jahressteuererklaerung version=\"2\"><Feld nr=\"1\" lfdNr=\"1\" index=\"1\" wert=\"x\"/>", false,
         "</Jahressteuererklaerung>"},
        {"NDS form in ZWS data", "<Feld nr=\"4000101\"", "<Vordruck lfdNr=\"1\"/><Feld nr=\"4000101\"", false},
        {"second Nutzdatenblock", "</Nutzdatenblock>", "</Nutzdatenblock><Nutzdatenblock/>", false, "</DatenTeil>"},
        {"second Nutzdaten", "</Nutzdaten>", "</Nutzdaten><Nutzdaten/>", false, "</Nutzdatenblock>"},
        {"second NutzdatenHeader", "<Nutzdaten>",
         "<NutzdatenHeader version=\"11\"><NutzdatenTicket/><Empfaenger id=\"F\"/><Hersteller><ProduktName/>"
         "<ProduktVersion/></Hersteller><DatenLieferant/></NutzdatenHeader><Nutzdaten>",
         false, "</Nutzdatenblock>"},
        {"names are case-sensitive", "<Feld nr=\"4000101\"", "<feld nr=\"4000101\"", false},
        {"declaration in another namespace", "<Jahressteuererklaerung version=\"2\">",
         "<Jahressteuererklaerung xmlns=\"urn:fremd\" version=\"2\">", false},
        {"envelope version other than 11", "version=\"11\" xsi:", "version=\"10\" xsi:", false},
    };
    SchemaPruefer pruefer;
    // Ends the test at once if the schema does not load, since no result of the cases below would
    // mean anything then.
    ASSERT_TRUE(pruefer.ladeWurzelschema().empty());
    const std::string vorlage = leseDatei(std::string(KAVO_TEST_DATA_DIR) + "/zws_umschlag.xml");
    ASSERT_FALSE(vorlage.empty());
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        std::string dokument = vorlage;
        const std::string suchen = fall.suchen;
        std::size_t zeile = 0;
        if (!suchen.empty()) {
            const std::size_t pos = dokument.find(suchen);
            // Without this check a changed template would leave the document unedited and the case
            // would test nothing. The assertion leaves the whole test, so later cases do not run.
            ASSERT_NE(std::string::npos, pos);
            // Taken from the document before the edit. It still fits afterwards because no invalid
            // case adds or removes a line break; the one edit spanning two lines is a valid case,
            // where the line is not used.
            zeile = zeileVon(dokument, fall.stelle != nullptr ? fall.stelle : suchen);
            dokument.replace(pos, suchen.size(), fall.ersetzen);
        }
        const auto meldungen = pruefer.pruefe(dokument);
        if (fall.gueltig) {
            EXPECT_TRUE(meldungen.empty()) << meldungenText(meldungen);
        } else {
            // The fault of the case is reported where it lies (an element the
            // case adds may draw messages of its own before it).
            EXPECT_TRUE(
                std::any_of(meldungen.begin(), meldungen.end(), [&](const Meldung& m) { return m.zeile == zeile; }))
                << "expected a message on line " << zeile << "\n"
                << meldungenText(meldungen);
        }
    }
}

TEST(SchemaDateienTest, TheSampleZwsDeclarationIsValid) {
    SchemaPruefer pruefer;
    ASSERT_TRUE(pruefer.ladeWurzelschema().empty());
    const std::string beispiel = leseDatei(std::string(KAVO_EXAMPLES_DIR) + "/gewst2018_zws.xml");
    ASSERT_FALSE(beispiel.empty());
    const auto meldungen = pruefer.pruefe(beispiel);
    EXPECT_TRUE(meldungen.empty()) << meldungenText(meldungen);
    // The NDS form is not described by the ZWS schema.
    EXPECT_FALSE(pruefer.pruefe(leseDatei(std::string(KAVO_EXAMPLES_DIR) + "/gewst2018_nds.xml")).empty());
}

}  // namespace
}  // namespace kavo::gewst::test
