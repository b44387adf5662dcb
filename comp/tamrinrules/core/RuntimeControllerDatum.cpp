// The date operations of the rule context.

#include <boost/date_time/gregorian/gregorian.hpp>
#include <boost/date_time/posix_time/posix_time.hpp>
#include <cstdint>
#include <stdexcept>
#include <utility>

#include "tamrinrules/base/MetaInterfaces.h"
#include "tamrinrules/core/RuntimeController.h"
#include "tamrinrules/formats/DatumsOperationen.h"
#include "tamrinrules/formats/FormatDefinitionDatumBereich.h"

namespace tamrinrules_37_0 {

namespace {

namespace bg = boost::gregorian;
namespace bpt = boost::posix_time;

// The units of the date operations; any other code counts as seconds.
const int JAHRE = 1;
const int MONATE = 2;
const int TAGE = 5;
const int STUNDEN = 11;
const int MINUTEN = 12;
const int SEKUNDEN = 13;

// The calendar the date library can represent.
const long long ERSTES_JAHR = 1400;
const long long LETZTES_JAHR = 9999;

// Built on first use and kept for the rest of the run. plusExakt measures its offsets from here,
// so this value and kalenderSpanne must change together.
const bpt::ptime& kalenderAnfang() {
    static const bpt::ptime anfang(bg::date(1400, 1, 1));
    return anfang;
}

// Microseconds from the start of the calendar to its last representable moment.
std::int64_t kalenderSpanne() {
    // The span is inclusive: the last microsecond of 31 December 9999 lies exactly this far from
    // the start, and plusExakt accepts a target equal to it.
    static const std::int64_t spanne =
        (bpt::ptime(bg::date(9999, 12, 31), bpt::time_duration(23, 59, 59) + bpt::microseconds(999999)) -
         kalenderAnfang())
            .total_microseconds();
    return spanne;
}

bool isEchterZeitpunkt(const bpt::ptime& zeitpunkt) { return !zeitpunkt.is_special(); }

bpt::ptime keinZeitpunkt() { return bpt::ptime(bpt::not_a_date_time); }

// plusEinheiten, differenz and datumsteil switch on this result and not on the raw code, so an
// unknown code such as 99 ends in their default branch.
int einheitsCode(int einheit) {
    switch (einheit) {
        case JAHRE:
        case MONATE:
        case TAGE:
        case STUNDEN:
        case MINUTEN:
            return einheit;
        default:
            return SEKUNDEN;
    }
}

// The same day of month in another month, or that month's last day when it
// is shorter; not-a-date-time outside the calendar.
bpt::ptime plusMonateImKalender(const bpt::ptime& zeitpunkt, long long monate) {
    // The fields of a special value cannot be read, so callers pass a real moment: plusDauer and
    // differenz test for it first.
    const bg::date datum = zeitpunkt.date();
    // Counts months from year 0 with January as 0. One month after 31 January 2015 gives 2015 * 12
    // + 0 + 1 = 24181, which splits into year 2015 and month index 1, February; the day is then
    // cut to 28.
    const long long gesamt = static_cast<long long>(datum.year()) * 12 + (datum.month() - 1) + monate;
    long long jahr = gesamt / 12;
    long long monat = gesamt % 12;
    // Integer division rounds towards zero, so a negative total leaves a negative remainder. A
    // total of -1 gives year 0 and month -1, which becomes year -1 and month index 11; the range
    // test below then rejects it.
    if (monat < 0) {
        monat += 12;
        --jahr;
    }
    // Must come before the casts: a year outside 16 bits would wrap, possibly into one that looks
    // valid.
    if (jahr < ERSTES_JAHR || jahr > LETZTES_JAHR) return keinZeitpunkt();
    const auto j = static_cast<unsigned short>(jahr);
    const auto m = static_cast<unsigned short>(monat + 1);
    const unsigned short letzter = bg::gregorian_calendar::end_of_month_day(j, m);
    const unsigned short tag = datum.day() < letzter ? static_cast<unsigned short>(datum.day()) : letzter;
    return bpt::ptime(bg::date(j, m, tag), zeitpunkt.time_of_day());
}

// The same day in another year; the last day of a month stays the last day
// (28 February 2015 plus a year is 29 February 2016).
bpt::ptime plusJahreImKalender(const bpt::ptime& zeitpunkt, long long jahre) {
    const bg::date datum = zeitpunkt.date();
    const long long jahr = static_cast<long long>(datum.year()) + jahre;
    if (jahr < ERSTES_JAHR || jahr > LETZTES_JAHR) return keinZeitpunkt();
    const auto j = static_cast<unsigned short>(jahr);
    const unsigned short monat = datum.month();
    const unsigned short letzter = bg::gregorian_calendar::end_of_month_day(j, monat);
    // Looks at the start date's own month: 29 February 2016 plus a year ends on 28 February 2017,
    // while 28 February 2016, not a month's end, stays the 28th in a later leap year.
    const bool monatsletzter = datum.day() == datum.end_of_month().day();
    const unsigned short tag =
        (monatsletzter || datum.day() > letzter) ? letzter : static_cast<unsigned short>(datum.day());
    return bpt::ptime(bg::date(j, monat, tag), zeitpunkt.time_of_day());
}

// An exact shift by a number of units of the given length.
bpt::ptime plusExakt(const bpt::ptime& zeitpunkt, long long anzahl, std::int64_t mikrosekundenJeEinheit) {
    // The product needs 128 bits: plusDauer lets amounts up to 2147483647 through, and that many
    // days are about 1.9 * 10^20 microseconds, above the 64-bit limit of about 9.2 * 10^18.
    const __int128 ziel = static_cast<__int128>((zeitpunkt - kalenderAnfang()).total_microseconds()) +
                          static_cast<__int128>(anzahl) * mikrosekundenJeEinheit;
    if (ziel < 0 || ziel > kalenderSpanne()) return keinZeitpunkt();
    return kalenderAnfang() + bpt::microseconds(static_cast<std::int64_t>(ziel));
}

// Years and months follow the calendar, as their length varies; the other units have a fixed
// length in microseconds. A ptime carries no time zone, so a day is exactly 24 hours and keeps the
// time of day.
bpt::ptime plusEinheiten(const bpt::ptime& zeitpunkt, long long anzahl, int einheit) {
    switch (einheitsCode(einheit)) {
        case JAHRE:
            return plusJahreImKalender(zeitpunkt, anzahl);
        case MONATE:
            return plusMonateImKalender(zeitpunkt, anzahl);
        case TAGE:
            return plusExakt(zeitpunkt, anzahl, 86400LL * 1000000);
        case STUNDEN:
            return plusExakt(zeitpunkt, anzahl, 3600LL * 1000000);
        case MINUTEN:
            return plusExakt(zeitpunkt, anzahl, 60LL * 1000000);
        default:
            return plusExakt(zeitpunkt, anzahl, 1000000);
    }
}

// Whole years from a to b for a <= b: a year is full once month, day and
// time of day of the start are reached again.
long long jahreZwischen(const bpt::ptime& a, const bpt::ptime& b) {
    const bg::date da = a.date(), db = b.date();
    long long jahre = static_cast<long long>(db.year()) - da.year();
    // From 15 May 2010 12:00 to 15 May 2015 11:00 the years differ by 5, but the time of day is
    // not reached, so the result is 4. From 29 February 2012 to 28 February 2013 it is 0, although
    // plusJahre would move the first date onto the second.
    const bool erreicht = db.month() != da.month()
                              ? db.month() > da.month()
                              : (db.day() != da.day() ? db.day() > da.day() : b.time_of_day() >= a.time_of_day());
    if (!erreicht) --jahre;
    return jahre;
}

// The largest number of months that plusMonateImKalender can add to a without passing b, for real
// moments with a <= b. As the day is clipped, 31 January to 28 February 2015 at the same time of
// day is one full month.
long long monateZwischen(const bpt::ptime& a, const bpt::ptime& b) {
    // The full years give a lower bound, so the loop takes at most twelve steps instead of
    // climbing the whole distance.
    long long monate = 12 * jahreZwischen(a, b);
    while (true) {
        // Each candidate is counted from a and not from the previous one, since a clipped day
        // would stick: 31 January plus two months is 31 March, but by way of 28 February it would
        // be 28 March.
        const bpt::ptime naechster = plusMonateImKalender(a, monate + 1);
        if (!isEchterZeitpunkt(naechster) || naechster > b) return monate;
        ++monate;
    }
}

}  // namespace

// Shared core of the plus methods. The flags of out follow a fixed precedence: an undefined input
// makes the result undefined; otherwise a missing date or open amount makes it missing; and closed
// inputs that lead to no moment, such as a day after 31 December 9999, make it undefined.
OXADate& RuntimeController::plusDauer(OXADate& out, const OXADate& datum, const OXARationalNumber& anzahl,
                                      int einheit) const {
    if (datum.isUndefiniert() || anzahl.isUndefiniert()) {
        out = OXADate(keinZeitpunkt(), false, true);
        return out;
    }
    const bool offen = datum.isFehlend() || anzahl.isOffen();
    if (!isEchterZeitpunkt(datum.getZeitpunkt()) || anzahl.isUngueltig()) {
        out = OXADate(keinZeitpunkt(), offen, !offen);
        return out;
    }
    const std::int64_t n = anzahl.toLong();
    // The amount counts with 32 bits; beyond them no date of the calendar is reached.
    const bpt::ptime ergebnis =
        (n < INT32_MIN || n > INT32_MAX) ? keinZeitpunkt() : plusEinheiten(datum.getZeitpunkt(), n, einheit);
    if (!isEchterZeitpunkt(ergebnis)) {
        out = OXADate(ergebnis, offen, !offen);
    } else {
        out = OXADate(ergebnis, offen, false);
    }
    return out;
}

OXADate& RuntimeController::plusJahre(OXADate& out, const OXADate& datum, const OXARationalNumber& anzahl) const {
    return plusDauer(out, datum, anzahl, JAHRE);
}

OXADate& RuntimeController::plusMonate(OXADate& out, const OXADate& datum, const OXARationalNumber& anzahl) const {
    return plusDauer(out, datum, anzahl, MONATE);
}

OXADate& RuntimeController::plusTage(OXADate& out, const OXADate& datum, const OXARationalNumber& anzahl) const {
    return plusDauer(out, datum, anzahl, TAGE);
}

OXADate& RuntimeController::plusStunden(OXADate& out, const OXADate& datum, const OXARationalNumber& anzahl) const {
    return plusDauer(out, datum, anzahl, STUNDEN);
}

OXADate& RuntimeController::plusMinuten(OXADate& out, const OXADate& datum, const OXARationalNumber& anzahl) const {
    return plusDauer(out, datum, anzahl, MINUTEN);
}

OXADate& RuntimeController::plusSekunden(OXADate& out, const OXADate& datum, const OXARationalNumber& anzahl) const {
    return plusDauer(out, datum, anzahl, SEKUNDEN);
}

// Counts from von to bis, so the result is negative when bis is earlier. Undefined inputs are
// handled before missing ones; a date with neither flag and no real moment gives a closed 0.
OXARationalNumber& RuntimeController::differenz(OXARationalNumber& out, const OXADate& von, const OXADate& bis,
                                                int einheit) const {
    if (von.isUndefiniert() || bis.isUndefiniert()) {
        out = ZAHL_UNDEFINIERT;
        return out;
    }
    if (von.isFehlend() || bis.isFehlend()) {
        out = ZAHL_NULL_OFFEN;
        return out;
    }
    const bpt::ptime& a = von.getZeitpunkt();
    const bpt::ptime& b = bis.getZeitpunkt();
    // Has to precede the subtraction below, as the distance between special values has no usable
    // number of seconds.
    if (!isEchterZeitpunkt(a) || !isEchterZeitpunkt(b)) {
        out = OXARationalNumber(0, false, false, false);
        return out;
    }
    long long wert = 0;
    const long long sekunden = (b - a).total_seconds();
    switch (einheitsCode(einheit)) {
        case JAHRE:
            // jahreZwischen and monateZwischen need the earlier moment first. Swapping the
            // arguments and negating the result keeps that rule and gives the same count in both
            // directions.
            wert = b < a ? -jahreZwischen(b, a) : jahreZwischen(a, b);
            break;
        case MONATE:
            wert = b < a ? -monateZwischen(b, a) : monateZwischen(a, b);
            break;
        case TAGE:
            // Counts full 24-hour spans and not changes of the calendar day: 23:00 to 01:00 the
            // next morning is 7200 seconds, 2 hours and 0 days. 36 hours give 1, and minus 36
            // hours give -1.
            wert = (sekunden / 3600) / 24;
            break;
        case STUNDEN:
            wert = sekunden / 3600;
            break;
        case MINUTEN:
            wert = sekunden / 60;
            break;
        default:
            wert = sekunden;
            break;
    }
    out = OXARationalNumber(RationalNumber(static_cast<std::int64_t>(wert)), false, false, false);
    return out;
}

OXARationalNumber& RuntimeController::differenzJahre(OXARationalNumber& out, const OXADate& von,
                                                     const OXADate& bis) const {
    return differenz(out, von, bis, JAHRE);
}

OXARationalNumber& RuntimeController::differenzMonate(OXARationalNumber& out, const OXADate& von,
                                                      const OXADate& bis) const {
    return differenz(out, von, bis, MONATE);
}

OXARationalNumber& RuntimeController::differenzTage(OXARationalNumber& out, const OXADate& von,
                                                    const OXADate& bis) const {
    return differenz(out, von, bis, TAGE);
}

OXARationalNumber& RuntimeController::differenzStunden(OXARationalNumber& out, const OXADate& von,
                                                       const OXADate& bis) const {
    return differenz(out, von, bis, STUNDEN);
}

OXARationalNumber& RuntimeController::differenzMinuten(OXARationalNumber& out, const OXADate& von,
                                                       const OXADate& bis) const {
    return differenz(out, von, bis, MINUTEN);
}

OXARationalNumber& RuntimeController::differenzSekunden(OXARationalNumber& out, const OXADate& von,
                                                        const OXADate& bis) const {
    return differenz(out, von, bis, SEKUNDEN);
}

OXARationalNumber& RuntimeController::datumsteil(OXARationalNumber& out, const OXADate& datum, int einheit) const {
    if (datum.isUndefiniert()) {
        out = ZAHL_UNDEFINIERT;
        return out;
    }
    if (datum.isFehlend()) {
        out = ZAHL_NULL_OFFEN;
        return out;
    }
    const bpt::ptime& zeitpunkt = datum.getZeitpunkt();
    // Stays 0 for a date without a real moment. That is no possible year, month or day, and
    // getQuartal relies on it; for hour, minute and second it is also a normal value.
    int wert = 0;
    if (isEchterZeitpunkt(zeitpunkt)) {
        const bg::date tag = zeitpunkt.date();
        const bpt::time_duration uhrzeit = zeitpunkt.time_of_day();
        switch (einheitsCode(einheit)) {
            case JAHRE:
                wert = tag.year();
                break;
            case MONATE:
                wert = tag.month();
                break;
            case TAGE:
                wert = tag.day();
                break;
            case STUNDEN:
                wert = static_cast<int>(uhrzeit.hours());
                break;
            case MINUTEN:
                // total_seconds counts the whole time of day: 14:35:20 is 52520 seconds or 875
                // full minutes, and 875 % 60 leaves 35. The default branch takes 52520 % 60 = 20.
                wert = static_cast<int>((uhrzeit.total_seconds() / 60) % 60);
                break;
            default:
                wert = static_cast<int>(uhrzeit.total_seconds() % 60);
                break;
        }
    }
    out = OXARationalNumber(wert, false, false, false);
    return out;
}

OXARationalNumber& RuntimeController::getJahr(OXARationalNumber& out, const OXADate& datum) const {
    return datumsteil(out, datum, JAHRE);
}

OXARationalNumber& RuntimeController::getMonat(OXARationalNumber& out, const OXADate& datum) const {
    return datumsteil(out, datum, MONATE);
}

OXARationalNumber& RuntimeController::getTag(OXARationalNumber& out, const OXADate& datum) const {
    return datumsteil(out, datum, TAGE);
}

OXARationalNumber& RuntimeController::getStunde(OXARationalNumber& out, const OXADate& datum) const {
    return datumsteil(out, datum, STUNDEN);
}

OXARationalNumber& RuntimeController::getMinute(OXARationalNumber& out, const OXADate& datum) const {
    return datumsteil(out, datum, MINUTEN);
}

OXARationalNumber& RuntimeController::getSekunde(OXARationalNumber& out, const OXADate& datum) const {
    return datumsteil(out, datum, SEKUNDEN);
}

OXARationalNumber& RuntimeController::getQuartal(OXARationalNumber& out, const OXADate& datum) const {
    OXARationalNumber monat(ZAHL_UNDEFINIERT);
    getMonat(monat, datum);
    const std::int64_t m = monat.toLong();
    // May gives (5 - 1) / 3 + 1 = 2 and December (12 - 1) / 3 + 1 = 4. Month 0 stands for no date
    // and needs its own case, as (0 - 1) / 3 + 1 would give quarter 1.
    const int quartal = m == 0 ? 0 : static_cast<int>((m - 1) / 3 + 1);
    out = OXARationalNumber(quartal, monat.isUndefiniert(), monat.isVielleichtGroesser(), monat.isVielleichtKleiner());
    return out;
}

OXADate& RuntimeController::erzeugeDatum(OXADate& out, const OXARationalNumber& tag, const OXARationalNumber& monat,
                                         const OXARationalNumber& jahr) const {
    const std::int64_t t = tag.toLong(), m = monat.toLong(), j = jahr.toLong();
    // A part of 0 means no date. The flags are worked out apart from the moment, so a date built
    // from usable numbers can still be marked missing or undefined.
    const bpt::ptime zeitpunkt = (t != 0 && m != 0 && j != 0) ? createDatum(t, m, j) : keinZeitpunkt();
    out = OXADate(zeitpunkt, tag.isOffen() || monat.isOffen() || jahr.isOffen(),
                  tag.isUndefiniert() || monat.isUndefiniert() || jahr.isUndefiniert());
    return out;
}

OXADate& RuntimeController::erzeugeDatumJahrhundert(OXADate& out, const OXARationalNumber& tag,
                                                    const OXARationalNumber& monat,
                                                    const OXARationalNumber& jahrhundert,
                                                    const OXARationalNumber& jahr) const {
    // Century 20 and year 15 give 20 * 100 + 15 = 2015. Year 0 is accepted, as in 2000, so an open
    // year is recognised by its flag and not by a zero; day, month and century must not be 0.
    const std::int64_t t = tag.toLong(), m = monat.toLong(), h = jahrhundert.toLong(), j = jahr.toLong();
    bpt::ptime zeitpunkt = keinZeitpunkt();
    // A century beyond the calendar cannot give a date; leaving it out keeps
    // the year's product within 64 bits.
    if (t != 0 && m != 0 && h != 0 && !jahr.isOffen() && h > -1000 && h < 1000) {
        zeitpunkt = createDatum(t, m, h * 100 + j);
    }
    out = OXADate(zeitpunkt, tag.isOffen() || monat.isOffen() || jahrhundert.isOffen() || jahr.isOffen(),
                  tag.isUndefiniert() || monat.isUndefiniert() || jahrhundert.isUndefiniert() || jahr.isUndefiniert());
    return out;
}

OXADate& RuntimeController::erzeugeZeit(OXADate& out, const OXARationalNumber& stunde, const OXARationalNumber& minute,
                                        const OXARationalNumber& sekunde) const {
    // Unlike a date, a time may consist of zeros, as midnight does, so missing parts are told by
    // the flags; with one of them set no time is built.
    const bool offen = stunde.isOffen() || minute.isOffen() || sekunde.isOffen();
    const bool undefiniert = stunde.isUndefiniert() || minute.isUndefiniert() || sekunde.isUndefiniert();
    bpt::ptime zeitpunkt = keinZeitpunkt();
    if (!offen && !undefiniert) {
        const std::int64_t h = stunde.toLong(), m = minute.toLong(), s = sekunde.toLong();
        // A negative or oversized number must not wrap into a valid time.
        if (h >= 0 && m >= 0 && s >= 0 && h <= 23 && m <= 59 && s <= 59) {
            zeitpunkt = createZeit(static_cast<unsigned>(h), static_cast<unsigned>(m), static_cast<unsigned>(s));
        }
    }
    out = OXADate(zeitpunkt, offen, undefiniert);
    return out;
}

OXADate& RuntimeController::nurDatum(OXADate& out, const OXADate& datum) const {
    const bpt::ptime& zeitpunkt = datum.getZeitpunkt();
    out = OXADate(isEchterZeitpunkt(zeitpunkt) ? bpt::ptime(zeitpunkt.date()) : zeitpunkt, datum.isFehlend(),
                  datum.isUndefiniert());
    return out;
}

// Puts the time on the fixed day 1 January 1970, so real results differ by their time of day
// alone: 14:35 on different days becomes the same moment.
OXADate& RuntimeController::nurZeit(OXADate& out, const OXADate& datum) const {
    const bpt::ptime& zeitpunkt = datum.getZeitpunkt();
    out = OXADate(isEchterZeitpunkt(zeitpunkt) ? bpt::ptime(bg::date(1970, 1, 1), zeitpunkt.time_of_day()) : zeitpunkt,
                  datum.isFehlend(), datum.isUndefiniert());
    return out;
}

OXADate& RuntimeController::verbindeDatumUndZeit(OXADate& out, const OXADate& datum, const OXADate& zeit) const {
    out = OXADate(kombiniereDatumUndZeit(datum.getZeitpunkt(), zeit.getZeitpunkt()),
                  datum.isFehlend() || zeit.isFehlend(), datum.isUndefiniert() || zeit.isUndefiniert());
    return out;
}

// Reads a stored range and gives the half picked by anfang. An open text hands on its missing or
// undefined flag, while a field without a range format or with an unreadable range gives no date
// and no flag, which istUngueltigesDatum answers with 0.
OXADate& RuntimeController::bereichsDatum(OXADate& out, const RtInternalIdentifier& identifier, bool anfang) const {
    OXAString text(STRING_FEHLEND);
    getStringWert(text, identifier);
    if (text.isOffen()) {
        out = OXADate(keinZeitpunkt(), text.isFehlend(), text.isUndefiniert());
        return out;
    }
    // Set before the lookup, so the early return below and the catch block leave this value in
    // place.
    out = OXADate(keinZeitpunkt(), false, false);
    const auto* format =
        dynamic_cast<const FormatDefinitionDatumBereich*>(meta_->getFormatDefinition(identifier.getPfad()));
    if (format == nullptr) return out;
    const int jahr = meta_->getJahrFuerDatumsErgaenzung();
    std::pair<MusterWert, MusterWert> haelften;
    try {
        // Stored values are in internal form, where a half may at most lack the
        // trailing separator its pattern ends with; aligning it is harmless.
        splitDatumBereich(text.getText(), format->getTrenner(), format->getMuster(), true, jahr,
                          *format->getJahreswechselArt(), haelften);
    } catch (const std::runtime_error&) {
        // A range that cannot be read is no date, not an error.
        return out;
    }
    out = OXADate(parseDatumMitErgaenzung(anfang ? haelften.first : haelften.second, getDatumsErgaenzung(anfang), jahr),
                  false, false);
    return out;
}

OXADate& RuntimeController::getBeginnDatum(OXADate& out, const RtInternalIdentifier& identifier) const {
    return bereichsDatum(out, identifier, true);
}

OXADate& RuntimeController::getEndeDatum(OXADate& out, const RtInternalIdentifier& identifier) const {
    return bereichsDatum(out, identifier, false);
}

OXADate& RuntimeController::getDatumAusText(OXADate& out, const std::string& text, const std::string& muster) const {
    const bpt::ptime zeitpunkt =
        text.empty() ? keinZeitpunkt()
                     : parseDatumMitStandardJahr(MusterWert(text, muster), meta_->getJahrFuerDatumsErgaenzung());
    out = OXADate(zeitpunkt, false, false);
    return out;
}

OXADate& RuntimeController::getPruefzeitpunkt(OXADate& out) const {
    out = OXADate(pruefzeitpunkt_, false, false);
    return out;
}

OXADate& RuntimeController::getPruefdatum(OXADate& out) const {
    out = OXADate(isEchterZeitpunkt(pruefzeitpunkt_) ? bpt::ptime(pruefzeitpunkt_.date()) : pruefzeitpunkt_, false,
                  false);
    return out;
}

OXADate& RuntimeController::getErgaenzungsBasis(OXADate& out) const {
    out = OXADate(meta_->getVZFuerDatumsErgaenzung(), false, false);
    return out;
}

// The conditions on dates answer 0 when they hold and 2 when they do not. The flags of a and b are
// not looked at here, just their moments.
int& RuntimeController::vergleicheDatumWerte(int& out, const Vergleichsoperator& op, const OXADate& a,
                                             const OXADate& b) const {
    out = vergleicheDatum(op, a.getZeitpunkt(), b.getZeitpunkt()) ? 0 : 2;
    return out;
}

int& RuntimeController::istGueltigesDatum(int& out, const OXADate& datum) const {
    out = (isEchterZeitpunkt(datum.getZeitpunkt()) && !datum.isFehlend() && !datum.isUndefiniert()) ? 0 : 2;
    return out;
}

// Not the plain opposite of istGueltigesDatum: an undefined date gives 2 in both. A missing one
// without a moment gives 2 there and 1 here, and one that has neither flag and no moment gives 0.
int& RuntimeController::istUngueltigesDatum(int& out, const OXADate& datum) const {
    if (isEchterZeitpunkt(datum.getZeitpunkt()) || datum.isUndefiniert()) {
        out = 2;
    } else {
        out = datum.isFehlend() ? 1 : 0;
    }
    return out;
}

}  // namespace tamrinrules_37_0
