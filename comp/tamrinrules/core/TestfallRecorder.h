#pragma once

// TestfallRecorder: writes a whole validation call as a test case, for
// diagnosis. The validator shell builds it (with an ErgebnisWrapper as the
// result sink) only when the host's debug level is on; its destructor, at
// the end of the call, normal or by exception, logs one debug line:
//
//   Validierungsergebnis (A_D_V W): <Testfall aktiv="ja" nr="0" beschreibung=""
//   methodName="checkAll"><ApplBed appl="..."/>...<Modus .../><Daten><Feld
//   name="/[]/F[1]/x[2]"/></Daten><Ergebnis><Fehler name="..." meldungsart="Fehler"
//   id="..." regel="..." kategory="WERT_FEHLER" fehlerText="..."/></Ergebnis></Testfall>
//
// (one line, no XML declaration). Every attribute value is XML-escaped. The
// data values themselves are not written. Findings come from the result sink
// when it is an ErgebnisWrapper.
//
// Holds copies of the field set, the condition map and the mode; the data,
// the sink, the logger and the metadata view are not owned and must live
// until the recorder is destroyed. The destructor never throws: a failure
// while the record is built is logged as "<header>Beim Erstellen der
// Debug-Ausgabe fliegt folgende Exception: " instead.

#include <map>
#include <set>
#include <string>

#include "tamrinrules/base/RuntimeInterfaces.h"

namespace tamrinrules_37_0 {

class IMetaDataValidierung;

class TestfallRecorder {
public:
    TestfallRecorder(IDaten* daten, IErgebnis* wrapper, const std::set<const IIdentifier*>& felder,
                     const std::map<std::string, IApplikationsBed*>& applikationsBedingungen,
                     const ValidierungsModus& modus, ILogger* logger, IMetaDataValidierung* meta, bool checkAll);
    TestfallRecorder(const TestfallRecorder&) = delete;
    TestfallRecorder& operator=(const TestfallRecorder&) = delete;
    virtual ~TestfallRecorder();

    // The text form of an identifier in the record, for example
    // /[]/F[1]/G[]/x[2] for the path /F/G/x with the indices 1, 2 and no USB.
    static std::string textForm(const IIdentifier& identifier);

private:
    void schreibe() const;
    std::string kopf() const;
    std::string testfall() const;

    IDaten* daten_;
    IErgebnis* wrapper_;
    std::set<const IIdentifier*> felder_;
    std::map<std::string, IApplikationsBed*> applikationsBedingungen_;
    ValidierungsModus modus_;
    ILogger* logger_;
    IMetaDataValidierung* meta_;
    bool checkAll_;
};

}  // namespace tamrinrules_37_0
