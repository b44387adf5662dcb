// The base of the plug-in's application conditions, which the rule set
// evaluates by name. The validator bridge hands each condition the values of
// the run before the run starts (setLaufdaten); the concrete condition reads
// them in its evaluate. All four are borrowed, null until the first run, and
// kept until the next setLaufdaten. One run at a time.
#pragma once

#include "kavoapi/IProcessingOptions.h"
#include "tamrinrules/base/RuntimeInterfaces.h"

namespace kavo::oxa2 {

class OXADaten;
class OxaErgebnisAdapter;
class ProcessingContext;

class OxaApplikationsbedingung : public tamrinrules_37_0::IApplikationsBed {
public:
    OxaApplikationsbedingung() = default;

    void setLaufdaten(kavo::plugin2::iface::IProcessingOptions* options, OXADaten* daten,
                      const ProcessingContext* kontext, OxaErgebnisAdapter* ergebnis) {
        options_ = options;
        daten_ = daten;
        kontext_ = kontext;
        ergebnis_ = ergebnis;
    }

    kavo::plugin2::iface::IProcessingOptions* getOptions() const { return options_; }
    OXADaten* getDaten() const { return daten_; }
    const ProcessingContext* getKontext() const { return kontext_; }
    OxaErgebnisAdapter* getErgebnis() const { return ergebnis_; }

private:
    kavo::plugin2::iface::IProcessingOptions* options_ = nullptr;
    OXADaten* daten_ = nullptr;
    const ProcessingContext* kontext_ = nullptr;
    OxaErgebnisAdapter* ergebnis_ = nullptr;
};

}  // namespace kavo::oxa2
