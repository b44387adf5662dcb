#!/usr/bin/env python3
"""Writes the built-in print template (committed as resources/2018_20.xml).

The layout parts (configurations, fixation, text blocks) stand below as they
go into the template; the forms, their sections and the fields with their
labels come from the rule set's tables (container.tsv, felder.tsv: the
field's path and its druckText, sbkz.tsv: the fields with a Sachbereich). Run
it after a change of either and commit its output; a test of the build
checks that the committed file is what the generator writes:

    python3 tools/gen_druckvorlage/gen_druckvorlage.py --ziel resources/2018_20.xml

It writes the file named by --ziel and nothing else.

The template format is described in resources/README.md.
"""
import argparse
import csv
import os
import sys
from xml.sax.saxutils import escape, quoteattr

HIER = os.path.dirname(os.path.abspath(__file__))
WURZEL = os.path.normpath(os.path.join(HIER, "..", ".."))
TABELLEN = os.path.join(WURZEL, "comp", "kavo_20_2018", "tables")

FORMULARE = [
    ("GewSt1A", "Erklärung zur Festsetzung des Gewerbesteuermessbetrags 2018", "Nr."),
    ("EMU_B", "Anlage EMU - Beteiligte", "Nr."),
    ("OHG", "Anlage zur Gewerbesteuererklärung für Organgesellschaften und Sparten", "Sparte"),
    ("BEG", "Anlage BEG - Beteiligungen", "Nr."),
    ("SIG_GewSt", "Anlage Spezial-Investmentfonds", "Fonds"),
    ("ESt1A", "Angaben zur Bescheiddatenübermittlung", "Nr."),
    ("Vorsatzdat", "Angaben zum Datensatz", "Nr."),
]

# Section titles where the container's name does not read as one.
TITEL = {
    "/SIG_GewSt/Anwendung_nach_45_Abs1_Satz1": "Anwendung des § 45 Absatz 1 Satz 1 InvStG",
    "/SIG_GewSt/Anwendung_nach_45_Abs1_Satz2": "Anwendung des § 45 Absatz 1 Satz 2 InvStG",
}

# The envelope's one container, in two sections: who sent the data, and the
# data set itself.
VORSATZ_ABSCHNITTE = [
    ("Absender", ["AbsName", "AbsStr", "AbsPlz", "AbsOrt"]),
    ("Datensatz", ["Erstelldatum", "Erstellzeit", "Zeitraum", "StNr", "Bundesfinanzamtsnummer", "ID", "IDEhefrau",
                   "ordNrArt", "unterfallart", "vorgang"]),
]
VORSATZ_TEXTE = """      <text groesse="8">${export.meta.copyright}</text>
"""

# Before a field with a Kennzahl whose Sachbereich is not the one printed
# last: in the sections that hold such fields.
SACHBEREICH_KOPF = ('        <kopf bedingung="Bedingung_hatKennzahl_istSachbereichswechsel">'
                    "Sachbereich ${feld.ausgabe.sachbereich}</kopf>\n")
# The sub-area heading: every participant of the EMU form is numbered, on
# every kind of document.
USB = ' usbtitel="Beteiligte(r)"'

# A label that says so marks a field the form does not print.
NICHT_GEDRUCKT = "Feld wird nicht gedruckt"

