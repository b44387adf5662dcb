// The findings of one processing run and the result document that carries
// them back to the host.
//
// Finding: one error or hint as the nine texts of the document's child
// elements. ResultCollector: the run's errors and hints in the order they were
// added (those of an incoming result document first), and the Telenummer,
// Ordnungsbegriff and free text that the run hands to the host.
//
// writeResultDocument writes the collector as "KavoBearbeiteVorgang":
//
//   <?xml version="1.0" encoding="UTF-8"?>
//   <KavoBearbeiteVorgang xmlns="...">
//   	<FehlerRegelpruefung>
//   		<Nutzdatenticket>T1</Nutzdatenticket>
//   		<FachlicheFehlerId>10421</FachlicheFehlerId>
//   		<Text>...</Text>
//   	</FehlerRegelpruefung>
//   </KavoBearbeiteVorgang>
//
// At most 20 errors and 20 hints are written unless the host's settings
// "ergebnis.maxFehler" / "ergebnis.maxHinweise" say otherwise (a negative
// value or a failed read keeps 20, 0 writes none of that kind). An error
// without ticket is written with the ticket "-". "Erfolg" (with the Telenummer
// and Ordnungsbegriff when the options ask for them) is written only when the
// run found no error at all and no hint is written: errors that the options or
// the limits keep out of the document still are no success.
//
// Contract: a collector belongs to one run and one thread; steps receive it by
// reference. The incoming document is parsed without any DTD or external
// entity. getFehler/getHinweis throw std::out_of_range past the end. writeResultDocument lets the XML writer's
// exceptions pass.
#pragma once

#include <string>
#include <vector>

#include "kavoapi/IPluginContext.h"
#include "kavoapi/IProcessingOptions.h"
#include "kavooxa2/ProcessingContext.h"
#include "kavooxa2/XmlError.h"

namespace kavo::oxa2 {

// The namespace URI of the result document.
extern const char* const RESULT_DOCUMENT_NAMESPACE;

struct Finding {
    Finding() = default;
    Finding(std::string nutzdatenticket, std::string feldidentifikator, std::string mehrfachzeilenindex,
            std::string lfdNrVordruck, std::string untersachbereich, std::string privateKennnummer,
            std::string regelName, std::string fachlicheId, std::string text);

    bool operator==(const Finding& other) const;
    bool operator!=(const Finding& other) const { return !(*this == other); }

    std::string nutzdatenticket;
    std::string feldidentifikator;
    std::string mehrfachzeilenindex;
    std::string lfdNrVordruck;
    std::string untersachbereich;
    std::string privateKennnummer;
    std::string regelName;
    // FachlicheFehlerId of an error, FachlicheHinweisId of a hint.
    std::string fachlicheId;
    std::string text;
};

class ResultCollector {
public:
    ResultCollector() = default;

    // The findings of an incoming result document ("FehlerRegelpruefung" and
    // "Hinweis" of the root "KavoBearbeiteVorgang"; other elements are not
    // taken over); an empty text gives an empty collector. A document that
    // cannot be read is logged at level 4 and throws XmlError "Fehler beim
    // Einlesen des XML-Dokuments", and nothing else.
    static ResultCollector readResultDocument(const std::string& document);

    void addFehler(const Finding& finding) { fehler_.push_back(finding); }
    void addHinweis(const Finding& finding) { hinweise_.push_back(finding); }
    // An error with the ticket, the number in decimal and the host's text of
    // the number; the other six texts empty.
    void addFehlerNachNummer(const std::string& nutzdatenticket, int nummer, const ProcessingContext& context);

    unsigned getFehlerAnzahl() const { return static_cast<unsigned>(fehler_.size()); }
    unsigned getHinweisAnzahl() const { return static_cast<unsigned>(hinweise_.size()); }
    const Finding& getFehler(unsigned index) const { return fehler_.at(index); }
    const Finding& getHinweis(unsigned index) const { return hinweise_.at(index); }

    const std::string& getTelenummer() const { return telenummer_; }
    void setTelenummer(const std::string& text) { telenummer_ = text; }
    const std::string& getOrdnungsbegriff() const { return ordnungsbegriff_; }
    void setOrdnungsbegriff(const std::string& text) { ordnungsbegriff_ = text; }
    const std::string& getFreitext() const { return freitext_; }
    void setFreitext(const std::string& text) { freitext_ = text; }

private:
    std::vector<Finding> fehler_;
    std::vector<Finding> hinweise_;
    std::string telenummer_;
    std::string ordnungsbegriff_;
    std::string freitext_;
};

// The result document of the collector. The host context is used only to ask
// the host's settings for the two limits; it may be null (no settings).
std::string writeResultDocument(kavo::plugin2::iface::IPluginContext* hostContext,
                                const kavo::plugin2::iface::IProcessingOptions& options,
                                const ResultCollector& collector);

}  // namespace kavo::oxa2
