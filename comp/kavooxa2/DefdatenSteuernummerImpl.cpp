/*
 * Answers the rule engine's questions about tax numbers from the host's services object.
 * Formatting, check-digit methods and negative patterns are fetched at the first question for a
 * key and then served from maps, while the office address is fetched anew each time and the yes/no
 * questions go straight through. Without a services object the records and lists stay empty and
 * the yes/no answers are false.
 */
#include "kavooxa2/DefdatenSteuernummerImpl.h"

#include <memory>

#include "util/Conversion.h"

namespace kavo::oxa2 {

namespace iface = kavo::plugin2::iface;

// The reset comes first, so a null record leaves zeros and empty texts and nothing of an earlier
// answer.
void FormatierungImpl::assign(const iface::IHostFormatierung* host) {
    *this = FormatierungImpl();
    if (host == nullptr) {
        return;
    }
    stellenBezirk_ = host->getStellenBezirk();
    stellenFinanzamt_ = host->getStellenFinanzamt();
    stellenGesamt_ = host->getStellenGesamt();
    stellenUnterscheidungsnummer_ = host->getStellenUnterscheidungsnummer();
    praefix_ = host->getPraefix();
    trenner1_ = host->getTrenner1();
    trenner2_ = host->getTrenner2();
    trenner3_ = host->getTrenner3();
}

void FinanzamtAdresseImpl::assign(const iface::IHostServices* host, int finanzamtNummer) {
    *this = FinanzamtAdresseImpl();
    if (host == nullptr) {
        return;
    }
    // The host gives the name in two parts; the runtime knows only the first.
    std::string zweiterNamensteil;
    host->getFinanzamtAdresse(util::toString(finanzamtNummer), bezeichnung_, zweiterNamensteil, strasse_, plz_, ort_,
                              0);
}

void PruefziffernverfahrenDefinitionImpl::assign(const iface::IHostPruefziffernverfahren* host) {
    *this = PruefziffernverfahrenDefinitionImpl();
    if (host == nullptr) {
        return;
    }
    name_ = host->getName();
    faktoren_ = host->getFaktoren();
    summanden_ = host->getSummanden();
}

const tamrinrules_37_0::IFormatierung* DefdatenSteuernummerImpl::getFormatierung(int landNummer) const {
    // try_emplace creates an empty record only for a new land, and second tells whether that
    // happened. The host is asked just then; its null answer is kept as an empty record and not
    // asked for again. Map nodes do not move, so pointers handed out for other lands stay good.
    const auto eintrag = formatierungen_.try_emplace(landNummer);
    if (eintrag.second) {
        std::unique_ptr<iface::IHostFormatierung> host(
            hostServices_ == nullptr ? nullptr : hostServices_->createFormatierung(landNummer));
        eintrag.first->second.assign(host.get());
    }
    return &eintrag.first->second;
}

bool DefdatenSteuernummerImpl::isFinanzamtBekannt(int finanzamtNummer) const {
    return hostServices_ != nullptr && hostServices_->isGueltigeFinanzamtsnummer(finanzamtNummer);
}

const tamrinrules_37_0::IPruefziffernverfahrenDefinition* DefdatenSteuernummerImpl::getPruefziffernverfahren(
    int landNummer, int finanzamtNummer, int bezirkNummer) const {
    // All three numbers form the key: two districts of one office are two entries and two host
    // calls.
    const auto eintrag = pruefziffernverfahren_.try_emplace(std::make_tuple(landNummer, finanzamtNummer, bezirkNummer));
    if (eintrag.second) {
        std::unique_ptr<iface::IHostPruefziffernverfahren> host(
            hostServices_ == nullptr
                ? nullptr
                : hostServices_->createPruefziffernverfahren(landNummer, finanzamtNummer, bezirkNummer));
        eintrag.first->second.assign(host.get());
    }
    return &eintrag.first->second;
}

const tamrinrules_37_0::IFinanzamtAdresse* DefdatenSteuernummerImpl::getFinanzamtAdresse(int finanzamtNummer) const {
    // There is one record for all offices, so a pointer from an earlier call shows the new
    // office's address afterwards.
    finanzamtAdresse_.assign(hostServices_, finanzamtNummer);
    return &finanzamtAdresse_;
}

std::string DefdatenSteuernummerImpl::getEmpfaengerFuerLand(int landNummer) const {
    return hostServices_ == nullptr ? std::string() : hostServices_->getEmpfaengerFuerLand(landNummer);
}

const std::vector<std::pair<std::string, std::string>>& DefdatenSteuernummerImpl::getNegativmuster(
    int landNummer) const {
    const auto bekannt = negativmuster_.find(landNummer);
    if (bekannt != negativmuster_.end()) return bekannt->second;
    // The patterns are fetched before the entry is made; an empty list is stored too and counts as
    // known.
    std::vector<std::pair<std::string, std::string>> muster;
    if (hostServices_ != nullptr) muster = hostServices_->getNegativmuster(landNummer);
    return negativmuster_.emplace(landNummer, std::move(muster)).first->second;
}

bool DefdatenSteuernummerImpl::isLaenderkuerzelBekannt(const std::string& laenderkuerzel) const {
    return hostServices_ != nullptr && hostServices_->isLaenderkuerzelBekannt(laenderkuerzel);
}

}  // namespace kavo::oxa2