KOPF = """<?xml version="1.0" encoding="UTF-8"?>
<!-- The built-in print template of GewSt 2018, written by
     tools/gen_druckvorlage/gen_druckvorlage.py; format: resources/README.md -->
<kavoprint template="gewst" jahr="2018" datenart="20" label="2.4">
  <konfiguration name="client">
    <komponente klasse="PropertyPublisherAttendant"><variable name="exportModus" wert="MAPPING"/></komponente>
    <komponente klasse="ErklIteratorAttendant"/>
  </konfiguration>
  <konfiguration name="server">
    <komponente klasse="PropertyPublisherAttendant"><variable name="exportModus" wert="MAPPING"/></komponente>
    <komponente klasse="ErklIteratorAttendant"/>
  </konfiguration>
  <variablen>
    <variable name="layout.pdf.zeilenabstand.erstesFeldImBlock" wert="4"/>
    <variable name="k_true_drucktext" wert="Ja (${wert})"/>
    <variable name="k_false_drucktext" wert="Nein (${wert})"/>
    <variable name="oberflaechenwertDrucken" wert="ja"/>
    <variable name="jaWert" wert="1"/>
%(bezeichnungen)s  </variablen>
  <fixation klasse="GewStVorbereitung">
    <variable name="feldid.stpfl1.nachname" wert="4000101"/>
    <variable name="stpfl.name.optional" wert="ja"/>
    <variable name="prefix.steuernummer" wert="Steuernummer: "/>
    <variable name="prefix.ordnungsbegriff" wert="Ordnungsbegriff: "/>
    <variable name="schluesselbereich.prefixFuerSteuerIds" wert="Hersteller-ID: "/>
    <variable name="mitwirkung.berater" wert="%(mitwirkung)s"/>
    <variable name="mitwirkung.telefon.feldid" wert="4001614"/>
    <variable name="mitwirkung.telefon.prefixWennNumerisch" wert="Tel. "/>
    <variable name="block103031_beschreibung_zusatz" wert="Die mit der Steuererklärung angeforderten Unterlagen sind beigefügt."/>
    <variable name="1030_kurz" wert="Ich versichere, die Angaben in dieser Steuererklärung wahrheitsgemäß nach bestem Wissen und Gewissen gemacht zu haben."/>
    <variable name="1030_lang" wert="Ich versichere, die Angaben in dieser Steuererklärung wahrheitsgemäß nach bestem Wissen und Gewissen gemacht zu haben. Die Bescheiddaten sollen elektronisch bereitgestellt werden."/>
    <variable name="1031_kurz" wert="Diese Steuererklärung wurde authentifiziert übermittelt. Eine Unterschrift ist nicht erforderlich."/>
    <variable name="1031_lang" wert="Diese Steuererklärung wurde authentifiziert übermittelt. Eine Unterschrift ist nicht erforderlich. Die Bescheiddaten werden elektronisch bereitgestellt."/>
    <variable name="1030_unterschriftlinie" wert="Datum, Unterschrift"/>
    <variable name="1030_unterschriftlinie_zeile2" wert="(Unterschrift der gesetzlichen Vertreter)"/>
    <export name="export.dokument.typ"/>
    <export name="export.meta.finanzamtname"/>
    <export name="export.steuernamen"/>
    <export name="export.meta.programmversion"/>
    <export name="export.druckmodus.hinweis"/>
    <export name="export.meta.datenuebermittlung.datum"/>
    <export name="export.meta.datenuebermittlung.zeit"/>
    <export name="export.unterschriftendatumMitOrt"/>
    <export name="export.block103031.beschreibung"/>
    <export name="export.block1030.unterschriftlinie"/>
    <export name="export.mitwirkung.aufbereiteteTelefonNr"/>
    <export name="export.mitwirkung.aufbereiteteTelefonNr.ende"/>
  </fixation>
  <dokument>
    <seite/>
    <text groesse="15" fett="ja">Gewerbesteuererklärung ${export.meta.veranlagungszeitraum}</text>
    <text groesse="11" fett="ja" bedingung="Variablenvergleich" param.variablen="export.steuerfall.istTestfall" param.werte="ja">Testfall (Testmerker ${datensatz.testmerker})</text>
    <text groesse="10">${export.steuernamen}</text>
    <leerzeile/>
    <text groesse="10">An das ${export.meta.finanzamtname}</text>
    <text groesse="10" fett="ja">${steuernummer_oder_ordnungsbegriff_seite1}</text>
    <text groesse="9">Telenummer: ${export.meta.telenummer}</text>
    <text groesse="9">Ausgefertigt am ${export.meta.ausfertigungsdatum}</text>
    <text groesse="9" bedingung="Bedingung_mitSendAuthVersendet">Authentifiziert übermittelt am ${export.meta.datenuebermittlung.datum} um ${export.meta.datenuebermittlung.zeit}</text>
    <text groesse="9" bedingung="Bedingung_nichtFuerFABestimmt">Ausdruck für Ihre Unterlagen - nicht an das Finanzamt senden.</text>
    <text groesse="9" bedingung="Variablenvergleich" param.variablen="export.dokument.typ,export.druckmodus" param.werte="KE,LIVE">Bitte unterschreiben und an das Finanzamt senden.</text>
"""

