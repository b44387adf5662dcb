#pragma once

// MainValidatorController: the rule context of one rules phase. Every
// generated rule names itself first, evaluates its condition with the
// operators of RuntimeController and reports through this object:
//
//   kontext.setAktuelleRegel("/BEG/Allgemeine_Angaben/BEG_40920", hinweis, 0);
//   ...
//   kontext.addErgebnis("4050201", state, "40920", "Zeile $#1$ fehlt.");
//   ...
//   catch (const std::runtime_error& e) {
//     kontext.addAuswertungsfehler("4050201", range.getFirstIterationState(), "40920", e);
//   }
//
// A report becomes a finding of the result sink: an error, or a hint when the
// current rule is a hint rule, at the external occurrence of the field at the
// iteration state, with the message's placeholders expanded. Placeholders
// are the texts between two "$":
//   $$                     a "$"
//   $#Usb$                 the state's sub-area as the input numbers it
//   $#LfdNr.AnlageNBez$    the person of the state's level-1 index (1 or 2)
//   $#1-1$, $#1+2$         the state's last index minus / plus the second number (not below 0)
//   $#1$                   the state's index at level 2 (#n: level n + 1, the row for #1)
//   $#<template>$          the last index of the template's occurrence ("?" when none)
//   $index(f).Wert$, $index(f)->cat$  the value of f at the state converted / its category text
//   $<template>.Wert$      the stored value (the format's default text when none)
//   $<template>$           "$" + the data's text of the occurrence + "$"
//   $<template>->cat$      the stored value's text in the category
// A template is written name@usb@index1@index2..., "e" standing for the
// state's index (see RtIdentifierTemplateFunktionen.h).
//
// The context does not own what it points to; it lives inside the run that
// built it (ValidationCommand) and belongs to its thread.
//
// Throws: pruefeApplikationsbedingung raises ValidatorException for a
// condition that is missing or fails; the report operations pass on what the
// metadata view, the sink and the template parser raise. An evaluation
// failure is always reported: a failure text that cannot be expanded or
// transcoded is reported as it is.

#include <set>
#include <stdexcept>
#include <string>

#include "tamrinrules/base/RtExternalIdentifier.h"
#include "tamrinrules/base/RtInternalIdentifier.h"
#include "tamrinrules/base/RuntimeInterfaces.h"
#include "tamrinrules/core/RuntimeController.h"

namespace tamrinrules_37_0 {

class CheckCommand;
class IMetaDataValidierung;
class RuntimeDataStore;
class ValidationLogger;

class MainValidatorController : public RuntimeController {
public:
    MainValidatorController(IErgebnis* ergebnis, RuntimeDataStore& daten, ValidationLogger& logger,
                            const ValidierungsModus& modus, IMetaDataValidierung* meta, CheckCommand* kommando);
    ~MainValidatorController() override;

    // The info line of a rule that is not evaluated (trace level on).
    void regelNichtAusgewertet(const std::string& grund) override;

    // The first call of every rule. ohneUsb 0: a finding names the state's
    // sub-area number unchanged; otherwise the sub-area of the occurrence as
    // the input numbers it.
    void setAktuelleRegel(const std::string& pfad, const int& istHinweis, int ohneUsb);
    // The same for a name that outlives the run (the generated rules' static
    // names): it is referred to, not copied.
    void setAktuelleRegelStatisch(const std::string& pfad, const int& istHinweis, int ohneUsb);
    const std::string& getAktuelleRegel() const { return aktuelleRegel_ != nullptr ? *aktuelleRegel_ : eigeneRegel_; }

    // A violation of the current rule at the field's occurrence; category 1.
    void addErgebnis(const std::string& feld, const IterationState& zustand, const std::string& regelnummer,
                     const std::string& meldung);
    // "Es trat ein Fehler beim Auswerten der Datenprüfung auf: " + what(),
    // reported like addErgebnis (ISO-8859-15 for data that are not UTF-8).
    void addAuswertungsfehler(const std::string& feld, const IterationState& zustand, const std::string& regelnummer,
                              const std::runtime_error& fehler);
    // A formal error of a preliminary rule (message from the formal message
    // table); the occurrence then reads as not valid.
    void addFormalenFehler(const std::string& feld, const IterationState& zustand, const std::string& schluessel,
                           int meldungsId, int kategorie);
    // The trace line of a rule being checked.
    void regelWirdGeprueft(const std::string& regel);

    // 0 when the named application condition holds for the occurrence, 2 when not.
    int pruefeApplikationsbedingung(const std::string& name, const RtInternalIdentifier& feld);
    // The same in the operators' form: the result written to `out`.
    int& pruefeApplikationsbedingung(int& out, const std::string& name, const RtInternalIdentifier& feld);

    // Called by the partial run before its rules: fills the index mask from
    // the selected occurrences and switches the data store to the partial phase.
    void bereiteTeilvalidierungVor();

    // The message with its placeholders expanded for the state.
    std::string ersetzePlatzhalter(const std::string& meldung, const IterationState& zustand) const;

private:
    std::string expandiere(std::string platzhalter, const IterationState& zustand) const;
    std::string expandiereIndex(const std::string& platzhalter, const IterationState& zustand) const;
    // The finding's occurrence as the input names it.
    RtExternalIdentifier externesFeld(const RtInternalIdentifier& intern, const IterationState& zustand) const;
    void melde(const std::string& feld, const IterationState& zustand, const std::string& regelnummer,
               const std::string& text, int kategorie);

    // The current rule's name: a lasting one referred to, or null and the
    // copy below.
    const std::string* aktuelleRegel_;
    std::string eigeneRegel_;
    int ohneUsb_;
    int istHinweis_;
    CheckCommand* kommando_;
};

}  // namespace tamrinrules_37_0
