#pragma once

// ValidationCommand: one validation run of a declaration. The validator of a
// rule set builds one on its stack per call and calls checkAll (full) or
// check (partial) once:
//
//   ValidationCommand lauf(dispatcher, modus, metaView, logger);
//   lauf.checkAll(daten, applikationsBedingungen, ergebnis);
//
// A run first checks the values formally (CheckCommand::formalePruefung),
// then the mode decides whether the rules run: pruefungsart 0 stops after the
// formal phase, 1 stops when the sink counts more value errors than the
// formal phase let through as usable, anything else goes on. The rules run
// through the rule set's IValidatorIntern with a MainValidatorController
// that lives only for that phase.
//
// A partial validation checks only the requested occurrences: a field path
// selects the occurrence, a container path every field occurrence below it,
// an unknown path is reported as "feldUnbekannt". The rule set then receives
// one identifier per field path, where positions in which the requested
// occurrences differ are 0 (any); occurrences outside the selection read as
// not valid to the rules.
//
// Ownership as in CheckCommand; the data, the conditions, the requested
// identifiers and the sink belong to the caller. Nothing is caught here:
// exceptions of the metadata, the formats, the data store and the rule set
// (a rule's own failure that is no std::runtime_error included) leave the
// run unchanged, without the duration line; the validator logs and rethrows
// them. Findings never throw.

#include <map>
#include <memory>
#include <set>
#include <string>

#include "tamrinrules/base/RtInternalIdentifier.h"
#include "tamrinrules/base/RuntimeInterfaces.h"
#include "tamrinrules/core/CheckCommand.h"
#include "util/BlockPool.h"

namespace tamrinrules_37_0 {

class IMetaDataValidierung;

class ValidationCommand : public CheckCommand {
public:
    // With a block pool, the run's values lie on its blocks
    // (RuntimeDataStore::setBlockPool).
    ValidationCommand(IValidatorIntern* regeln, const ValidierungsModus& modus, IMetaDataValidierung* meta,
                      ILogger* logger, std::shared_ptr<kavo::util::BlockPool> bloecke = nullptr);
    ~ValidationCommand() override;

    void checkAll(IDaten* daten, const std::map<std::string, IApplikationsBed*>& applikationsBedingungen,
                  IErgebnis* ergebnis);
    void check(IDaten* daten, const std::set<const IIdentifier*>& felder,
               const std::map<std::string, IApplikationsBed*>& applikationsBedingungen, IErgebnis* ergebnis);

private:
    // Whether the rules run after the formal phase.
    bool regelnLaufen(IErgebnis* ergebnis);
    // Every field occurrence below the container, for the requested indices
    // and sub-area number, depth first.
    void expandiereContainer(const std::string& container, const std::vector<int>& indizes, int usb,
                             std::set<RtInternalIdentifier>& auswahl) const;
    // The second selection map of data kinds whose field names are not unique:
    // the group occurrences whose members were all selected.
    void schliesseGruppen(const std::set<RtInternalIdentifier>& vorkommen);
};

}  // namespace tamrinrules_37_0