# The lead-in of the Mitwirkung lines: they print only beneath it, so that
# the person who helped is never taken for the one who signs.
MITWIRKUNG = "Bei der Anfertigung dieser Steuererklärung hat mitgewirkt:"
MIT_BERATER = ('bedingung="Variablenvergleich" param.variablen="export.mitwirkung.berater,export.dokument.typ" '
               'param.werte="%s,%%s"' % MITWIRKUNG)

# The document types in words, for the title and the signature page.
DOKUMENTTYPEN = [
    ("FZD", "Freizeichnungsdokument"),
    ("FZDoMStB", "Freizeichnungsdokument ohne Mitwirkung eines Steuerberaters"),
    ("KE", "Komprimierte Steuererklärung"),
    ("KEeU", "Komprimierte Steuererklärung, elektronisch übermittelt"),
]

UNTERSCHRIFT = """    <leerzeile/>
    <text groesse="11" fett="ja">Unterschrift</text>
    <text groesse="9">${export.mitwirkung.berater}</text>
    <text groesse="9" %(fzd)s>${export.mitwirkung.vorname.ende} ${export.mitwirkung.nachname.ende}</text>
    <text groesse="9" %(fzd)s>${export.mitwirkung.strasse.ende}</text>
    <text groesse="9" %(fzd)s>${export.mitwirkung.ort.ende}</text>
    <text groesse="9" %(ohne)s>${export.mitwirkung.vorname} ${export.mitwirkung.nachname}</text>
    <text groesse="9" %(ohne)s>${export.mitwirkung.strasse}</text>
    <text groesse="9" %(ohne)s>${export.mitwirkung.ort}</text>
    <text groesse="9" %(fzd)s>${export.mitwirkung.aufbereiteteTelefonNr} ${export.mitwirkung.aufbereiteteTelefonNr.ende}</text>
    <text groesse="9" %(ohne)s>${export.mitwirkung.aufbereiteteTelefonNr} ${export.mitwirkung.aufbereiteteTelefonNr.ende}</text>
    <text groesse="9">${export.block103031.beschreibung.zusatz}</text>
    <text groesse="9" bedingung="Variablenvergleich" param.variablen="export.block103031.beschreibung" param.werte="-" param.negiert="ja">${export.block103031.beschreibung}</text>
    <text groesse="9">${export.block103031.beschreibung.1} ${export.block103031.beschreibung.2} ${export.block103031.beschreibung.3}</text>
    <unterschrift platz="43" breite="260">
      <text>${export.unterschriftendatumMitOrt}</text>
      <text>${export.block1030.unterschriftlinie}</text>
      <text groesse="8">${export.block1030.unterschriftlinie.zeile2}</text>
    </unterschrift>
    <leerzeile/>
    <text groesse="7">${export.schluesselbereich.herstellerid}</text>
%(typen)s"""

FUSS = """  </dokument>
</kavoprint>
"""


def lies(tabellen, name):
    with open(os.path.join(tabellen, name), encoding="utf-8", newline="") as datei:
        return list(csv.DictReader(datei, delimiter="\t", quoting=csv.QUOTE_NONE))


def titel(pfad):
    if pfad in TITEL:
        return TITEL[pfad]
    return pfad.rsplit("/", 1)[1].replace("_", " ").replace("ue", "ü").replace("Koerper", "Körper")


