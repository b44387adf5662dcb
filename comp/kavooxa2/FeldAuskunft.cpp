/*
 * Keeps metadata answers in a map from Feldkennung to entry and fills each entry step by step.
 * Callers get an entry from feld first and pass it to pfad, name or istEingefuegt, which write
 * their answers into its mutable members despite the const reference. pfadName combines these
 * steps and falls back to getPfadName.
 */
#include "kavooxa2/FeldAuskunft.h"

#include <exception>
#include <new>

#include <boost/any.hpp>

#include "kavooxa2/OXAIdentifier.h"

namespace kavo::oxa2 {

namespace {

const std::string KEY_META_FELD = "MetaFeld";
const std::string KEY_PFAD_NAME = "PfadName";
const std::string KEY_EINGEFUEGT = "EingefuegtKennzeichen";

}  // namespace

const FeldAuskunft::Feld& FeldAuskunft::feld(const std::string& kennung) {
    const auto bekannt = felder_.find(kennung);
    if (bekannt != felder_.end()) return bekannt->second;
    // Filled before it enters the map, so an exception from the lookup leaves no entry behind.
    Feld eintrag;
    if (metadaten_ != nullptr) {
        eintrag.metaFeld = boost::any_cast<const tamrinrules_37_0::IMetaFeld*>(
            metadaten_->getWertParams(KEY_META_FELD, {boost::any(kennung)}));
    }
    // References into an unordered_map survive rehashing, so later insertions do not invalidate
    // the one returned.
    return felder_.emplace(kennung, std::move(eintrag)).first->second;
}

const std::string& FeldAuskunft::pfad(const Feld& feld) {
    // A separate flag is needed because an empty path is a valid answer and would otherwise be
    // asked for again.
    if (!feld.pfadGefragt) {
        const boost::any& pfadName = feld.metaFeld->getWert(KEY_PFAD_NAME);
        feld.pfad = pfadName.empty() ? std::string() : boost::any_cast<std::string>(pfadName);
        feld.pfadGefragt = true;
    }
    return feld.pfad;
}

const std::shared_ptr<const std::string>& FeldAuskunft::name(const std::string& kennung, const Feld& feld) {
    if (!feld.name) {
        const std::string& text = feld.metaFeld == nullptr ? kennung : pfad(feld);
        // A known field with an empty path also falls back to the kennung.
        feld.name = std::make_shared<const std::string>(text.empty() ? kennung : text);
    }
    return feld.name;
}

bool FeldAuskunft::istEingefuegt(const Feld& feld) {
    if (feld.eingefuegt == 0) {
        // A field without the mark answers an empty value; any other type is
        // a fault of the metadata.
        const boost::any& wert = feld.metaFeld->getWert(KEY_EINGEFUEGT);
        const std::string kennzeichen = wert.empty() ? std::string() : boost::any_cast<std::string>(wert);
        // "J" and "P" give 2, anything else including an empty text gives 1; a failed cast above
        // leaves 0, so the next call asks again.
        feld.eingefuegt = kennzeichen == "J" || kennzeichen == "P" ? 2 : 1;
    }
    return feld.eingefuegt == 2;
}

std::string FeldAuskunft::pfadName(const std::string& kennung) {
    // Thrown outside the try block, so the handler below cannot swallow it.
    if (metadaten_ == nullptr) throw std::invalid_argument("FeldAuskunft ohne Meta-Informationen");
    try {
        const Feld& info = feld(kennung);
        if (info.metaFeld != nullptr && !pfad(info).empty()) return info.pfad;
    } catch (const std::bad_alloc&) {
        // bad_alloc derives from std::exception, so it needs its own handler ahead of the general
        // one to get out.
        throw;
    } catch (const std::exception&) {
        // getPfadName asks again and says what is wrong in its own words.
    }
    return getPfadName(kennung, *metadaten_);
}

}  // namespace kavo::oxa2
