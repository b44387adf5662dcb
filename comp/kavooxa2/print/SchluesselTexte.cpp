// The legal-form and religion texts of BasicIteratorAttendant.
#include <map>

#include "kavooxa2/HostLogging.h"
#include "kavooxa2/print/IteratorAttendants.h"
#include "util/Conversion.h"
#include "util/NumberText.h"

namespace kavo::print2 {

namespace {

// Serves as the answer for keys that are not found and also as a cell in the religion table, where
// it marks a key that has no text for that period.
const char* const UNBEKANNT = "Schlüssel unbekannt";

// The table is built on the first call and then shared; callers get a reference to it. Numbers
// without an entry, such as 17 or 18, are left to the caller, which answers them with UNBEKANNT.
const std::map<int, const char*>& rechtsformen() {
    static const std::map<int, const char*> tabelle = {
        {11, "Hausgewerbetreibende oder gleichgestellte Person nach dem Heimarbeitergesetz"},
        {12,
         "Sonstige(r) Einzelgewerbetreibende(r) (außer Hausgewerbetreibende oder gleichgestellte Person nach dem "
         "Heimarbeitergesetz)"},
        {13, "Land- oder Forstwirt"},
        {14, "Angehörige(r) der freien Berufe"},
        {15, "Sonstige selbstständig tätige Person"},
        {16, "Person mit Beteiligungen an gewerbl. Personengesellschaften"},
        {19, "Sonstige natürliche Person"},
        {20, "Atypische stille Gesellschaft"},
        {21, "Offene Handelsgesellschaft"},
        {22, "Kommanditgesellschaft"},
        {23, "GmbH u. Co. KG"},
        {24, "GmbH u. Co. OHG"},
        {25, "Aktiengesellschaft u. Co. KG"},
        {26, "Aktiengesellschaft u. Co. OHG"},
        {27, "Gesellschaft des bürgerlichen Rechts"},
        {28, "Europäische wirtschaftliche Interessenvereinigung"},
        {29, "Sonstige Personengesellschaft (z.B. Grundstücksgemeinschaft o.Ä.)"},
        {31, "Aktiengesellschaft"},
        {32, "Kommanditgesellschaft auf Aktien"},
        {33, "Kolonialgesellschaft"},
        {34, "Bergrechtliche Gewerkschaft"},
        {35, "Gesellschaft mit beschränkter Haftung"},
        {36, "Europäische Aktiengesellschaft"},
        {37, "Unternehmergesellschaft (haftungsbeschränkt)"},
        {39, "Sonstige Kapitalgesellschaft"},
        {41, "Kreditgenossenschaft, die Kredite ausschließlich an ihre Mitglieder gewährt"},
        {42,
         "Zentralkasse, die Kredite ausschließlich an ihre Mitglieder gewährt und sich auf genossenschaftl. "
         "Aufgaben beschränkt"},
        {43, "Landwirtschaftl. Nutzungs- oder Verwaltungsgenossenschaft"},
        {44, "Realgemeinde"},
        {45, "SCE Europäische Genossenschaft"},
        {49, "Andere Erwerbs- oder Wirtschaftsgenossenschaft"},
        {51, "Versicherungsverein auf Gegenseitigkeit"},
        {59, "Sonstige juristische Person des privaten Rechts"},
        {61, "Nichtrechtsfähiger Verein, Anstalt, Stiftung oder anderes Zweckvermögen"},
        {71, "Staatsbank"},
        {72, "Öffentliche oder unter Staatsaufsicht stehende Sparkasse"},
        {73, "Sonstige Kreditanstalt des öffentlichen Rechts"},
        {74, "Öffentl.-rechtl. Versorgungs-, Verkehrs- oder Hafenbetrieb"},
        {79, "Sonstiger Betrieb gewerblicher Art von jur. Personen des öffentlichen Rechts"},
        {81, "Gebietskörperschaft"},
        {82, "Öffentl.-rechtl. Religionsgemeinschaft"},
        {83, "Sonstige juristische Personen des öffentlichen Rechts"},
        {91, "Ausländische Körperschaft"},
        {92, "Ausländische Personengesellschaft"},
        {99, "Sonstige ausländische Rechtsform"},
    };
    return tabelle;
}

// One religion key with its two wordings. getReligionText picks ab2012 for years from 2012 on and
// vor2012 for earlier ones. UNBEKANNT in one of the two means that the key has no text in that
// period: "06" gives "evangelisch-uniert" for 2011 and "Schlüssel unbekannt" for 2012.
struct Religion {
    const char* ab2012;
    const char* vor2012;
    // Before this year the old text is "Schlüssel unbekannt" too (0: always known).
    int bekanntAb;
};

// The keys are texts and must match exactly, so "1" does not find "01". "10" has no entry because
// getReligionText answers it before it looks here. bekanntAb matters only before 2012: "24" is
// unknown for 2005, "jüdische Gemeinde Hamburg" from 2006 to 2011 and "Jüdische Gemeinde Hamburg"
// after that.
const std::map<std::string, Religion>& religionen() {
    static const std::map<std::string, Religion> tabelle = {
        {"01", {"Evangelisch-lutherisch", "evangelisch-lutherisch", 0}},
        {"02", {"Evangelisch", "evangelisch", 0}},
        {"03", {"Römisch-katholisch", "römisch-katholisch", 0}},
        {"04", {"Altkatholisch", "altkatholisch", 0}},
        {"05", {"Evangelisch-reformiert", "evangelisch-reformiert", 0}},
        {"06", {UNBEKANNT, "evangelisch-uniert", 0}},
        {"07", {"Französisch-reformiert", "franz. reformiert", 0}},
        {"08", {UNBEKANNT, "israelitisch", 0}},
        {"09", {UNBEKANNT, "jüdisch", 0}},
        {"11", {"nicht kirchensteuerpflichtig", "keine Religion", 0}},
        {"12", {"Israelitische Religionsgemeinschaft Württemberg", "israelitisch-württembergisch", 0}},
        {"13", {"Freireligiöse Landesgemeinde Baden", "freireligiös - badisch", 0}},
        {"14", {"Freireligiöse Landesgemeinde Pfalz", "freireligiös - Pfalz", 0}},
        {"15", {"Freireligiöse Gemeinde Mainz", "freireligiös - Mainz", 0}},
        {"16", {"Freie Religionsgemeinschaft Alzey", "freie Religionsgemeinschaft Alzey", 0}},
        {"17", {"Freireligiöse Gemeinde Offenbach", "freireligiöse Gemeinde Offenbach", 0}},
        {"18", {"Jüdische Gemeinde Frankfurt (Hessen)", "israelitische Kultussteuer Frankfurt", 0}},
        {"19", {"Jüdische Gemeinden im Landesverband Hessen", "israelitische Kultussteuer Land Hessen", 0}},
        {"20", {"Evangelisch-reformierte Kirche Bückeburg", "evangelisch-reformierte Kirche Bückeburg", 2000}},
        {"21", {"Evangelisch-reformierte Kirche Stadthagen", "evangelisch-reformierte Kirche Stadthagen", 2000}},
        {"22", {"Evangelisch-reformierte Gemeinde Göttingen", "evangelisch-reformierte Gemeinde Göttingen", 2000}},
        {"23", {"Jüdische Gemeinde Hannover", "jüdische Gemeinde Hannover", 2000}},
        {"24", {"Jüdische Gemeinde Hamburg", "jüdische Gemeinde Hamburg", 2006}},
        {"25", {"Israelitische Religionsgemeinschaft Baden", UNBEKANNT, 0}},
        {"26", {"Landesverband der israelitischen Kultusgemeinden in Bayern", UNBEKANNT, 0}},
        {"27", {"Jüdische Kultusgemeinden Bad Kreuznach und Koblenz", UNBEKANNT, 0}},
        {"28", {"Israelitisch (Saarland)", UNBEKANNT, 0}},
        {"29", {"Nordrhein-Westfalen: Israelitisch (jüdisch)", UNBEKANNT, 0}},
    };
    return tabelle;
}

// "0100402", "0100410" to "0100421", "0101002" and "0101010" to "0101021"
// name a religion whose free text (key "10") stands 20 numbers further on.
std::string begleitKennzahl(const std::string& kennzahl) {
    // The length check comes first because the code below reads the characters at 5 and 6
    // directly. An empty result means that there is no companion number.
    if (kennzahl.size() != 7 || kennzahl.compare(0, 3, "010") != 0) return std::string();
    const std::string gruppe = kennzahl.substr(3, 2);
    if (gruppe != "04" && gruppe != "10") return std::string();
    // Worked out before the two characters are known to be digits; the value is not used until the
    // next line has checked them.
    const int rest = (kennzahl[5] - '0') * 10 + (kennzahl[6] - '0');
    if (kennzahl[5] < '0' || kennzahl[5] > '9' || kennzahl[6] < '0' || kennzahl[6] > '9') return std::string();
    // Lets 2 and 10 to 21 through: "0100402" gives 2 and passes, "0100405" gives 5 and ends here.
    if (rest != 2 && (rest < 10 || rest > 21)) return std::string();
    // The conversion drops the leading zero: "0100410" becomes 100410, then 100430.
    const int zahl = kavo::util::fromString<int>(kennzahl) + 20;
    std::string text = std::to_string(zahl);
    // Puts the leading zero back, so 100430 becomes "0100430". The largest number possible here is
    // 101021 + 20 = 101041, so the text has six digits and the subtraction cannot go below zero.
    return std::string(7 - text.size(), '0') + text;
}

}  // namespace

std::string BasicIteratorAttendant::getRechtsformText(const FeldRef& field) {
    const std::string& wert = field->getValueText();
    // Text that is not an integer, including a value the check refuses for being empty, is
    // answered here and never converted.
    if (!kavo::util::isInteger(wert)) return UNBEKANNT;
    // The default 0 is not a key of the table, so a number that cannot be converted ends as
    // UNBEKANNT like one that has no entry.
    const auto it = rechtsformen().find(kavo::util::fromStringOrDefault<int>(wert, 0));
    return it == rechtsformen().end() ? UNBEKANNT : it->second;
}

std::string BasicIteratorAttendant::getReligionText(FormatState* state, const FeldRef& field, int year) {
    BaseIntrusivePtr<DataSetServiceKAVODataImpl> service;
    // The service is used only for key "10", yet it is required for all keys: without it the
    // result is an empty text, not UNBEKANNT.
    if (!getDataSetService(state, service)) return std::string();
    const std::string& schluessel = field->getValueText();
    const std::string& kennung = field->getKennung();
    // Keeps what follows the last slash, so a Kennung ending in "/0100402" gives "0100402"; one
    // without a slash is used whole.
    const std::size_t strich = kennung.rfind('/');
    const std::string kennzahl = strich == std::string::npos ? kennung : kennung.substr(strich + 1);
    kavo::oxa2::logToHost(kavo::oxa2::LOG_STUFE_INFO, "Veranlagerungszeitraum fuer Religion: " + std::to_string(year));
    const std::string begleiter = begleitKennzahl(kennzahl);
    kavo::oxa2::logToHost(kavo::oxa2::LOG_STUFE_INFO, "Religionskey wird ersetzt");
    // Key "10" stands for a religion entered as free text, so the answer comes from the companion
    // field and not from the table.
    if (schluessel == "10") {
        kavo::oxa2::logToHost(kavo::oxa2::LOG_STUFE_INFO, "freieReligionField gelesen.");
        BaseIntrusivePtr<DataField> frei;
        // frei may be used only after findDataField has returned true; the test for an empty
        // number keeps the search from running without one.
        if (!begleiter.empty() && service->findDataField(begleiter, frei)) return frei->getValueText();
        // Reached when the number has no companion or the companion field is not found. The
        // spelling follows the table, where many older texts begin with a small letter.
        return year < 2012 ? "sonstige" : "Sonstige";
    }
    const auto it = religionen().find(schluessel);
    if (it == religionen().end()) return UNBEKANNT;
    // The newer wording is chosen before bekanntAb is looked at, so that limit affects only years
    // before 2012. With bekanntAb 0 the comparison below does not hold for any real year.
    if (year >= 2012) return it->second.ab2012;
    return year < it->second.bekanntAb ? UNBEKANNT : it->second.vor2012;
}

}  // namespace kavo::print2