def formzeile(feld):
    """The field's line on the official form as a sort key: "16a" after "16",
    before "17"; a field of no line (0) keeps its place before the others."""
    zeile = feld["zeile"].strip()
    ziffern = len(zeile) - len(zeile.lstrip("0123456789"))
    return (int(zeile[:ziffern]) if ziffern else 0, zeile[ziffern:])


def abschnitt(titel_text, felder, usb="", mit_sachbereich=False):
    teile = ["      <abschnitt titel=%s%s>\n" % (quoteattr(titel_text), usb)]
    if mit_sachbereich:
        teile.append(SACHBEREICH_KOPF)
    # In the form's line order (stable: fields of one line keep the table's
    # order), so that the print can be read beside the form.
    for feld in sorted(felder, key=formzeile):
        if NICHT_GEDRUCKT in feld["druckText"]:
            continue
        zeile = feld["zeile"].strip()
        attribute = ""
        if zeile not in ("", "0"):
            attribute += " zeile=%s" % quoteattr(zeile)
        if int(feld["maxZeile"] or "1") > 1:
            attribute += ' gruppe="ja"'
        teile.append("        <feld pfad=%s text=%s%s/>\n" % (quoteattr(feld["container"] + "/" + feld["name"]),
                                                               quoteattr(feld["druckText"]), attribute))
    teile.append("      </abschnitt>\n")
    return "".join(teile)


def vorsatz_abschnitte(felder):
    nach_name = {feld["name"]: feld for feld in felder}
    teile = [VORSATZ_TEXTE]
    for titel_text, namen in VORSATZ_ABSCHNITTE:
        teile.append(abschnitt(titel_text, [nach_name[name] for name in namen]))
    return "".join(teile)


def main(argumente):
    parser = argparse.ArgumentParser(description="Writes the built-in print template.")
    parser.add_argument("--ziel", required=True, help="the template file to write")
    parser.add_argument("--tabellen", default=TABELLEN, help="the rule set's tables (default: the tree's)")
    optionen = parser.parse_args(argumente)
    container = [c["pfad"] for c in lies(optionen.tabellen, "container.tsv")]
    felder = lies(optionen.tabellen, "felder.tsv")
    mit_sbkz = {zeile["name"] for zeile in lies(optionen.tabellen, "sbkz.tsv")}
    nach_container = {}
    for feld in felder:
        nach_container.setdefault(feld["container"], []).append(feld)
    teile = [KOPF % {
        "bezeichnungen": "".join('    <variable name="dokumenttyp.bezeichnung.%s" wert=%s/>\n' % (code, quoteattr(text))
                                 for code, text in DOKUMENTTYPEN),
        "mitwirkung": MITWIRKUNG,
    }]
    for name, formular_titel, instanztext in FORMULARE:
        teile.append("    <formular name=%s titel=%s instanztext=%s>\n" % (quoteattr(name), quoteattr(formular_titel),
                                                                          quoteattr(instanztext)))
        if name == "Vorsatzdat":
            teile.append(vorsatz_abschnitte(nach_container["/Vorsatzdat/Vorsatzdaten"]))
        for pfad in container:
            if name == "Vorsatzdat" or not pfad.startswith("/" + name + "/") or pfad not in nach_container:
                continue
            usb = USB if name == "EMU_B" else ""
            sachbereich = any(feld["name"] in mit_sbkz for feld in nach_container[pfad])
            teile.append(abschnitt(titel(pfad), nach_container[pfad], usb, sachbereich))
        teile.append("    </formular>\n")
        if name == "GewSt1A":
            teile.append(UNTERSCHRIFT % {
                "fzd": MIT_BERATER % "FZD",
                "ohne": MIT_BERATER % "",
                "typen": "".join('    <text groesse="7" bedingung="Variablenvergleich" param.variablen="export.dokument.typ" '
                                 'param.werte="%s">%s</text>\n' % (code, escape(text)) for code, text in DOKUMENTTYPEN),
            })
    teile.append(FUSS)
    with open(optionen.ziel, "w", encoding="utf-8", newline="\n") as ziel:
        ziel.write("".join(teile))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
