#pragma once
// Keys of the host settings (ISettings) that the plug-in reads. Plain texts:
// the settings file names them as they stand here.

namespace kavo::plugin2::iface::settingkeys {

// int: version of the transfer-envelope schema (11 is the one supported).
constexpr const char* SCHEMA_VERSION = "schema.version";
// bool: debug and trace lines of the rule-engine runtime.
constexpr const char* LOG_DEBUG = "log.debug";
// int: most errors and hints written into a result document (negative: 20).
constexpr const char* MAX_FEHLER = "ergebnis.maxFehler";
constexpr const char* MAX_HINWEISE = "ergebnis.maxHinweise";
// text: reference time of a test case, YYYYMMDDhh[mm[ss]].
constexpr const char* TEST_DATUM = "test.datum";
// text: an external print template, as XML text or as a file path.
constexpr const char* DRUCKVORLAGE = "druck.vorlage";
// int: the manufacturer id whose requests may name the return-transmission
// kind "PK"; the plug-in's default is 200.
constexpr const char* HERSTELLER_PK = "rueckuebermittlung.herstellerPK";

}  // namespace kavo::plugin2::iface::settingkeys
