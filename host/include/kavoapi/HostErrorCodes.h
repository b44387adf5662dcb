#pragma once
// Result codes of the host's numbering that plug-in operations and processing
// steps return. 0, RC_FEHLER_GEFUNDEN and RC_HINWEISE_GEFUNDEN let a step list
// go on; every other code ends it. The host's message texts
// (IHostMessageTexts) give the German text of each.

namespace kavo::plugin2::iface {

constexpr int RC_OK = 0;
constexpr int RC_NUTZDATEN_UNGUELTIG = 610001001;
constexpr int RC_FEHLER_GEFUNDEN = 610001002;
constexpr int RC_HINWEISE_GEFUNDEN = 610001003;
constexpr int RC_KEINE_DATEN = 610001008;
constexpr int RC_INKONSISTENTER_ZUSTAND = 610001017;
constexpr int RC_TESTDATUM_IM_ECHTFALL = 610001019;
constexpr int RC_INTERNER_FEHLER = 610001032;
constexpr int RC_EMPFAENGER_UNGUELTIG = 610001038;
constexpr int RC_SCHLUESSEL_UNGUELTIG = 610001048;
constexpr int RC_TESTDATUM_UNGUELTIG = 610001861;
constexpr int RC_NUTZDATENTICKET_DOPPELT = 610001865;
constexpr int RC_NDS_NICHT_GESCHRIEBEN = 610301001;
constexpr int RC_XML_FEHLER = 610301006;
constexpr int RC_EINGEFUEGT_KENNZEICHEN = 610301106;
constexpr int RC_ZU_VIELE_ELEMENTE = 610301109;
constexpr int RC_SAMMELDATEN = 610301110;
constexpr int RC_PDF_NICHT_BESCHREIBBAR = 610501004;

}  // namespace kavo::plugin2::iface
