/*
 * Builds points in time from numbers or from a value with its pattern, completing what the pattern
 * leaves out or the value marks as unknown. Missing years come from the default year, missing
 * months and days from a DatumsErgaenzung that stands for the start or the end of the period. The
 * creating and parsing functions report an impossible date as not-a-date-time, whereas
 * ergaenzeMonatUndTag and splitDatumBereich change or fill their arguments and let parser
 * exceptions through.
 */
#include "tamrinrules/formats/DatumsOperationen.h"

#include "tamrinrules/formats/DatumsDarstellung.h"

#include <boost/date_time/gregorian/gregorian.hpp>
#include <boost/date_time/posix_time/posix_time.hpp>

#include <exception>
#include <new>
#include <string>

namespace tamrinrules_37_0 {

namespace {

namespace bg = boost::gregorian;
namespace bpt = boost::posix_time;

// The checked parse, with every failure read as not-a-date-time. The checks
// come before the date library sees a part, so a day, month or year outside
// the calendar never reaches it.
bpt::ptime parseOderUngueltig(const MusterWert& datum) {
    try {
        return parseDatumGeprueft(datum);
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception&) {
        return bpt::ptime(bpt::not_a_date_time);
    }
}

// The last day of the month that the value names, its day read as 01.
std::string letzterTagText(const MusterWert& ersterTag) {
    const bg::date tag = parseDatumGeprueft(ersterTag).date();
    return std::to_string(bg::gregorian_calendar::end_of_month_day(tag.year(), tag.month()));
}

}  // namespace

// Both objects are static, so the returned reference stays valid after the call.
const DatumsErgaenzung& getDatumsErgaenzung(bool anfang) {
    static constexpr DatumsErgaenzung ANFANG(0);
    static constexpr DatumsErgaenzung ENDE(1);
    return anfang ? ANFANG : ENDE;
}

bpt::ptime createDatum(long tag, long monat, long jahr) {
    // The bounds are tested on the long values, before the narrowing casts could wrap them and
    // before end_of_month_day is given a month. 29.2.2018 passes here and fails below, as that
    // month ends on 28.
    if (tag < 1 || tag > 31 || monat < 1 || monat > 12 || jahr < 1400 || jahr > 9999) {
        return bpt::ptime(bpt::not_a_date_time);
    }
    const auto j = static_cast<unsigned short>(jahr);
    const auto m = static_cast<unsigned short>(monat);
    if (tag > bg::gregorian_calendar::end_of_month_day(j, m)) {
        return bpt::ptime(bpt::not_a_date_time);
    }
    return bpt::ptime(bg::date(j, m, static_cast<unsigned short>(tag)));
}

bpt::ptime createZeit(unsigned stunde, unsigned minute, unsigned sekunde) {
    if (stunde > 23 || minute > 59 || sekunde > 59) {
        return bpt::ptime(bpt::not_a_date_time);
    }
    // 1970-01-01 merely carries the time of day; kombiniereDatumUndZeit takes only the time from
    // it.
    return bpt::ptime(bg::date(1970, 1, 1), bpt::hours(stunde) + bpt::minutes(minute) + bpt::seconds(sekunde));
}

bpt::ptime kombiniereDatumUndZeit(const bpt::ptime& datum, const bpt::ptime& zeit) {
    if (datum.is_special() || zeit.is_special()) {
        return bpt::ptime(bpt::not_a_date_time);
    }
    return bpt::ptime(datum.date(), zeit.time_of_day());
}

bpt::ptime parseDatumMitStandardJahr(const MusterWert& datum, int standardJahr) {
    MusterWert mitJahr = datum;
    fuegeStandardJahrHinzu(mitJahr, standardJahr);
    return parseOderUngueltig(mitJahr);
}

// Parts are put in front of the value, month before day, because the last day depends on the
// month. For the end of a period, "02.2020" along "MM.yyyy" is read as "01.02.2020", yields 29 and
// is parsed as "29.02.2020".
bpt::ptime parseDatumMitErgaenzung(const MusterWert& datum, const DatumsErgaenzung& ergaenzung, int standardJahr) {
    MusterWert ergaenzt = datum;
    fuegeStandardJahrHinzu(ergaenzt, standardJahr);
    std::string& wert = ergaenzt.first;
    std::string& muster = ergaenzt.second;
    if (!DATUMSTEIL_STUNDE.istIn(muster)) {
        const std::string trenner = getErsterTrenner(muster);
        if (!DATUMSTEIL_MONAT.istIn(muster)) {
            muster = "MM" + trenner + muster;
            wert = ergaenzung.getMonatsText() + trenner + wert;
        }
        if (!DATUMSTEIL_TAG.istIn(muster)) {
            std::string tagText = "01";
            if (!ergaenzung.isAnfang()) {
                try {
                    tagText = letzterTagText(MusterWert("01" + trenner + wert, "dd" + trenner + muster));
                } catch (const std::bad_alloc&) {
                    throw;
                } catch (const std::exception&) {
                    return bpt::ptime(bpt::not_a_date_time);
                }
            }
            muster = "dd" + trenner + muster;
            wert = tagText + trenner + wert;
        }
    }
    return parseOderUngueltig(ergaenzt);
}

void ergaenzeMonatUndTag(MusterWert& datum, const DatumsErgaenzung& ergaenzung) {
    if (DATUMSTEIL_MONAT.istIn(datum.second) && istUnbekannt(datum, DATUMSTEIL_MONAT)) {
        setDatumsteil(datum, DATUMSTEIL_MONAT, ergaenzung.getMonatsText());
    }
    if (DATUMSTEIL_TAG.istIn(datum.second) && istUnbekannt(datum, DATUMSTEIL_TAG)) {
        // The day becomes 01 first, since letzterTagText has to parse the whole value:
        // "00.02.2020" turns into "01.02.2020" and, for an end, into "29.02.2020".
        setDatumsteil(datum, DATUMSTEIL_TAG, "01");
        if (!ergaenzung.isAnfang()) {
            setDatumsteil(datum, DATUMSTEIL_TAG, letzterTagText(datum));
        }
    }
}

void splitDatumBereich(const std::string& wert, const std::string& trenner, const std::string& muster,
                       bool trennerAmEnde, int standardJahr, int jahreswechselArt,
                       std::pair<MusterWert, MusterWert>& haelften) {
    const std::pair<std::string, std::string> texte = teileDatumBereich(wert, trenner);
    const std::pair<int, int> jahre =
        getJahreDerBereichshaelften(texte.first, texte.second, muster, trennerAmEnde, standardJahr, jahreswechselArt);
    // Aligning comes before the year, as in the conversions. With rule 1 and 2018, the halves
    // "20.12." and "10.01." end up as 20.12.2018 and 10.01.2019.
    const auto vervollstaendige = [&](const std::string& text, int jahr) {
        MusterWert haelfte(text, muster);
        if (trennerAmEnde) {
            gleicheTrennerAmEndeAn(haelfte);
        }
        fuegeStandardJahrHinzu(haelfte, jahr);
        return haelfte;
    };
    haelften.first = vervollstaendige(texte.first, jahre.first);
    haelften.second = vervollstaendige(texte.second, jahre.second);
}

}  // namespace tamrinrules_37_0
