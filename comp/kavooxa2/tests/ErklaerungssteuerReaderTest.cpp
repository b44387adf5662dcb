/*
 * Runs small XML texts through lese(), in the ZWS or the NDS form of the reader, and compares the
 * return code, the logged lines, the values read, the data range and the progress reports with
 * fixed expectations. Three tests are tables of Fall rows: pruefeFaelle() reads each row twice,
 * once with a parser and field answers of its own and once with ones kept over the whole table,
 * and pruefeFall() checks the outcome. The log of the fixture grows from read to read, so it has
 * to be emptied before a row is judged. The other tests look into the data list that a read leaves
 * behind, or change what surrounds the reader, such as metadata, logger and progress service.
 */
#include "kavooxa2/ErklaerungssteuerReader.h"

#include <algorithm>
#include <climits>
#include <new>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "LeseHilfe.h"
#include "kavoapi/HostFactory.h"

namespace kavo::oxa2 {
namespace {

using plugin2::standin::LogLine;
using plugin2::standin::ProgressReport;
using test::dokument;
using test::Gelesen;
using test::lese;

// One complete ZWS field, 49 characters long. The column numbers expected below depend on this
// length: dokument(FELD) reports column 217 and dokument(FELD + FELD) column 266, so changing the
// text shifts them.
const std::string FELD = "<Feld nr=\"4000101\" lfdNr=\"1\" index=\"1\" wert=\"x\"/>";
// In the NDS form the lfdNr of a field comes from the Vordruck around it, so a field with index 3
// in here is expected as 2.3. The tag is left open; each text that uses it has to close it.
const std::string VORDRUCK = "<Vordruck lfdNr=\"2\">";
// A namespace declaration and an xsi:type attribute, set on elements whose unknown attributes are
// warned about. No expected message names either of them, so the rows that use this also check
// that the reader passes over both in silence.
const std::string XSI = "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xsi:type=\"t\"";

// A byte-order mark and the text's ASCII characters as UTF-16LE units.
std::string utf16le(const std::string& ascii) {
    // The two bytes of the mark count in byte positions: the 17 characters of an empty
    // Nutzdatenblock tag become 2 + 34 = 36 bytes, so whatever is appended starts at byte 36, the
    // position the error rows expect.
    std::string units = "\xFF\xFE";
    for (char c : ascii) {
        units += c;
        // The zero high byte comes second because the units are little-endian. This holds for
        // ASCII alone; the bytes of a longer UTF-8 sequence would each become a wrong unit.
        units += '\0';
    }
    return units;
}

// One row of a table: a text and what reading it must yield. The same row has to hold for a fresh
// parser and for one that has already read other rows.
struct Fall {
    // Goes into the trace of the row, so a failed expectation names the case it belongs to.
    const char* beschreibung;
    // True reads the text as NDS, false as ZWS. The choice matters for the outcome: the same
    // TeleNummer element is accepted in silence in one form and draws two warnings in the other.
    bool nds;
    // Held as std::string and not as a C string because some texts contain NUL bytes, at which a C
    // string would end.
    std::string text;
    // Zero stands for a successful read, even one with warnings, and also decides which state
    // pruefeFall() expects of the request.
    int rc;
    // The warnings and errors logged (levels 3 and 4), in order.
    std::vector<LogLine> meldungen;
};

// Gives the tests the host, the context and the log of HostUmgebung and adds the checks that the
// case tables share.
class ReaderTest : public test::HostUmgebung {
protected:
    std::vector<LogLine> meldungen() {
        std::vector<LogLine> zeilen;
        for (const LogLine& zeile : logZeilen()) {
            // Level 3 is a warning and level 4 an error. The trace lines for entering and leaving
            // a method are logged at level 2 and would otherwise turn up in the comparison of each
            // row.
            if (zeile.level >= 3) zeilen.push_back(zeile);
        }
        return zeilen;
    }

    // A read that fails leaves the request without data list and range.
    // Every case is read with a parser and answers about fields of its own and
    // with the parser and the answers kept from all cases before (failed reads
    // among them), as a service keeps them.
    void pruefeFaelle(const std::vector<Fall>& faelle) {
        // Created outside the loops, like the parser below, so that both carry over from row to
        // row. State left behind by a failed read, such as a field seen or an open element, would
        // show up as a wrong result in a later row.
        FeldAuskunft behalten(&test::TestMetadaten::gewSt2018());
        ErklParser parser;
        for (const Fall& fall : faelle) {
            // The fresh run comes first. If it passes and the kept run fails, the cause is state
            // carried over from earlier rows and not the handling of the text itself.
            for (bool gehalten : {false, true}) {
                // Names the kept run separately, since both runs of a row use the same
                // expectations and their failures would look alike.
                SCOPED_TRACE(std::string(fall.beschreibung) + (gehalten ? ", kept parser and answers" : ""));
                pruefeFall(fall, gehalten ? &behalten : nullptr, gehalten ? &parser : nullptr);
            }
        }
    }

