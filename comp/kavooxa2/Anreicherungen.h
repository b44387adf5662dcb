// The enrichment steps: they add derived values to the declaration, to the
// result collector or to the request options, and return 0 (all but
// AnreichernOrdnungsbegriff, which refuses a key that is not 13 characters
// long with 610001032 unless the collector already holds an error: a key that
// falls short through input a check has reported is then left out and the
// findings go to the host).
//
// - AnreichernContent (data block): a header text of the block (the getter,
//   normally getEmpfaenger), trimmed, into a field (normally the Vorsatz field
//   Bundesfinanzamtsnummer); a text of blanks writes nothing.
// - AnreichernTeleNummer: a new three-character Telenummer (no "0", no "O",
//   none of the host's excluded texts) into the declaration and the
//   collector, with its flag also into "/Vorsatz/TeleNummer".
// - AnreichernDrucksteuernummer: the host's print form of the tax number in
//   the source field into the target field (a failure is a level-3 line).
// - AnreichernOrdnungsbegriff: for ordNrArt "O" the key of the
//   IOrdnungsbegriff takes the tax number's place (with its flag it goes into
//   "/Vorsatz/Ordnungsbegriff" instead) and goes to the collector.
// - AnreichernESt1A: Telenummer (0100070), ArtRueckuebermittlung (0100071),
//   AdresseRueckuebermittlung (0100072), the return-transmission key in
//   pieces of 999 characters (0100073 to 0100075; cut between characters,
//   never inside one, and nothing beyond the third piece: longer keys are
//   reported by the Vorsatz check) and, for version "2", bescheid as "1" (ja)
//   or "2" (nein) in 0100076.
//     a key of 2500 characters: 999, 999 and 502 characters
// - AnreichernControlData (request): calls a setter of the request options
//   with a fixed text.
// - AnreichernEmpfaenger (request): the receiver of the first data block into
//   the options, its text and kind as the receiver check takes them
//   (trimmed): for a tax office ("F") the host's receiving office of the
//   Land of its first two digits (a non-number gives Land 0), else the
//   Empfaenger itself; receiver kind "L". No data block: 610001032.
// A request without options gives 610001017.
//
// Fields are written with the indices [1, 1] and no sub-area. Steps keep
// nothing of a run; the metadata object and the key source are shared or
// borrowed and must outlive the step. Exceptions of the metadata (an unknown
// Kennzahl) and of the random generator pass to the step list. One run at a
// time.
#pragma once

#include <cstddef>
#include <string>
#include <utility>

#include <boost/shared_ptr.hpp>

#include "kavoapi/IProcessingOptions.h"
#include "kavooxa2/FeldAuskunft.h"
#include "kavooxa2/IOrdnungsbegriff.h"
#include "kavooxa2/OXAIdentifier.h"
#include "kavooxa2/ProcessingSteps.h"
#include "tamrinrules/base/MetaInterfaces.h"

namespace kavo::oxa2 {

// The largest piece of the return-transmission key in one ESt1A field.
constexpr std::size_t SCHLUESSEL_TEIL_ZEICHEN = 999;

class AnreichernContent : public INutzdatenProcessingStep {
public:
    using Getter = const std::string& (OXADaten::*)() const;

