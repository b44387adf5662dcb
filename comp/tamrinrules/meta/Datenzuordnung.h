#pragma once

// The assignment and takeover queries of a data kind, reached through the
// data kind's getWertParams:
//
//   "ZuordnungEinfuelldaten"        [source values, target values] (value maps
//       by value): per applicable assignment query one list of assignments
//   "ZuordnungBenoetigteZielFelder" [IDaten*, IErgebnis*, optional ILogger*]:
//       validates the source data and, without findings of category 1,
//       collects the target occurrences the matching queries need
//   "EinfuelldatenAusVorjahr"       [IDaten*, value map*, IDefdatenSteuernummer*,
//       value map* of the values that cannot be taken]
//   "DatenuebernahmeInnerhalbVonVZ" [IDaten*, IDefdatenSteuernummer*, value map*
//       of the values that cannot be taken]
//       both: one single assignment (group 1) per takeable value, in the
//       iteration order of the data
//
// A value map is a std::map<const IIdentifier*, std::string>. Its keys are
// compared by value here (path, indices, USB number), never by address, so
// results do not depend on where the caller's identifiers live; of several
// equal keys the one with the smallest value text stays.
//
// Ownership: the caller owns the MetaZuordnung objects of a result (and their
// identifiers); the identifiers of the required-target set belong to the
// queries. The invalid-value map receives the data's own identifier
// pointers, valid as long as the data is unchanged.
//
// Failures are std::runtime_error with the texts at the functions; parameter
// checks run first, in the order listed. A failure deletes every assignment
// made so far. The queries are reentrant; concurrent calls must not share a
// receiver, logger or invalid-value map.

#include <map>
#include <set>
#include <string>
#include <vector>

#include <boost/any.hpp>

#include "tamrinrules/base/MetaInterfaces.h"
#include "tamrinrules/base/RtInternalIdentifier.h"
#include "tamrinrules/base/RuntimeInterfaces.h"
#include "tamrinrules/meta/ZuordnungsAbfrage.h"

namespace tamrinrules_37_0 {

class MetaDatenartVZApp;

using Wertemap = std::map<const IIdentifier*, std::string>;
using Zuordnungsliste = std::vector<std::vector<const IMetaZuordnung*>>;

// "Anzahl der zusaetzlich zum Schluessel uebergebenen Parameter muss 2 sein";
// "Der erste/zweite zusaetzlich zum Schluessel uebergebene Parameter muss die
// Quellfelder/Zielfelder enthalten und darf nicht empty sein."; "Die
// zusaetzlich zum Schluessel uebergebenen Parameter muessen vom Typ
// std::map<PIIdentifier, std::string> sein."; then the value checks of
// pruefeWerte (source values first) and the errors of the queries.
Zuordnungsliste zuordnungEinfuelldaten(IQuelldatenartDefinition* def, const std::vector<boost::any>& params);

// True, with `out` left empty, when the source validation reported a finding
// of category 1; else whether any query names a field of the data. Texts:
// "Anzahl der zusaetzlich zum Schluessel uebergebenen Parameter muss zwei
// oder drei sein.", the empty-parameter texts of the first two and the
// type texts "Der erste/zweite/dritte zusaetzlich zum Schluessel uebergebene
// Parameter muss vom Typ IDaten*/IErgebnis*/const ILogger* sein." (a held
// null data or receiver pointer counts as empty; the logger may be given as
// ILogger* or const ILogger*).
bool zuordnungBenoetigteZielFelder(IQuelldatenartDefinition* def, const std::vector<boost::any>& params,
                                   std::set<const IIdentifier*>& out);

// "Anzahl der zusaetzlich zum Schluessel uebergebenen Parameter muss 4 sein",
// "Die zum Schluessel uebergebenen Parameter duerfen nicht null sein." (also
// for a held null data or map pointer) and the type texts of the four
// parameters. The second parameter takes no part in the computation.
Zuordnungsliste einfuelldatenAusVorjahr(const MetaDatenartVZApp* app, const std::vector<boost::any>& params);
// The same checks for three parameters ("... muss 3 sein.").
Zuordnungsliste datenuebernahmeInnerhalbVonVZ(const MetaDatenartVZApp* app, const std::vector<boost::any>& params);

// "Fuer das Feld <path> wurde ein ungueltiger Wert uebergeben. Der Leerstring
// und nur aus Leerzeichen bestehende Werte sind nicht erlaubt." for an empty
// or blank value (blanks, tabs, line feeds, carriage returns); then
// pruefeFeldwert, in map order.
void pruefeWerte(const InterneWerte& werte, const IMetaDatenartVZApp* meta);
// "Feld <path> unbekannt.", the index count, then the field's "Validierung"
// failure.
void pruefeFeldwert(const RtInternalIdentifier& id, const IMetaDatenartVZApp* meta, const std::string& wert);
// Two indices with unique field names, else one per '/' of the path:
// "Anzahl der Indizes fuer Feld <path> muss <n> sein."
void pruefeIndexanzahl(const RtInternalIdentifier& id, bool feldnamenEindeutig);
// The entries as internal identifiers; of equal keys the one with the
// smallest value text stays.
void uebernehmeWerte(const Wertemap& in, InterneWerte& out);

// Whether one of the query's source groups names a field of the set.
bool referenziertVorhandeneFelder(const ZuordnungsAbfrage& abfrage, const std::set<std::string>& pfade);

// Whether a value of the data cannot be taken over: its field is unknown, its
// value fails the field's check, its indices do not fit the field's
// "MaxIndices" or its USB number does not fit the field's form.
bool istUebernahmeUngueltig(const IIdentifier& id, const std::string& wert, const MetaDatenartVZApp* app,
                            const IDefdatenSteuernummer* defdaten);

// Whether the key occurs in the joined keys of a source data kind ("MetaFeld",
// "ZielDatenart", "QuellDatenarten", "ZuordnungEinfuelldaten",
// "ZuordnungBenoetigteZielFelder", "ZuordnungReferenzierteQuellfelder").
bool istQuelldatenartSchluessel(const std::string& key);

}  // namespace tamrinrules_37_0