    // Null for auskunft and parser lets the read use ones of its own. pruefeFaelle() passes either
    // both or neither.
    void pruefeFall(const Fall& fall, FeldAuskunft* auskunft, ErklParser* parser) {
        // Each row is read twice and the log keeps growing, so without this the second run would
        // also see the messages of the first.
        leereLog();
        const Gelesen gelesen =
            lese(context.get(), fall.text, fall.nds, &test::TestMetadaten::gewSt2018(), auskunft, parser);
        EXPECT_EQ(fall.rc, gelesen.rc);
        // Compares level, text and order together, so a surplus, missing or swapped message fails
        // the row as well as a wrong one.
        EXPECT_EQ(fall.meldungen, meldungen());
        // Success must leave both a data list and a source range. Warnings do not change this: a
        // row with six of them and code 0 is checked here like one without messages.
        if (fall.rc == 0) {
            EXPECT_NE(nullptr, gelesen.erklaerung());
            EXPECT_TRUE(gelesen.request->hasQuellBereich());
        } else {
            // After a failure the request must hold neither part, even if the error came late, for
            // example at a duplicate field after others had been read. A caller could otherwise
            // take half a declaration for a whole one.
            EXPECT_EQ(nullptr, gelesen.request->getNutzdaten());
            EXPECT_FALSE(gelesen.request->hasQuellBereich());
        }
    }
};

// Element messages give the parser's position right behind the tag. In the first row 8 + 11 + 17 +
// 17 = 53 characters are read when the second block is met, hence column 54. Columns count from 1,
// but the "(Byte n)" positions count from 0: a NUL behind a document of 57 bytes is byte 57. Texts
// with a NUL are built with an explicit length, 132 and 25, which has to be adjusted with the
// text. A second Nutzdatenblock and a second Nutzdaten have codes of their own; the other failures
// here share 610301006.
TEST_F(ReaderTest, EnvelopeStructure) {
    // clang-format off
    const std::vector<Fall> faelle = {
        {"second Nutzdatenblock", false, "<Tamrin><DatenTeil><Nutzdatenblock/><Nutzdatenblock/></DatenTeil></Tamrin>",
         610301110,
         {{4,
           "XML Reader: Zeile 1 (Spalte 54): Mehr als ein Nutzdatenblock gefunden. Sammeldaten sind bei dieser "
           "Datenart nicht erlaubt."}}},
        {"Nutzdatenblock in Nutzdatenblock", true, "<Nutzdatenblock><Nutzdatenblock/></Nutzdatenblock>", 610301006,
         {{4, "XML Reader: Zeile 1 (Spalte 34): Element Nutzdatenblock darf nicht verschachtelt werden"}}},
        {"two headers", false, "<Nutzdatenblock><NutzdatenHeader/><NutzdatenHeader/></Nutzdatenblock>", 610301006,
         {{4, "XML Reader: Zeile 1 (Spalte 53): Zu Viele NutzdatenHeader Elemente gefunden"}}},
        {"second Nutzdaten", true, "<Nutzdatenblock><Nutzdaten/><Nutzdaten/></Nutzdatenblock>", 610301109,
         {{4, "XML Reader: Zeile 1 (Spalte 41): Zu Viele Nutzdaten Elemente gefunden"}}},
        {"second declaration", false,
         "<Nutzdatenblock><Nutzdaten><Jahressteuererklaerung/><Jahressteuererklaerung/></Nutzdaten></Nutzdatenblock>",
         610301006, {{4, "XML Reader: Zeile 1 (Spalte 78): Zu Viele Jahressteuererklaerung Elemente gefunden"}}},
        {"unknown element in Nutzdaten warns twice", true,
         "<Nutzdatenblock><Nutzdaten><unbekannt/></Nutzdaten></Nutzdatenblock>", 0,
         {{3, "Zeile 1 (Spalte 40): Unbekanntes Element : unbekannt wird ignoriert"},
          {3, "Zeile 1 (Spalte 40): Unbekanntes Element unbekannt in Nutzdaten wird ignoriert"}}},
        {"unknown element in Nutzdatenblock", false, "<Nutzdatenblock><x/></Nutzdatenblock>", 0,
         {{3, "Zeile 1 (Spalte 21): Unbekanntes Element x in Nutzdatenblock wird ignoriert"}}},
        {"other case is another element", false, "<nutzdatenblock><Nutzdatenblock/><Nutzdatenblock/></nutzdatenblock>",
         610301110,
         {{4,
           "XML Reader: Zeile 1 (Spalte 51): Mehr als ein Nutzdatenblock gefunden. Sammeldaten sind bei dieser "
           "Datenart nicht erlaubt."}}},
        {"prefixed elements in any namespace", false,
         "<t:Nutzdatenblock xmlns:t=\"urn:irgendwas\"><t:Nutzdaten/><u:Nutzdaten xmlns:u=\"urn:anders\"/>"
         "</t:Nutzdatenblock>",
         610301109, {{4, "XML Reader: Zeile 1 (Spalte 92): Zu Viele Nutzdaten Elemente gefunden"}}},
        {"RC, Zusatz and others in the header", false,
         "<Nutzdatenblock><NutzdatenHeader><RC>1</RC><Zusatz><Info>i</Info></Zusatz><SigUser/><y/>"
         "</NutzdatenHeader></Nutzdatenblock>",
         0,
         {{3, "Zeile 1 (Spalte 38): Element RC soll nicht gesetzt werden - wird ignoriert"},
          {3, "Zeile 1 (Spalte 52): Element Zusatz wird ignoriert"},
          {3, "Zeile 1 (Spalte 58): Unbekanntes Element Info Nutzdatenheader wird ignoriert"},
          {3, "Zeile 1 (Spalte 89): Unbekanntes Element y Nutzdatenheader wird ignoriert"}}},
        {"Hersteller and Empfaenger", true,
         "<Nutzdatenblock><NutzdatenHeader><Hersteller><ProduktName>P</ProduktName><Andere/></Hersteller>"
         "<Empfaenger id=\"F\" art=\"x\">9181</Empfaenger></NutzdatenHeader></Nutzdatenblock>",
         0,
         {{3, "Zeile 1 (Spalte 83): Unbekanntes Element Andere in Hersteller wird ignoriert"},
          {3, "Zeile 1 (Spalte 123): Unbekanntes Attribut art in Element Empfaenger"}}},
        {"attributes of the envelope", false,
         "<Nutzdatenblock a=\"1\" " + XSI +
             "><NutzdatenHeader version=\"11\" v=\"2\"><NutzdatenTicket b=\"2\">T</NutzdatenTicket>"
             "</NutzdatenHeader></Nutzdatenblock>",
         0,
         {{3, "Zeile 1 (Spalte 90): Unbekanntes Attribut a in Nutzdatenblock wird ignoriert"},
          {3, "Zeile 1 (Spalte 126): Unbekanntes Attribut v in Element Nutzdatenheader"},
          {3, "Zeile 1 (Spalte 149): Unbekanntes Attribut b in NutzdatenTicket wird ignoriert"}}},
        {"Vorsatz of ZWS", false,
         dokument("<Vorsatz unterfallart=\"20\" x=\"1\"><TeleNummer>123</TeleNummer><Unbekannt/>"
                  "<Rueckuebermittlung bescheid=\"ja\" y=\"2\"><ArtRueckuebermittlung>INTERNET"
                  "</ArtRueckuebermittlung><Andere/></Rueckuebermittlung></Vorsatz>"),
         0,
         {{3, "Zeile 1 (Spalte 201): Unbekanntes Attribut x in Element Vorsatz"},
          {3, "Zeile 1 (Spalte 213): Unbekanntes Element TeleNummer in Vorsatz wird ignoriert"},
          {3,
           "Zeile 1 (Spalte 229): Element TeleNummer wird von KAVO gebildet und darf nicht übergeben werden. "
           "Wert 123 wird nicht verwendet."},
          {3, "Zeile 1 (Spalte 241): Unbekanntes Element Unbekannt in Vorsatz wird ignoriert"},
          {3, "Zeile 1 (Spalte 281): Unbekanntes Attribut y in Element Rueckuebermittlung"},
          {3, "Zeile 1 (Spalte 345): Unbekanntes Element Andere in Rückübermittlung wird ignoriert"}}},
        {"TeleNummer of NDS", true, dokument("<Vorsatz><TeleNummer>123</TeleNummer></Vorsatz>"), 0, {}},
        {"not well formed", false, "<a><b></a>", 610301006,
         {{4, "XML Reader: Zeile 1 (Spalte 9) : expected end of tag 'b'"}}},
        {"empty text", true, "", 610301006, {{4, "XML Reader: Zeile 1 (Spalte 1) : invalid document structure"}}},
        {"unknown entity", false, "<Nutzdatenblock>&unbekannt;</Nutzdatenblock>", 610301006,
         {{4, "XML Reader: Zeile 1 (Spalte 28) : entity 'unbekannt' not found"}}},
        {"bytes that are not UTF-8", false,
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Nutzdatenblock>\xff</Nutzdatenblock>", 610301006,
         {{4, "XML Reader: Zeile 1 (Spalte 39) : invalid byte '\xEF\xBF\xBD' at position 1 of a 6-byte sequence"}}},
        {"unknown encoding", true, "<?xml version=\"1.0\" encoding=\"EBCDIC-FOO\"?><Nutzdatenblock/>", 610301006,
         {{4, "XML Reader: Zeile 1 (Spalte 44) : unable to create converter for 'EBCDIC-FOO' encoding"}}},
        // former fault: the parser took a NUL behind the root for the end of
        // its input, so a second envelope after it went unread
        {"NUL behind the root", false,
         std::string("<Tamrin><DatenTeil><Nutzdatenblock/></DatenTeil></Tamrin>\0<Tamrin><DatenTeil>"
                     "<Nutzdatenblock/><Nutzdatenblock/></DatenTeil></Tamrin>",
                     132),
         610301006, {{4, "XML Reader: Das Zeichen U+0000 ist in XML nicht erlaubt (Byte 57)"}}},
        {"NUL in a value", true, std::string("<Nutzdatenblock a=\"x\0y\"/>", 25), 610301006,
         {{4, "XML Reader: Das Zeichen U+0000 ist in XML nicht erlaubt (Byte 20)"}}},
        {"NUL in UTF-16", false, utf16le("<Nutzdatenblock/>") + std::string("\0\0", 2), 610301006,
         {{4, "XML Reader: Das Zeichen U+0000 ist in XML nicht erlaubt (Byte 36)"}}},
        // former faults: the parser passed over what is cut short at the
        // very end of its input and answered 0
        {"an odd byte behind UTF-16",
         false,
         utf16le("<Nutzdatenblock/>") + "x",
         610301006,
         {{4, "XML Reader: Unvollstaendiges Zeichen am Ende der Eingabedaten (Byte 36)"}}},
        {"a '<' byte behind UTF-16",
         false,
         utf16le("<Nutzdatenblock/>") + "<",
         610301006,
         {{4, "XML Reader: Unvollstaendiges Zeichen am Ende der Eingabedaten (Byte 36)"}}},
        {"a UTF-8 sequence cut short at the end",
         false,
         "<Nutzdatenblock/>\n\xC3",
         610301006,
         {{4, "XML Reader: Unvollstaendiges Zeichen am Ende der Eingabedaten (Byte 18)"}}},
        {"three bytes of a four-byte sequence at the end",
         false,
         "<Nutzdatenblock/>\xF0\x9F\x98",
         610301006,
         {{4, "XML Reader: Unvollstaendiges Zeichen am Ende der Eingabedaten (Byte 17)"}}},
        {"a complete sequence at the end is white space's neighbour only",
         false,
         "<Nutzdatenblock/><!-- \xC3\xA4 -->\n",
         0,
         {}},
        {"a declared single-byte encoding has no sequences",
         false,
         "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><Nutzdatenblock/><!--\xC3-->",
         0,
         {}},
    };
    // clang-format on
    pruefeFaelle(faelle);

    // The zero bytes of a UTF-16 text are no NUL characters.
    leereLog();
    // This is the text of the "NUL in UTF-16" row without its last two zero bytes, so the pair
    // shows that a whole zero unit is refused while the zero half of an ASCII unit is not. On
    // failure the logged messages are printed along with the code.
    EXPECT_EQ(0, lese(context.get(), utf16le("<Nutzdatenblock/>"), false).rc) << testing::PrintToString(meldungen());
}

// An occurrence is identified by field number, sub-area, lfdNr and index, compared as numbers:
// lfdNr "01" and index "+1" clash with 1 and 1, though the message quotes them as written. Two
// separate Usb elements with nr 3 are one sub-area, so the same field in both is a duplicate. An
// index of 2147483648 is one above the 32-bit maximum and counts as not numeric. A missing or
// unusable attribute and wrong nesting end the read, while unknown attributes, elements and field
// numbers give a warning and code 0.
TEST_F(ReaderTest, ZwsFields) {
    // clang-format off
    const std::vector<Fall> faelle = {
        {"no nr", false, dokument("<Feld lfdNr=\"1\" index=\"1\" wert=\"x\"/>"), 610301006,
         {{4, "XML Reader: Zeile 1 (Spalte 204): Feld hat kein Attribut nr."}}},
        {"no index", false, dokument("<Feld nr=\"4000101\" lfdNr=\"1\" wert=\"x\"/>"), 610301006,
         {{4, "XML Reader: Zeile 1 (Spalte 207): Feld 4000101 hat kein Attribut index."}}},
        {"no lfdNr", false, dokument("<Feld nr=\"4000101\" index=\"1\" wert=\"x\"/>"), 610301006,
         {{4, "XML Reader: Zeile 1 (Spalte 207): Feld 4000101 hat kein Attribut lfdNr."}}},
        {"no wert", false, dokument("<Feld nr=\"4000101\" index=\"1\" lfdNr=\"1\"/>"), 610301006,
         {{4, "XML Reader: Zeile 1 (Spalte 208): Feld 4000101 hat kein Attribut wert."}}},
        {"lfdNr no number", false, dokument("<Feld nr=\"4000101\" lfdNr=\"a\" index=\"1\" wert=\"x\"/>"), 610301006,
         {{4, "XML Reader: Zeile 1 (Spalte 217): lfdNr in Feld 4000101 nicht numerisch"}}},
        {"index beyond 32 bits", false, dokument("<Feld nr=\"4000101\" lfdNr=\"1\" index=\"2147483648\" wert=\"x\"/>"),
         610301006, {{4, "XML Reader: Zeile 1 (Spalte 226): Index in Feld 4000101 nicht numerisch"}}},
        {"field twice", false, dokument(FELD + FELD), 610301006,
         {{4, "XML Reader: Zeile 1 (Spalte 266): Feld 4000101 lfdNr 1 Index 1 doppelt vorhanden"}}},
        {"field twice with other fields between", false,
         dokument(FELD + "<Feld nr=\"4000101\" lfdNr=\"2\" index=\"1\" wert=\"y\"/>" + FELD), 610301006,
         {{4, "XML Reader: Zeile 1 (Spalte 315): Feld 4000101 lfdNr 1 Index 1 doppelt vorhanden"}}},
        {"field twice, the numbers spelt differently", false,
         dokument(FELD + "<Feld nr=\"4000101\" lfdNr=\"01\" index=\"+1\" wert=\"y\"/>"), 610301006,
         {{4, "XML Reader: Zeile 1 (Spalte 268): Feld 4000101 lfdNr 01 Index +1 doppelt vorhanden"}}},
        {"field twice in one sub-area", false,
         dokument("<Usb nr=\"3\">" + FELD + "</Usb><Usb nr=\"3\">" + FELD + "</Usb>"), 610301006,
         {{4, "XML Reader: Zeile 1 (Spalte 296): Feld 4000101Usb 3 lfdNr 1 Index 1 doppelt vorhanden"}}},
        {"Usb in Usb", false, dokument("<Usb nr=\"3\"><Usb nr=\"4\"/></Usb>"), 610301006,
         {{4, "XML Reader: Zeile 1 (Spalte 193): Element Usb darf nicht verschachtelt werden"}}},
        {"Feld in Feld", false, dokument("<Feld nr=\"1\" lfdNr=\"1\" index=\"1\" wert=\"x\"><Feld/></Feld>"), 610301006,
         {{4, "XML Reader: Zeile 1 (Spalte 217): Element Feld darf nicht verschachtelt werden"}}},
        {"unknown attributes and elements", false,
         dokument("<Feld nr=\"4000101\" lfdNr=\"1\" index=\"1\" wert=\"x\" extra=\"e\" " + XSI +
                  "><Inhalt/></Feld><Sonst/>"),
         0,
         {{3, "Zeile 1 (Spalte 293): Unbekanntes Feldattribut extra  wird ignoriert"},
          {3, "Zeile 1 (Spalte 302): Unbekanntes Element Inhalt in Feld wird ignoriert"},
          {3, "Zeile 1 (Spalte 317): Unbekanntes Element Sonst wird ignoriert"}}},
        {"unknown field number", false, dokument("<Feld nr=\"9999999\" lfdNr=\"1\" index=\"1\" wert=\"x\"/>"), 0,
         {{3, "Zeile 1 (Spalte 217): Feld 9999999 unbekannt"}}},
        {"second alias of one occurrence", false,
         dokument("<Usb nr=\"2\"><Feld nr=\"4000101\" lfdNr=\"1\" index=\"1\" wert=\"x\" alias=\"a\"/>"
                  "<Feld nr=\"4000101\" lfdNr=\"1\" index=\"1\" wert=\"x\" alias=\"b\" usb=\"u\"/></Usb>"),
         610301006,
         {{3, "Zeile 1 (Spalte 306): Unbekanntes Feldattribut usb  wird ignoriert"},
          {4, "XML Reader: Zeile 1 (Spalte 306): Feld 4000101Usb 2 lfdNr 1 Index 1 doppelt vorhanden"}}},
        {"alias twice through an unreadable sub-area", false,
         dokument("<Usb nr=\"a\"><Feld nr=\"4000101\" lfdNr=\"1\" index=\"1\" wert=\"x\" alias=\"a\"/>"
                  "<Feld nr=\"4000101\" lfdNr=\"1\" index=\"1\" wert=\"y\" alias=\"b\"/></Usb>"),
         610301006,
         {{4,
           "XML Reader: Unter /GewSt1A/Allgemeine_Angaben/4000101 ist bereits eine private Kennnummer "
           "hinterlegt worden"}}},
        {"NDS text read as ZWS", false, dokument(VORDRUCK + "<Feld nr=\"4000101\" index=\"3\" wert=\"x\"/></Vordruck>"),
         610301006,
         {{3, "Zeile 1 (Spalte 188): Unbekanntes Element Vordruck wird ignoriert"},
          {4, "XML Reader: Zeile 1 (Spalte 227): Feld 4000101 hat kein Attribut lfdNr."}}},
    };
    // clang-format on
    pruefeFaelle(faelle);
}

// The lfdNr belongs to the Vordruck here, so a Vordruck without one fails at its first field, and
// an lfdNr on the Feld is an unknown attribute. A Feld outside a Vordruck is first warned about as
// unknown and then ends the read, in a message whose field number is blank. The limit of one Kz
// counts anew for each Feld: two in one Feld fail, one in each of two Felder pass. Warnings about
// unknown attributes carry no position in this form, unlike those about unknown elements.
TEST_F(ReaderTest, NdsFields) {
    // clang-format off
    const std::vector<Fall> faelle = {
        {"no wert", true, dokument(VORDRUCK + "<Feld nr=\"4000101\" index=\"3\"/></Vordruck>"), 610301006,
         {{4, "XML Reader: Zeile 1 (Spalte 218): Feld 4000101 hat kein Attribut wert."}}},
        {"no nr", true, dokument(VORDRUCK + "<Feld index=\"3\" wert=\"x\"/></Vordruck>"), 610301006,
         {{4, "XML Reader: Zeile 1 (Spalte 214): Feld hat kein Attribut nr."}}},
        {"no index", true, dokument(VORDRUCK + "<Feld nr=\"4000101\" wert=\"x\"/></Vordruck>"), 610301006,
         {{4, "XML Reader: Zeile 1 (Spalte 217): Feld 4000101 hat kein Attribut index."}}},
        {"Vordruck without lfdNr", true, dokument("<Vordruck><Feld nr=\"4000101\" index=\"1\" wert=\"x\"/></Vordruck>"),
         610301006, {{4, "XML Reader: Zeile 1 (Spalte 217): lfdNr in Feld 4000101 nicht numerisch"}}},
        {"Feld outside a Vordruck", true, dokument("<Feld nr=\"4000101\" index=\"1\" wert=\"x\"/>"), 610301006,
         {{3, "Zeile 1 (Spalte 207): Unbekanntes Element Feld in Jahressteuer wird ignoriert"},
          {4, "XML Reader: Zeile 1 (Spalte 207): lfdNr in Feld  nicht numerisch"}}},
        {"ZWS text read as NDS", true, dokument(FELD), 610301006,
         {{3, "Zeile 1 (Spalte 217): Unbekanntes Element Feld in Jahressteuer wird ignoriert"},
          {4, "XML Reader: Zeile 1 (Spalte 217): lfdNr in Feld  nicht numerisch"}}},
        {"two Kz in one Feld", true,
         dokument(VORDRUCK +
                  "<Feld nr=\"4000101\" index=\"1\" wert=\"x\"><Kz usb=\"1\"/><Kz usb=\"2\"/></Feld></Vordruck>"),
         610301006, {{4, "XML Reader: Zeile 1 (Spalte 252): Zu Viele Kz Elemente gefunden"}}},
        {"one Kz in each of two Felder", true,
         dokument(VORDRUCK + "<Feld nr=\"4000101\" index=\"1\" wert=\"x\"><Kz usb=\"1\"/></Feld>"
                             "<Feld nr=\"4000201\" index=\"1\" wert=\"y\"><Kz usb=\"1\"/></Feld></Vordruck>"),
         0, {}},
        {"unknown attributes and elements", true,
         dokument("<Vordruck lfdNr=\"1\" name=\"GewSt1A\" art=\"x\" " + XSI +
                  "><Feld nr=\"4000101\" index=\"1\" wert=\"x\" format=\"C\" lfdNr=\"1\"><Kz usb=\"1\" nr=\"2\" "
                  "sb=\"3\" wert=\"4\" z=\"5\"><Tief/></Kz><Neben/></Feld><Anders/></Vordruck>"),
         0,
         {{3, "Unbekanntes Attribut art in Vordruck wird ignoriert"},
          {3, "Unbekanntes Feldattribut lfdNr wird ignoriert"},
          {3, "Unbekanntes Attribut z in Kennzahl wird ignoriert"},
          {3, "Zeile 1 (Spalte 385): Unbekanntes Element Tief in Kennzahl wird ignoriert"},
          {3, "Zeile 1 (Spalte 398): Unbekanntes Element Neben in Feld wird ignoriert"},
          {3, "Zeile 1 (Spalte 414): Unbekanntes Element Anders in Vordruck wird ignoriert"}}},
        {"Vordruck in Vordruck", true, dokument("<Vordruck lfdNr=\"1\"><Vordruck/></Vordruck>"), 610301006,
         {{4, "XML Reader: Zeile 1 (Spalte 199): Element Vordruck darf nicht verschachtelt werden"}}},
        {"Kz in Kz", true,
         dokument(VORDRUCK + "<Feld nr=\"4000101\" index=\"1\" wert=\"x\"><Kz usb=\"1\"><Kz/></Kz></Feld></Vordruck>"),
         610301006, {{4, "XML Reader: Zeile 1 (Spalte 243): Element Kz darf nicht verschachtelt werden"}}},
    };
    // clang-format on
    pruefeFaelle(faelle);
}

// Two reads share one log here, one of each form, and the order of all their trace lines is
// checked at once.
TEST_F(ReaderTest, TraceLinesSurroundTheRead) {
    // A well-formed text without any known element is enough to pass through readZws and
    // readErklXmlDaten and back.
    lese(context.get(), "<a/>", false);
    // The root element is never closed, so this read fails. Its two leaving lines are expected all
    // the same: entry and exit stay paired on the error path.
    lese(context.get(), "<a>", true);
    const std::vector<std::string> erwartet = {
        "{{ Einstieg >>kavo::oxa2::ErklaerungssteuerReader::readZws<<",
        "{{ Einstieg >>kavo::oxa2::ErklaerungssteuerReader::readErklXmlDaten<<",
        "}} Ausstieg >>kavo::oxa2::ErklaerungssteuerReader::readErklXmlDaten<<",
        "}} Ausstieg >>kavo::oxa2::ErklaerungssteuerReader::readZws<<",
        "{{ Einstieg >>kavo::oxa2::ErklaerungssteuerReader::readNds<<",
        "{{ Einstieg >>kavo::oxa2::ErklaerungssteuerReader::readErklXmlDaten<<",
        "}} Ausstieg >>kavo::oxa2::ErklaerungssteuerReader::readErklXmlDaten<<",
        "}} Ausstieg >>kavo::oxa2::ErklaerungssteuerReader::readNds<<",
    };
    // Level 2 must hold exactly these eight lines. The error of the second read is logged at level
    // 4 and does not appear among them.
    EXPECT_EQ(erwartet, logTexte(2));
}

// Checks what ends up in the data list: which values are kept, under which occurrence and
// sub-area, and which sub-area texts could not be read as a number.
TEST_F(ReaderTest, ValuesAndSubAreas) {
    // A value with its identifier in short form, so that expectations can be written as plain
    // text.
    struct Wert {
        // Built as number/lfdNr.index, with @ and the sub-area behind it if there is one:
        // "4000101/1.2@3" is field 4000101, lfdNr 1, index 2 in sub-area 3. Vorsatz values are
        // listed too, as in "StNr/1.1".
        std::string kurzform;
        std::string wert;
        // std::find needs this to look for an expected pair among the values read.
        bool operator==(const Wert& o) const { return kurzform == o.kurzform && wert == o.wert; }
    };
    // Like Fall, but for reads that succeed and are judged by their values; the messages they log
    // are not compared.
    struct WerteFall {
        const char* beschreibung;
        bool nds;
        std::string text;
        // The order within this list has no meaning, and it has to be complete, as the number of
        // values is compared as well.
        std::vector<Wert> werte;
        // Fields whose sub-area text is no usable number, such as "x" or 2147483648. Even
        // -2147483648 belongs here, although it fits into 32 bits. Their values ("weg" in the
        // texts) do not appear in werte. An empty nr, by contrast, counts as having no sub-area.
        std::vector<std::string> nichtLesbar;  // Kurzform=text
    };
    // clang-format off
    const WerteFall faelle[] = {
        {"ZWS sub-areas end with their Usb", false,
         dokument("<Usb nr=\"3\"><Feld nr=\"4000101\" lfdNr=\"1\" index=\"2\" wert=\"in\"/></Usb>"
                  "<Feld nr=\"4000101\" lfdNr=\"1\" index=\"2\" wert=\"aus\"/>"),
         {{"4000101/1.2", "aus"}, {"4000101/1.2@3", "in"}}, {}},
        {"ZWS sub-area texts", false,
         dokument("<Usb nr=\"-2\"><Feld nr=\"4000101\" lfdNr=\"1\" index=\"1\" wert=\"minus zwei\"/></Usb>"
                  "<Usb nr=\"0\"><Feld nr=\"4000101\" lfdNr=\"1\" index=\"1\" wert=\"null\"/></Usb>"
                  "<Usb nr=\"+7\"><Feld nr=\"4000101\" lfdNr=\"-1\" index=\"+1\" wert=\"sieben\"/></Usb>"
                  "<Usb nr=\"x\"><Feld nr=\"4000101\" lfdNr=\"1\" index=\"1\" wert=\"weg\"/></Usb>"
                  "<Usb nr=\"-2147483648\"><Feld nr=\"4000101\" lfdNr=\"1\" index=\"1\" wert=\"weg\"/></Usb>"
                  "<Usb nr=\"2147483648\"><Feld nr=\"4000101\" lfdNr=\"1\" index=\"1\" wert=\"weg\"/></Usb>"
                  "<Usb nr=\"\"><Feld nr=\"4000101\" lfdNr=\"1\" index=\"1\" wert=\"keiner\"/></Usb>"),
         {{"4000101/1.1@-2", "minus zwei"}, {"4000101/1.1", "keiner"}, {"4000101/1.1@0", "null"},
          {"4000101/-1.1@7", "sieben"}},
         {"4000101/1.1=x", "4000101/1.1=-2147483648", "4000101/1.1=2147483648"}},
        {"NDS sub-areas from Kz", true,
         dokument(VORDRUCK + "<Feld nr=\"4000101\" index=\"3\" wert=\"mit\"><Kz usb=\"1\"/></Feld>"
                             "<Feld nr=\"4000201\" index=\"3\" wert=\"ohne\"/>"
                             "<Feld nr=\"4000301\" index=\"3\" wert=\"minus zwei\"><Kz usb=\"-2\"/></Feld>"
                             "<Feld nr=\"4000401\" index=\"3\" wert=\"weg\"><Kz usb=\"x1\"/></Feld></Vordruck>"
                             "<Vordruck lfdNr=\"4\"><Feld nr=\"4000101\" index=\"1\" wert=\"vier\"/></Vordruck>"),
         {{"4000101/2.3@1", "mit"}, {"4000101/4.1", "vier"}, {"4000201/2.3", "ohne"}, {"4000301/2.3@-2", "minus zwei"}},
         {"4000401/2.3=x1"}},
        {"texts are taken as they stand", false,
         dokument("<Vorsatz><StNr>  9181081508155 </StNr></Vorsatz>"
                  "<Feld nr=\"4000101\" lfdNr=\"1\" index=\"1\" wert=\" a &amp; b \"/>"
                  "<Feld nr=\"4000201\" lfdNr=\"1\" index=\"1\" wert=\"\">Inhalt wird nicht gelesen</Feld>"),
         {{"StNr/1.1", "  9181081508155 "}, {"4000101/1.1", " a & b "}, {"4000201/1.1", ""}}, {}},
    };
    // clang-format on
    FeldAuskunft behalten(&test::TestMetadaten::gewSt2018());
    // Kept over all rows and both forms, so a sub-area left open by one document would show in the
    // values of the next.
    ErklParser parser;
    for (const WerteFall& fall : faelle) {
        // Three runs for each row: one with a parser and answers of its own and two with the kept
        // ones. In the last run the field numbers have already been looked up, so reused answers
        // have to lead to the same values as new ones.
        for (FeldAuskunft* auskunft : {static_cast<FeldAuskunft*>(nullptr), &behalten, &behalten}) {
            SCOPED_TRACE(std::string(fall.beschreibung) + (auskunft == nullptr ? "" : ", kept answers"));
            const Gelesen gelesen = lese(context.get(), fall.text, fall.nds, &test::TestMetadaten::gewSt2018(),
                                         auskunft, auskunft == nullptr ? nullptr : &parser);
            // Stops the test on failure, because erklaerung() is null after a failed read and is
            // dereferenced right below.
            ASSERT_EQ(0, gelesen.rc);
            std::vector<Wert> werte;
            for (const auto& eintrag : gelesen.erklaerung()->getWerte())
                werte.push_back({getKurzform(eintrag.first), std::string(eintrag.second)});
            // The loop below looks for the expected values and would not notice surplus ones; the
            // equal count rules those out.
            ASSERT_EQ(fall.werte.size(), werte.size());
            for (const Wert& w : fall.werte) {
                // Searches instead of comparing by position, since the data list is ordered by
                // identifier and the table is not.
                EXPECT_NE(werte.end(), std::find(werte.begin(), werte.end(), w)) << w.kurzform << " = " << w.wert;
            }
            std::vector<std::string> nichtLesbar;
            for (const auto& e : gelesen.erklaerung()->getNotParsableUntersachbereiche()) {
                // An unreadable sub-area is held as -2 and its original text is kept beside it.
                // The short form shows no @ part in this case, whereas a sub-area given as "-2" in
                // the text is readable and appears as @-2.
                EXPECT_EQ(-2, e.first.getUsb());
                nichtLesbar.push_back(getKurzform(e.first) + "=" + e.second);
            }
            // Unlike the values, these are compared in order; the table lists them as they occur
            // in the text.
            EXPECT_EQ(fall.nichtLesbar, nichtLesbar);
        }
    }
}

// Each value is a single letter in document order, a to k, so the expected list shows at a glance
// where each occurrence has moved.
TEST_F(ReaderTest, FieldsInAnyOrderAreHeldInTheOrderOfTheirIdentifiers) {
    // Occurrences out of order, interleaved, in and out of sub-areas, known and
    // unknown fields: the read keeps each under its identifier, in the order of
    // the identifiers (name, then sub-area, then indices as numbers).
    const Gelesen gelesen =
        lese(context.get(),
             dokument("<Feld nr=\"4000201\" lfdNr=\"3\" index=\"1\" wert=\"a\"/>"
                      "<Feld nr=\"4000101\" lfdNr=\"2\" index=\"10\" wert=\"b\"/>"
                      "<Feld nr=\"4000201\" lfdNr=\"1\" index=\"1\" wert=\"c\"/>"
                      "<Feld nr=\"9999999\" lfdNr=\"1\" index=\"1\" wert=\"d\"/>"
                      "<Feld nr=\"4000101\" lfdNr=\"2\" index=\"2\" wert=\"e\"/>"
                      "<Usb nr=\"2\"><Feld nr=\"4000101\" lfdNr=\"1\" index=\"1\" wert=\"f\"/></Usb>"
                      "<Usb nr=\"1\"><Feld nr=\"4000101\" lfdNr=\"3\" index=\"1\" wert=\"g\"/>"
                      "<Feld nr=\"4000101\" lfdNr=\"1\" index=\"1\" wert=\"h\"/></Usb>"
                      "<Feld nr=\"4000201\" lfdNr=\"2\" index=\"1\" wert=\"i\"/>"
                      "<Feld nr=\"4000101\" lfdNr=\"2\" index=\"3\" wert=\"j\"/>"
                      "<Feld nr=\"4000101\" lfdNr=\"-1\" index=\"1\" wert=\"k\"/>"),
             false);
    // The data list is used next and exists after a successful read alone.
    ASSERT_EQ(0, gelesen.rc);
    std::vector<std::string> werte;
    // Collected in the order of iteration and not sorted here, since that order is what the test
    // is about.
    for (const auto& eintrag : gelesen.erklaerung()->getWerte()) {
        werte.push_back(getKurzform(eintrag.first) + "=" + std::string(eintrag.second));
    }
    // Sorted as text, 2.10 would stand before 2.2; as numbers the order is 2.2, 2.3, 2.10, with
    // -1.1 in front of them. The sub-area counts before the indices: 1.1@1 follows 2.10, which has
    // none, and 3.1@1 precedes 1.1@2.
    EXPECT_EQ((std::vector<std::string>{"4000101/-1.1=k", "4000101/2.2=e", "4000101/2.3=j", "4000101/2.10=b",
                                        "4000101/1.1@1=h", "4000101/3.1@1=g", "4000101/1.1@2=f", "4000201/1.1=c",
                                        "4000201/2.1=i", "4000201/3.1=a", "9999999/1.1=d"}),
              werte);
}

TEST_F(ReaderTest, CharactersOfEveryLengthAreReadAsGiven) {
    // UTF-8 of one to four bytes at the edges of each length, as value, as
    // Vorsatz text and as alias.
    const std::string zeichen =
        "a\x7F \xC2\x80 \xC3\x9F \xDF\xBF \xE0\xA0\x80 \xED\x9F\xBF \xEE\x80\x80 \xEF\xBF\xBD "
        "\xF0\x90\x80\x80 \xF0\x9F\x98\x80 \xF4\x8F\xBF\xBF z";
    // The same string goes in as element text and as two attribute values. It holds plain spaces
    // but no tab or line break, which XML would turn into spaces within an attribute. The
    // characters were also chosen without surrogates and without U+FFFE and U+FFFF, which XML
    // forbids.
    const Gelesen gelesen = lese(context.get(),
                                 dokument("<Vorsatz><StNr>" + zeichen +
                                          "</StNr></Vorsatz><Feld nr=\"4000101\" lfdNr=\"1\" index=\"1\" "
                                          "wert=\"" +
                                          zeichen + "\" alias=\"" + zeichen + "\"/>"),
                                 false);
    ASSERT_EQ(0, gelesen.rc);
    // A known field is held under its path from the metadata, not under its bare number. The two
    // indices are lfdNr and index.
    const OXAIdentifier feld("/GewSt1A/Allgemeine_Angaben/4000101", std::vector<long>{1, 1});
    // The text must come back byte for byte. A conversion that fails at one sequence length would
    // change or shorten it.
    EXPECT_EQ(zeichen, gelesen.erklaerung()->getWert(feld));
    EXPECT_EQ(zeichen, gelesen.erklaerung()->getPrivateKennnummer(feld));
    EXPECT_EQ(zeichen, gelesen.erklaerung()->getStNr());
}

// Follows each part of the envelope, from the header through the Vorsatz to the alias of a field,
// to the getter that hands it out.
TEST_F(ReaderTest, EnvelopeValuesAndAliases) {
    // A ZWS text that names each supported element once. It also contains a Zusatz and a
    // TeleNummer, both of which the reader has to leave out of the data list.
    const std::string text =
        "<Nutzdatenblock><NutzdatenHeader version=\"11\"><NutzdatenTicket>T-7</NutzdatenTicket>"
        "<Empfaenger id=\"F\">9181</Empfaenger><Hersteller><ProduktName>P</ProduktName>"
        "<ProduktVersion>1.2</ProduktVersion></Hersteller><DatenLieferant>L</DatenLieferant>"
        "<Zusatz><Info>nicht gelesen</Info></Zusatz></NutzdatenHeader><Nutzdaten>"
        "<Jahressteuererklaerung version=\"2\"><Vorsatz unterfallart=\"20\" ordNrArt=\"S\" vorgang=\"01\">"
        "<StNr>1</StNr><ID>2</ID><IDEhefrau>3</IDEhefrau><Zeitraum>2018</Zeitraum><Erstelldatum>20190315"
        "</Erstelldatum><Erstellzeit>103000</Erstellzeit><AbsName>N</AbsName><AbsStr>S</AbsStr>"
        "<AbsPlz>P</AbsPlz><AbsOrt>O</AbsOrt><Copyright>C</Copyright><TeleNummer>123</TeleNummer>"
        "<Rueckuebermittlung bescheid=\"ja\"><ArtRueckuebermittlung>INTERNET</ArtRueckuebermittlung>"
        "<SchluesselRueckuebermittlung>K</SchluesselRueckuebermittlung><AdresseRueckuebermittlung>A"
        "</AdresseRueckuebermittlung></Rueckuebermittlung></Vorsatz>"
        "<Feld nr=\"4000101\" lfdNr=\"1\" index=\"1\" wert=\"x\" alias=\"privat\"/>"
        "</Jahressteuererklaerung></Nutzdaten></Nutzdatenblock>";
    {
        const Gelesen gelesen = lese(context.get(), text, false);
        ASSERT_EQ(0, gelesen.rc);
        // The reference relies on the successful code asserted above and must not outlive gelesen,
        // through whose request the data list is reached.
        const OXAErklDaten& e = *gelesen.erklaerung();
        EXPECT_EQ("11", e.getHeaderVersion());
        EXPECT_EQ("T-7", e.getNutzdatenTicket());
        EXPECT_EQ("F", e.getEmpfaengerId());
        EXPECT_EQ("9181", e.getEmpfaenger());
        EXPECT_EQ("P", e.getProduktName());
        EXPECT_EQ("1.2", e.getProduktVersion());
        EXPECT_EQ("L", e.getDatenLieferant());
        // The Info text lies within a Zusatz, which the reader passes over with a warning, so none
        // of it may arrive here.
        EXPECT_TRUE(e.getZusatzInfos().empty());
        EXPECT_EQ("2", e.getErklVersion());
        EXPECT_EQ("20", e.getUnterfallart());
        EXPECT_EQ("S", e.getOrdNrArt());
        EXPECT_EQ("01", e.getVorgang());
        EXPECT_EQ("1", e.getStNr());
        EXPECT_EQ("2", e.getID());
        EXPECT_EQ("3", e.getIDEhefrau());
        EXPECT_EQ("2018", e.getZeitraum());
        EXPECT_EQ("20190315", e.getErstelldatum());
        EXPECT_EQ("103000", e.getErstellzeit());
        EXPECT_EQ("N", e.getAbsName());
        EXPECT_EQ("S", e.getAbsStr());
        EXPECT_EQ("P", e.getAbsPlz());
        EXPECT_EQ("O", e.getAbsOrt());
        EXPECT_EQ("C", e.getCopyright());
        // The text gives 123, but in the ZWS form this value is not taken over from the input. The
        // NDS read below is the counterpart.
        EXPECT_EQ("", e.getTeleNummer());
        EXPECT_EQ("ja", e.getBescheid());
        EXPECT_EQ("INTERNET", e.getArtRueckuebermittlung());
        EXPECT_EQ("K", e.getSchluesselRueckuebermittlung());
        EXPECT_EQ("A", e.getAdresseRueckuebermittlung());
        // The alias is stored under the identifier of its field, so it is found with the same path
        // and indices as the value.
        EXPECT_EQ("privat", e.getPrivateKennnummer(OXAIdentifier("/GewSt1A/Allgemeine_Angaben/4000101", {1, 1})));
    }
    // In the NDS form TeleNummer is taken from the input. It stays text, so the leading zero of
    // 0815 must survive.
    const Gelesen nds = lese(context.get(), dokument("<Vorsatz><TeleNummer>0815</TeleNummer></Vorsatz>"), true);
    ASSERT_EQ(0, nds.rc);
    EXPECT_EQ("0815", nds.erklaerung()->getTeleNummer());
}

// The request remembers which part of the source text holds the data. The range starts right
// behind the DatenTeil start tag and ends with the Nutzdatenblock: the line break and the two
// spaces before the block belong to it, the line break after the block does not.
TEST_F(ReaderTest, DataRangeOfTheRequest) {
    struct BereichFall {
        const char* beschreibung;
        std::string text;
        // Blank for a block without a DatenTeil around it and for a DatenTeil without a block;
        // neither is an error.
        std::string bereich;
        // Kept apart from the text because an empty range still counts as set. After a failed
        // read, by contrast, there is no range at all.
        bool gesetzt;
    };
    const BereichFall faelle[] = {
        {"data part around the block",
         "<T><Kopf/><DatenTeil>\n  <Nutzdatenblock><Nutzdaten/></Nutzdatenblock>\n</DatenTeil></T>",
         "\n  <Nutzdatenblock><Nutzdaten/></Nutzdatenblock>", true},
        {"block as the root", "<Nutzdatenblock><Nutzdaten/></Nutzdatenblock>", "", true},
        {"no data part and no root block", "<T><Nutzdatenblock/></T>", "", true},
        // A data part without a Nutzdatenblock holds no data to hand over.
        {"no block at all", "<T><DatenTeil><x/></DatenTeil></T>", "", true},
        // Former bug: the parser counts its offsets behind a byte-order mark,
        // and the range lay three bytes before the block.
        {"byte-order mark before the document",
         "\xEF\xBB\xBF<T><Kopf/><DatenTeil>\n  <Nutzdatenblock><Nutzdaten/></Nutzdatenblock>\n</DatenTeil></T>",
         "\n  <Nutzdatenblock><Nutzdaten/></Nutzdatenblock>", true},
    };
    // The offsets of a kept parser start anew with every document.
    ErklParser parser;
    for (const BereichFall& fall : faelle) {
        // Each document is read with a new parser and then with the kept one. Offsets that ran on
        // from the document before would cut the wrong piece out of the text.
        for (ErklParser* p : {static_cast<ErklParser*>(nullptr), &parser}) {
            SCOPED_TRACE(std::string(fall.beschreibung) + (p == nullptr ? "" : ", kept parser"));
            const Gelesen gelesen =
                lese(context.get(), fall.text, false, &test::TestMetadaten::gewSt2018(), nullptr, p);
            // Range and data list exist after a successful read alone, so the checks below make no
            // sense without this.
            ASSERT_EQ(0, gelesen.rc);
            ASSERT_NE(nullptr, gelesen.erklaerung());
            EXPECT_EQ(fall.gesetzt, gelesen.request->hasQuellBereich());
            // An empty range must be valid as well, so that callers can tell it from one that does
            // not fit the text.
            EXPECT_TRUE(gelesen.request->isQuellBereichGueltig());
            EXPECT_EQ(fall.bereich, gelesen.request->getQuellBereichText());
        }
    }
    // A text without any declaration is still read successfully and gives a data list, just one
    // without values.
    const Gelesen leer = lese(context.get(), "<T/>", true);
    ASSERT_EQ(0, leer.rc);
    EXPECT_TRUE(leer.erklaerung()->getWerte().empty());
}

// The read reports its start, its progress at some of the fields and its end, measured in bytes of
// the text.
TEST_F(ReaderTest, ProgressOfTheReadPhase) {
    std::string felder;
    // With 130 fields the second report within the text, due at field 129 = 1 + 128, is reached,
    // and one more field follows that must not report. The differing index keeps the fields from
    // being duplicates.
    for (int i = 1; i <= 130; ++i) {
        felder += "<Feld nr=\"4002320\" lfdNr=\"1\" index=\"" + std::to_string(i) + "\" wert=\"w\"/>";
    }
    const std::string text = dokument(felder);
    // The total in each report and also the position of the last one, which has to reach the full
    // length exactly.
    const int laenge = static_cast<int>(text.size());
    ASSERT_EQ(0, lese(context.get(), text, false).rc);
    const std::vector<ProgressReport> berichte = host.progressReports();
    // Start, field 1, field 129 and end. Asserted because the checks below index into the vector.
    ASSERT_EQ(4u, berichte.size());
    EXPECT_EQ((ProgressReport{10, 0, laenge}), berichte[0]);
    // The first and the 129th field report the offset of their start tag's end.
    const int erstes = static_cast<int>(text.find("/>", text.find("<Feld")) + 2);
    // The quoted number occurs once in the text, which makes it a fixed point for finding the end
    // of this tag.
    const std::size_t start129 = text.find("index=\"129\"");
    // The 2 steps over the closing "/>", since the reported offset is that of the first byte
    // behind the tag.
    const int hundertneunundzwanzigstes = static_cast<int>(text.find("/>", start129) + 2);
    EXPECT_EQ((ProgressReport{10, erstes, laenge}), berichte[1]);
    EXPECT_EQ((ProgressReport{10, hundertneunundzwanzigstes, laenge}), berichte[2]);
    EXPECT_EQ((ProgressReport{10, laenge, laenge}), berichte[3]);
    // The reporter has to be given back to the host once the read is over, or it would stay alive
    // in the host's count.
    EXPECT_EQ(0, host.liveObjects(plugin2::iface::FACTORY_PROGRESS_REPORTER));

    // A failed read reports its start only; without a reporter there is none.
    host.clearProgressReports();
    // The element is never closed, so the error arises at the end of the input, after the start
    // has been reported.
    EXPECT_EQ(610301006, lese(context.get(), "<a>", false).rc);
    // The text "<a>" has 3 bytes, hence a total of 3. A final report of 3 out of 3 would claim a
    // completed read and must be absent.
    EXPECT_EQ((std::vector<ProgressReport>{{10, 0, 3}}), host.progressReports());
    // The reporter is released on the error path too.
    EXPECT_EQ(0, host.liveObjects(plugin2::iface::FACTORY_PROGRESS_REPORTER));
    host.clearProgressReports();
    // From here on the host offers no progress reporter, and the read has to manage without one.
    host.setServiceOffered(plugin2::iface::FACTORY_PROGRESS_REPORTER, false);
    // The same text as above, so the missing service must not change the result.
    EXPECT_EQ(0, lese(context.get(), text, false).rc);
    EXPECT_TRUE(host.progressReports().empty());
}

// Metadata that cannot answer for want of memory.
class ErschoepfteMetadaten : public test::TestMetadaten {
public:
    // Knows the field of FELD and gives a path for it, so that the reader gets far enough to ask
    // for its parameters.
    ErschoepfteMetadaten() : test::TestMetadaten({"GewSt1A"}, {test::TestFeld{"4000101", "/GewSt1A/x/4000101"}}) {}
    boost::any getWertParams(const std::string&, const std::vector<boost::any>&) const override {
        // Throws in the middle of parsing, while the reader is handling the field, and so has to
        // pass through the parser on its way out.
        throw std::bad_alloc();
    }
};

// Former fault: a std::bad_alloc in the handler was taken for a document that
// is not XML (610301006). It leaves the reader, for the service's guard to
// answer 610001032, and a kept parser serves the next read.
TEST_F(ReaderTest, RunningOutOfMemoryIsNoFaultOfTheDocument) {
    // Outlives the failed read but is not used in the second one, which gets the ordinary
    // metadata.
    const ErschoepfteMetadaten erschoepft;
    ErklParser parser;
    leereLog();
    // The exception itself must reach the caller; a return code in its place would make a shortage
    // of memory look like an error in the document.
    EXPECT_THROW(lese(context.get(), dokument(FELD), false, &erschoepft, nullptr, &parser), std::bad_alloc);
    // One error line is expected, and it names the method. It lacks the "XML Reader:" prefix that
    // the document errors carry. The blank at its end is part of the text.
    EXPECT_EQ((std::vector<std::string>{"kavo::oxa2::ErklaerungssteuerReader::readErklXmlDaten: Nicht genuegend "
                                        "Arbeitsspeicher "}),
              logTexte(4));
    // The kept parser was interrupted within a field. Reading the same text again has to start
    // anew and must not report a nested element or a duplicate.
    EXPECT_EQ(0, lese(context.get(), dokument(FELD), false, &test::TestMetadaten::gewSt2018(), nullptr, &parser).rc);
}

TEST_F(ReaderTest, WithoutLoggerTheResultIsTheSame) {
    // Must come before the reads, which are then given no logger to write to.
    host.setServiceOffered(plugin2::iface::FACTORY_LOGGER, false);
    // The error code must not depend on whether its message can be logged. The two blocks lie
    // directly under the root here, without a DatenTeil, and are counted all the same.
    EXPECT_EQ(610301110, lese(context.get(), "<T><Nutzdatenblock/><Nutzdatenblock/></T>", false).rc);
    EXPECT_EQ(0, lese(context.get(), dokument("<Feld nr=\"9\" lfdNr=\"1\" index=\"1\" wert=\"x\"/>"), false).rc);
    // Confirms that the service was really switched off; with a logger at least the error above
    // would have been recorded.
    EXPECT_TRUE(logZeilen().empty());
}

// A null pointer for the metadata is allowed: the read succeeds and treats the field as unknown.
TEST_F(ReaderTest, WithoutMetadataFieldsKeepTheirNumbers) {
    const Gelesen gelesen = lese(context.get(), dokument(FELD), false, nullptr);
    ASSERT_EQ(0, gelesen.rc);
    // Without metadata there is no path, so the number itself is the name under which the value is
    // found.
    EXPECT_EQ("x", gelesen.erklaerung()->getWert(OXAIdentifier("4000101", {1, 1})));
    // Column 217 lies right behind the field: the body of dokument() starts at column 168 and FELD
    // is 49 characters long.
    EXPECT_EQ((std::vector<std::string>{"Zeile 1 (Spalte 217): Feld 4000101 unbekannt"}), logTexte(3));
}

TEST_F(ReaderTest, FieldWithoutPathInTheMetadata) {
    // The metadata lists the field, unlike in the test before, so the reader takes another way to
    // the same key.
    const test::TestMetadaten metadaten({"GewSt1A"}, {test::TestFeld{"4000101", ""}});
    const Gelesen gelesen = lese(context.get(), dokument(FELD), false, &metadaten);
    ASSERT_EQ(0, gelesen.rc);
    // The value is not lost: it is held under the bare number, as for an unknown field.
    EXPECT_EQ("x", gelesen.erklaerung()->getWert(OXAIdentifier("4000101", {1, 1})));
    // The message tells the two cases apart: here it speaks of the value type of the field, where
    // an unlisted number is simply called unknown.
    EXPECT_EQ((std::vector<std::string>{"Zeile 1 (Spalte 217): Feldwert-Typ vom Feld 4000101 unbekannt"}), logTexte(3));
}

}  // namespace
}  // namespace kavo::oxa2