    AnreichernContent(Getter getter, const OXAIdentifier& ziel) : getter_(getter), ziel_(ziel) {}
    int process(kavo::plugin2::iface::IProcessingOptions& options, OXADaten& block, const ProcessingContext& context,
                ResultCollector& collector) override;

private:
    Getter getter_;
    OXAIdentifier ziel_;
};

class AnreichernTeleNummer : public IErklProcessingStep {
public:
    explicit AnreichernTeleNummer(bool alsFeld) : alsFeld_(alsFeld) {}
    int process(kavo::plugin2::iface::IProcessingOptions& options, OXAErklDaten& erklaerung,
                const ProcessingContext& context, ResultCollector& collector) override;

private:
    bool alsFeld_;
};

class AnreichernDrucksteuernummer : public IErklProcessingStep {
public:
    AnreichernDrucksteuernummer(const OXAIdentifier& quelle, const OXAIdentifier& ziel)
        : quelle_(quelle), ziel_(ziel) {}
    int process(kavo::plugin2::iface::IProcessingOptions& options, OXAErklDaten& erklaerung,
                const ProcessingContext& context, ResultCollector& collector) override;

private:
    OXAIdentifier quelle_;
    OXAIdentifier ziel_;
};

class AnreichernOrdnungsbegriff : public IErklProcessingStep {
public:
    // Throws std::invalid_argument for a null key source.
    AnreichernOrdnungsbegriff(const boost::shared_ptr<IOrdnungsbegriff>& ordnungsbegriff, bool alsFeld);
    int process(kavo::plugin2::iface::IProcessingOptions& options, OXAErklDaten& erklaerung,
                const ProcessingContext& context, ResultCollector& collector) override;

private:
    boost::shared_ptr<IOrdnungsbegriff> ordnungsbegriff_;
    bool alsFeld_;
};

class AnreichernESt1A : public IErklProcessingStep {
public:
    // The answers about fields (borrowed, may be null) are used when they are
    // of the same metadata.
    explicit AnreichernESt1A(const tamrinrules_37_0::IMetaDatenartVZApp* metadaten, FeldAuskunft* auskunft = nullptr)
        : metadaten_(metadaten), auskunft_(auskunft) {}
    // Throws std::runtime_error when the metadata is missing or does not know
    // one of the ESt1A Kennzahlen.
    int process(kavo::plugin2::iface::IProcessingOptions& options, OXAErklDaten& erklaerung,
                const ProcessingContext& context, ResultCollector& collector) override;

private:
    const tamrinrules_37_0::IMetaDatenartVZApp* metadaten_;
    FeldAuskunft* auskunft_;
};

class AnreichernControlData : public IProcessingStep {
public:
    using Setter = void (kavo::plugin2::iface::IProcessingOptions::*)(const std::string&);

    AnreichernControlData(Setter setter, const std::string& text) : setter_(setter), text_(text) {}
    int process(kavo::plugin2::iface::IProcessingRequest& request, const ProcessingContext& context,
                ResultCollector& collector) override;

private:
    Setter setter_;
    std::string text_;
};

class AnreichernEmpfaenger : public IProcessingStep {
public:
    int process(kavo::plugin2::iface::IProcessingRequest& request, const ProcessingContext& context,
                ResultCollector& collector) override;
};

// The first piece of at most `zeichen` characters of a UTF-8 text and the
// rest; the cut never falls inside a character (a malformed byte counts as
// one character).
//   schneideZeichen("aäb", 2) == {"aä", "b"}
std::pair<std::string, std::string> schneideZeichen(const std::string& text, std::size_t zeichen);

boost::shared_ptr<INutzdatenProcessingStep> createAnreichernContent(AnreichernContent::Getter getter,
                                                                    const OXAIdentifier& ziel);
boost::shared_ptr<IErklProcessingStep> createAnreichernTeleNummer(bool alsFeld);
boost::shared_ptr<IErklProcessingStep> createAnreichernDrucksteuernummer(const OXAIdentifier& quelle,
                                                                         const OXAIdentifier& ziel);
boost::shared_ptr<IErklProcessingStep> createAnreichernOrdnungsbegriff(
    const boost::shared_ptr<IOrdnungsbegriff>& ordnungsbegriff, bool alsFeld);
boost::shared_ptr<IErklProcessingStep> createAnreichernESt1A(const tamrinrules_37_0::IMetaDatenartVZApp* metadaten,
                                                             FeldAuskunft* auskunft = nullptr);
boost::shared_ptr<IProcessingStep> createAnreichernControlData(AnreichernControlData::Setter setter,
                                                               const std::string& text);
boost::shared_ptr<IProcessingStep> createAnreichernEmpfaenger();

}  // namespace kavo::oxa2
