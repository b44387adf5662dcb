// Configurable checks of one Vorsatz text of a declaration, the building
// blocks of the Vorsatz check list. Each reads its text through a getter of
// OXAErklDaten and, on a violation, logs a level-4 line, records an error (by
// the host's error number, or a complete formal finding) and returns its
// result code (610001002 in every use, which lets the list go on).
//
//   CheckNotEmpty     the trimmed text is not empty       "\"<name>\" ist leer"
//   CheckErklContent  the trimmed text is one of the allowed values, given as
//                     one text split at ",", ":" and ";"
//                                                          "\"<name>\" ist nicht 2"
//   CheckSize         the untrimmed length in code points stands in the
//                     relation to the bound
//                     "Die Laenge von \"Copyright\" ist nicht kleiner als oder gleich50"
//   CheckSteuerungszeichen  no character outside the transfer character set
//                     (TAB, LF and CR only when allowed); the finding is
//                     "ZeichenNichtImZeichensatz" of rule "formalePruefung"
//                     with the display name as Feldidentifikator.
//
// A relation outside 0..5 throws std::runtime_error "Ungueltige Relation".
// Steps hold only their configuration; one run at a time.
#pragma once

#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "kavooxa2/OXAErklDaten.h"
#include "kavooxa2/ProcessingSteps.h"

namespace kavo::oxa2 {

// A Vorsatz text of the declaration.
using ErklTextGetter = const std::string& (OXAErklDaten::*)() const;

// 0 "<", 1 "<=", 2 "==", 3 ">=", 4 ">", 5 "!=".
using Relation = int;
bool testRelation(Relation relation, unsigned value, unsigned bound);
std::string relationText(Relation relation);

template <class Getter = ErklTextGetter>
class CheckNotEmpty : public IErklProcessingStep {
public:
    CheckNotEmpty(const std::string& name, Getter getter, int fehlerNummer, int resultCode)
        : name_(name), getter_(getter), fehlerNummer_(fehlerNummer), resultCode_(resultCode) {}
    int process(kavo::plugin2::iface::IProcessingOptions& options, OXAErklDaten& erklaerung,
                const ProcessingContext& context, ResultCollector& collector) override;

private:
    std::string name_;
    Getter getter_;
    int fehlerNummer_;
    int resultCode_;
};

template <class Getter = ErklTextGetter>
class CheckErklContent : public IErklProcessingStep {
public:
    CheckErklContent(const std::string& name, Getter getter, const std::string& erlaubteWerte, int fehlerNummer,
                     int resultCode);
    int process(kavo::plugin2::iface::IProcessingOptions& options, OXAErklDaten& erklaerung,
                const ProcessingContext& context, ResultCollector& collector) override;

private:
    std::string name_;
    Getter getter_;
    std::vector<std::string> erlaubteWerte_;
    int fehlerNummer_;
    int resultCode_;
};

template <class Getter = ErklTextGetter>
class CheckSize : public IErklProcessingStep {
public:
    CheckSize(const std::string& name, Getter getter, Relation relation, unsigned grenze, int fehlerNummer,
              int resultCode)
        : name_(name),
          getter_(getter),
          relation_(relation),
          grenze_(grenze),
          fehlerNummer_(fehlerNummer),
          resultCode_(resultCode) {}
    int process(kavo::plugin2::iface::IProcessingOptions& options, OXAErklDaten& erklaerung,
                const ProcessingContext& context, ResultCollector& collector) override;

private:
    std::string name_;
    Getter getter_;
    Relation relation_;
    unsigned grenze_;
    int fehlerNummer_;
    int resultCode_;
};

class CheckSteuerungszeichen : public IErklProcessingStep {
public:
    CheckSteuerungszeichen(ErklTextGetter getter, const std::string& name, bool zeilenumbruchErlaubt)
        : getter_(getter), name_(name), zeilenumbruchErlaubt_(zeilenumbruchErlaubt) {}
    int process(kavo::plugin2::iface::IProcessingOptions& options, OXAErklDaten& erklaerung,
                const ProcessingContext& context, ResultCollector& collector) override;

private:
    ErklTextGetter getter_;
    std::string name_;
    bool zeilenumbruchErlaubt_;
};

boost::shared_ptr<IErklProcessingStep> createCheckNotEmpty(const std::string& name, ErklTextGetter getter,
                                                           int fehlerNummer);
boost::shared_ptr<IErklProcessingStep> createCheckErklContent(const std::string& name, ErklTextGetter getter,
                                                              const std::string& erlaubteWerte, int fehlerNummer);
boost::shared_ptr<IErklProcessingStep> createCheckSize(const std::string& name, ErklTextGetter getter,
                                                       Relation relation, unsigned grenze, int fehlerNummer);
boost::shared_ptr<IErklProcessingStep> createCheckSteuerungszeichen(ErklTextGetter getter, const std::string& name,
                                                                    bool zeilenumbruchErlaubt);

// The shared part of the checks: the log line, then the finding by number
// when the code is 610001002, then the code.
int reportVorsatzFehler(const std::string& logText, int fehlerNummer, int resultCode, const OXAErklDaten& erklaerung,
                        const ProcessingContext& context, ResultCollector& collector);
std::string trimVorsatzText(const std::string& text);
std::vector<std::string> splitErlaubteWerte(const std::string& text);
std::string joinErlaubteWerte(const std::vector<std::string>& werte);
unsigned vorsatzTextLaenge(const std::string& text);

template <class Getter>
int CheckNotEmpty<Getter>::process(kavo::plugin2::iface::IProcessingOptions&, OXAErklDaten& erklaerung,
                                   const ProcessingContext& context, ResultCollector& collector) {
    if (!trimVorsatzText((erklaerung.*getter_)()).empty()) {
        return 0;
    }
    return reportVorsatzFehler("\"" + name_ + "\" ist leer", fehlerNummer_, resultCode_, erklaerung, context,
                               collector);
}

template <class Getter>
CheckErklContent<Getter>::CheckErklContent(const std::string& name, Getter getter, const std::string& erlaubteWerte,
                                           int fehlerNummer, int resultCode)
    : name_(name),
      getter_(getter),
      erlaubteWerte_(splitErlaubteWerte(erlaubteWerte)),
      fehlerNummer_(fehlerNummer),
      resultCode_(resultCode) {}

template <class Getter>
int CheckErklContent<Getter>::process(kavo::plugin2::iface::IProcessingOptions&, OXAErklDaten& erklaerung,
                                      const ProcessingContext& context, ResultCollector& collector) {
    const std::string wert = trimVorsatzText((erklaerung.*getter_)());
    for (const std::string& erlaubt : erlaubteWerte_) {
        if (wert == erlaubt) {
            return 0;
        }
    }
    return reportVorsatzFehler("\"" + name_ + "\" ist nicht " + joinErlaubteWerte(erlaubteWerte_), fehlerNummer_,
                               resultCode_, erklaerung, context, collector);
}

template <class Getter>
int CheckSize<Getter>::process(kavo::plugin2::iface::IProcessingOptions&, OXAErklDaten& erklaerung,
                               const ProcessingContext& context, ResultCollector& collector) {
    if (testRelation(relation_, vorsatzTextLaenge((erklaerung.*getter_)()), grenze_)) {
        return 0;
    }
    return reportVorsatzFehler(
        "Die Laenge von \"" + name_ + "\" ist nicht " + relationText(relation_) + std::to_string(grenze_),
        fehlerNummer_, resultCode_, erklaerung, context, collector);
}

}  // namespace kavo::oxa2
