/*
 * Turns error numbers into German texts by looking them up in one constant table. The table is
 * built on first use and shared by every MessageTexts object, as the class holds no data of its
 * own. A lookup fills in a text in either case, and its return value tells whether the number was
 * known.
 */
#include "standin/MessageTexts.h"

namespace kavo::plugin2::standin {

// Hands out a reference to the shared table, not a copy; it stays valid until the static objects
// are destroyed at program end.
const std::map<int, std::string>& MessageTexts::alle() {
    // A function-local static is initialised once, even when several threads arrive together, and
    // is only read afterwards, so no lock is needed. Each number may appear once: a map silently
    // keeps a single entry for a repeated key. Long texts are split into adjacent literals that
    // the compiler joins, so the blank at the end of a part is needed to separate the words.
    // Limits such as 50 or 2997 characters are plain wording here and do not follow a changed
    // check.
    static const std::map<int, std::string> texts = {
        // Findings of the envelope and data-block checks.
        {6, "Das Copyright fehlt."},
        {10010, "Das Finanzamt im NutzdatenHeader stimmt nicht mit dem Finanzamt der Steuernummer überein."},
        {10150,
         "Die Art der Rückübermittlung ist unzulässig: bei gewünschter Bescheidabholung ist nur "
         "\"INTERNET\" erlaubt, sonst muss sie leer sein."},
        {10151, "Das Attribut bescheid des Elements Rueckuebermittlung fehlt."},
        {10152, "Das Attribut bescheid des Elements Rueckuebermittlung muss \"ja\" oder \"nein\" lauten."},
        {10153, "Für die Bescheidabholung fehlt der Schlüssel für die Rückübermittlung."},
        {10155, "Ein Schlüssel für die Rückübermittlung ist angegeben, obwohl keine Bescheidabholung gewünscht ist."},
        {10158, "Eine Adresse für die Rückübermittlung ist angegeben, obwohl keine Bescheidabholung gewünscht ist."},
        {10411, "Das Copyright ist länger als 50 Zeichen."},
        {10412, "Die Art der Rückübermittlung ist länger als 10 Zeichen."},
        {10413, "Der Schlüssel für die Rückübermittlung ist länger als 2997 Zeichen."},
        {10414, "Die Adresse für die Rückübermittlung ist länger als 290 Zeichen."},
        {10421, "Die Versionsnummer des Datensatzes fehlt."},
        {10422, "Im NutzdatenHeader ist kein Finanzamt als Empfänger angegeben."},
        {10432, "Die Versionsnummer des Datensatzes ist ungültig."},
        {10441,
         "Die Erklärung ist als digital signiert gekennzeichnet, wurde aber nicht authentifiziert "
         "übermittelt."},
        {10442,
         "Die Erklärung wurde authentifiziert übermittelt, ist aber nicht als digital signiert "
         "gekennzeichnet."},
        // Result codes.
        {610001001, "Die Nutzdaten liegen nicht im erwarteten Format vor."},
        {610001002, "Bei der Prüfung der Daten wurden Fehler gefunden."},
        {610001003, "Bei der Prüfung der Daten wurden Hinweise gefunden."},
        {610001008, "Zu der Anfrage liegen keine Daten vor."},
        {610001017, "Inkonsistenter Zustand: die Daten liegen nicht im erwarteten Format vor."},
        {610001019, "Ein Test-Datum in den Einstellungen ist nur für Testfälle zulässig."},
        {610001032, "Interner Fehler bei der Verarbeitung."},
        {610001038, "Der Empfänger im NutzdatenHeader ist ungültig."},
        {610001048, "Der Schlüssel für die Rückübermittlung ist ungültig."},
        {610001861, "Das Test-Datum in den Einstellungen ist ungültig."},
        {610001865, "Ein Nutzdatenticket kommt mehrfach vor."},
        {610301001, "Die Daten konnten nicht als NDS-XML geschrieben werden."},
        {610301006, "Die Eingabedaten sind kein gültiges XML des Übertragungsformats."},
        {610301106, "Die Nutzdaten enthalten ein Feld, das nur das System einfügen darf."},
        {610301109, "Die Eingabedaten enthalten ein Element zu oft."},
        {610301110, "Mehr als ein Nutzdatenblock gefunden; Sammeldaten sind nicht erlaubt."},
        {610501004, "Die PDF-Datei für den Ausdruck kann nicht angelegt oder beschrieben werden."},
        // Result codes of the print engine.
        {610501101, "Die Druckvorlage ist leer, nicht lesbar oder unzulässig."},
        {610501102, "Die Druckvorlage nennt eine Klasse, die nicht erzeugt werden kann."},
        {610501103, "Die PDF-Datei konnte nicht erstellt oder geschrieben werden."},
    };
    return texts;
}

// Example: 10421 gives its stored text and true, while 7 gives "Zu der Fehlernummer 7 ist kein
// Text hinterlegt." and false.
bool MessageTexts::getText(std::string& text, int nummer) const {
    const std::map<int, std::string>& texts = alle();
    auto it = texts.find(nummer);
    if (it == texts.end()) {
        // The substitute names the number, so a caller that ignores the result still shows
        // something useful.
        text = "Zu der Fehlernummer " + std::to_string(nummer) + " ist kein Text hinterlegt.";
        return false;
    }
    // Copied, so the caller may change its string without touching the table.
    text = it->second;
    return true;
}

}  // namespace kavo::plugin2::standin
