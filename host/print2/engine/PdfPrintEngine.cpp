#include "PdfPrintEngine.h"

#include <hpdf.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <sstream>
#include <stdexcept>
#include <vector>

#include <xercesc/dom/DOM.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>
#include <xercesc/sax/HandlerBase.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/SecurityManager.hpp>
#include <xercesc/util/TransService.hpp>
#include <xercesc/util/XMLString.hpp>

#include "kavoapi/HostFactory.h"
#include "print2/DataSetService.h"
#include "print2/FormatConditionalAssignmentPredicate.h"
#include "print2/FormatFixationExternalClass.h"
#include "print2/IteratorAttendant.h"

namespace kavo::print2 {

const char* const PDF_ENGINE_VERSION = "2, 4, 0, 0";

namespace {

namespace xc = XERCES_CPP_NAMESPACE;
using Instanz = formatting::templates::indexed::FormatTemplateInstanceAbstract;
using Vorlage = formatting::templates::indexed::FormatTemplate;
using Bedingung = formatting::finder::FormatConditionalAssignmentPredicate;

void logZeile(int level, const std::string& text) {
    const auto factory = plugin2::iface::getFactoryFunc<plugin2::iface::FACTORY_LOGGER>();
    plugin2::iface::IHostLogger* logger = factory == nullptr ? nullptr : factory();
    if (logger != nullptr) logger->log(level, "kavoprint: " + text);
}

// One element of the template, with its attributes, text and children.
struct Element {
    std::string name;
    std::map<std::string, std::string> attribute;
    std::string text;
    std::vector<Element> kinder;

    std::string attr(const std::string& key, const std::string& vorgabe = std::string()) const {
        const auto it = attribute.find(key);
        return it == attribute.end() ? vorgabe : it->second;
    }
};

std::string ausXerces(const XMLCh* text) {
    if (text == nullptr) return std::string();
    char* utf8 = reinterpret_cast<char*>(xc::TranscodeToStr(text, "UTF-8").adopt());
    std::string ergebnis(utf8 == nullptr ? "" : utf8);
    xc::XMLString::release(&utf8);
    return ergebnis;
}

Element uebernimm(const xc::DOMElement& knoten) {
    Element element;
    element.name = ausXerces(knoten.getTagName());
    const xc::DOMNamedNodeMap* attribute = knoten.getAttributes();
    for (XMLSize_t i = 0; attribute != nullptr && i < attribute->getLength(); ++i) {
        const xc::DOMNode* a = attribute->item(i);
        element.attribute[ausXerces(a->getNodeName())] = ausXerces(a->getNodeValue());
    }
    for (const xc::DOMNode* kind = knoten.getFirstChild(); kind != nullptr; kind = kind->getNextSibling()) {
        if (kind->getNodeType() == xc::DOMNode::ELEMENT_NODE) {
            element.kinder.push_back(uebernimm(static_cast<const xc::DOMElement&>(*kind)));
        } else if (kind->getNodeType() == xc::DOMNode::TEXT_NODE ||
                   kind->getNodeType() == xc::DOMNode::CDATA_SECTION_NODE) {
            element.text += ausXerces(kind->getNodeValue());
        }
    }
    return element;
}

void initialisiereXerces() {
    static std::once_flag einmal;
    std::call_once(einmal, [] { xc::XMLPlatformUtils::Initialize(); });
}

// The template read without DTDs, external entities or a DOCTYPE; false for
// anything else.
bool leseVorlage(const std::string& text, Element& wurzel) {
    if (text.empty() || text.find("<!DOCTYPE") != std::string::npos) return false;
    initialisiereXerces();
    xc::XercesDOMParser parser;
    parser.setValidationScheme(xc::XercesDOMParser::Val_Never);
    parser.setDoNamespaces(false);
    parser.setDoSchema(false);
    parser.setLoadExternalDTD(false);
    parser.setSkipDTDValidation(true);
    parser.setDisableDefaultEntityResolution(true);
    parser.setCreateEntityReferenceNodes(false);
    xc::SecurityManager sicherheit;
    sicherheit.setEntityExpansionLimit(100);
    parser.setSecurityManager(&sicherheit);
    xc::HandlerBase fehler;
    parser.setErrorHandler(&fehler);
    xc::MemBufInputSource quelle(reinterpret_cast<const XMLByte*>(text.data()), text.size(), "druckvorlage");
    try {
        parser.parse(quelle);
    } catch (...) {
        return false;
    }
    const xc::DOMDocument* dokument = parser.getDocument();
    if (parser.getErrorCount() != 0 || dokument == nullptr || dokument->getDoctype() != nullptr ||
        dokument->getDocumentElement() == nullptr) {
        return false;
    }
    wurzel = uebernimm(*dokument->getDocumentElement());
    return wurzel.name == "kavoprint";
}

const Element* kind(const Element& element, const std::string& name, const std::string& attr = "",
                    const std::string& wert = "") {
    for (const Element& k : element.kinder) {
        if (k.name == name && (attr.empty() || k.attr(attr) == wert)) return &k;
    }
    return nullptr;
}

// Windows-1252 positions 0x80 to 0x9F by their code point.
const std::map<unsigned, char>& cp1252Sonderzeichen() {
    static const std::map<unsigned, char> tabelle = {
        {0x20AC, '\x80'}, {0x201A, '\x82'}, {0x0192, '\x83'}, {0x201E, '\x84'}, {0x2026, '\x85'}, {0x2020, '\x86'},
        {0x2021, '\x87'}, {0x02C6, '\x88'}, {0x2030, '\x89'}, {0x0160, '\x8A'}, {0x2039, '\x8B'}, {0x0152, '\x8C'},
        {0x017D, '\x8E'}, {0x2018, '\x91'}, {0x2019, '\x92'}, {0x201C, '\x93'}, {0x201D, '\x94'}, {0x2022, '\x95'},
        {0x2013, '\x96'}, {0x2014, '\x97'}, {0x02DC, '\x98'}, {0x2122, '\x99'}, {0x0161, '\x9A'}, {0x203A, '\x9B'},
        {0x0153, '\x9C'}, {0x017E, '\x9E'}, {0x0178, '\x9F'}};
    return tabelle;
}

}  // namespace

std::string toWinAnsi(const std::string& utf8, int& ersetzt) {
    std::string ergebnis;
    ersetzt = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        unsigned punkt = 0;
        std::size_t laenge = 1;
        if (c < 0x80) {
            punkt = c;
        } else if ((c & 0xE0) == 0xC0) {
            punkt = c & 0x1F;
            laenge = 2;
        } else if ((c & 0xF0) == 0xE0) {
            punkt = c & 0x0F;
            laenge = 3;
        } else if ((c & 0xF8) == 0xF0) {
            punkt = c & 0x07;
            laenge = 4;
        } else {
            laenge = 0;
        }
        bool gueltig = laenge != 0 && i + laenge <= utf8.size();
        for (std::size_t k = 1; gueltig && k < laenge; ++k) {
            const unsigned char f = static_cast<unsigned char>(utf8[i + k]);
            gueltig = (f & 0xC0) == 0x80;
            punkt = (punkt << 6) | (f & 0x3F);
        }
        if (!gueltig) {
            ergebnis += '?';
            ++ersetzt;
            ++i;
            continue;
        }
        i += laenge;
        if (punkt < 0x80 || (punkt >= 0xA0 && punkt <= 0xFF)) {
            ergebnis += static_cast<char>(punkt);
        } else {
            const auto it = cp1252Sonderzeichen().find(punkt);
            if (it != cp1252Sonderzeichen().end()) {
                ergebnis += it->second;
            } else {
                ergebnis += '?';
                ++ersetzt;
            }
        }
    }
    return ergebnis;
}

namespace {

constexpr float SEITE_BREITE = 595.0f;
constexpr float SEITE_HOEHE = 842.0f;
constexpr float RAND = 50.0f;
constexpr float UNTEN = 60.0f;
constexpr float SPALTE_KZ = 340.0f;
constexpr float SPALTE_WERT = 385.0f;
constexpr float RECHTS = SEITE_BREITE - RAND;

// The font size of a text element: 9 unless the template gives a readable
// size between 4 and 40.
float schriftgroesse(const Element& element) {
    const float groesse = static_cast<float>(std::atof(element.attr("groesse", "9").c_str()));
    return groesse >= 4.0f && groesse <= 40.0f ? groesse : 9.0f;
}

void haruFehler(HPDF_STATUS fehler, HPDF_STATUS detail, void* daten) {
    auto* status = static_cast<HPDF_STATUS*>(daten);
    if (*status == 0) *status = fehler;
    logZeile(4, "PDF-Bibliothek meldet Fehler " + std::to_string(fehler) + "/" + std::to_string(detail));
}

// One print of one block: the state, the classes and the pages.
class Druck {
public:
    Druck(plugin2::iface::IPrintDaten* daten, ObjectFactory* factory) : daten_(daten), factory_(factory) {}
    ~Druck() {
        if (pdf_ != nullptr) HPDF_Free(pdf_);
    }

    int laufe(const Element& wurzel, const std::string& konfiguration);
    int speichern(const std::string& ziel);

private:
    // --- the framework side ---------------------------------------------------
    bool bereite(const Element& wurzel, const std::string& konfiguration, int& rc);
    BaseIntrusivePtr<FormatStateVariables> lokal() const {
        BaseIntrusivePtr<FormatStateVariables> v;
        if (!state_->getVariables(FormatState::SCOPE_LOCAL, v)) state_->getVariables(FormatState::SCOPE_GLOBAL, v);
        return v;
    }
    std::string variable(const std::string& name) const {
        std::string wert;
        lokal()->getStringVariable(name, wert);
        return wert;
    }
    std::string ersetzeVariablen(const std::string& text) const;
    // True when the element names no condition or its condition holds.
    bool bedingungErfuellt(const Element& element);

    void dokument(const Element& element);
    void formular(const Element& element);
    void abschnitt(const Element& element, long instanz);
    void druckeFeld(const Element& feldElement, DataField* feld, const std::string& zeilenText);

    // --- the drawing side -----------------------------------------------------
    void neueSeite();
    void brauchePlatz(float hoehe);
    float breite(const std::string& text, bool fett, float groesse);
    void schreibe(float x, float y, const std::string& winAnsi, bool fett, float groesse);
    std::vector<std::string> umbrechen(const std::string& winAnsi, float maxBreite, bool fett, float groesse);
    std::string winAnsi(const std::string& utf8);
    void textZeilen(const std::string& utf8, bool fett, float groesse, float x, float maxBreite);
    void fusszeilen();

    plugin2::iface::IPrintDaten* daten_;
    ObjectFactory* factory_;
    BaseIntrusivePtr<FormatState> state_;
    BaseIntrusivePtr<DataSetServiceKAVODataImpl> service_;
    std::vector<BaseIntrusivePtr<IteratorAttendant>> attendants_;
    BaseIntrusivePtr<FormatFixationExternalClass> fixation_;
    std::vector<std::unique_ptr<Vorlage>> vorlagen_;

    HPDF_Doc pdf_ = nullptr;
    HPDF_STATUS status_ = 0;
    HPDF_Font normal_ = nullptr;
    HPDF_Font fett_ = nullptr;
    std::vector<HPDF_Page> seiten_;
    HPDF_Page aktuelle_ = nullptr;
    float y_ = 0;
    std::string kopf_;
    int fehlendeKlassen_ = 0;
};

std::string Druck::ersetzeVariablen(const std::string& text) const {
    std::string ergebnis;
    std::size_t pos = 0;
    while (true) {
        const std::size_t start = text.find("${", pos);
        const std::size_t ende = start == std::string::npos ? std::string::npos : text.find('}', start);
        if (ende == std::string::npos) {
            ergebnis += text.substr(pos);
            return ergebnis;
        }
        ergebnis += text.substr(pos, start - pos) + variable(text.substr(start + 2, ende - start - 2));
        pos = ende + 1;
    }
}

bool Druck::bedingungErfuellt(const Element& element) {
    const std::string klasse = element.attr("bedingung");
    if (klasse.empty()) return true;
    BaseIntrusivePtr<Bedingung> bedingung = factory_->create<Bedingung>(klasse);
    if (!bedingung) {
        logZeile(4, "Bedingung " + klasse + " ist nicht registriert - Element wird nicht gedruckt");
        ++fehlendeKlassen_;
        return false;
    }
    std::map<std::string, std::string> parameter;
    for (const auto& a : element.attribute) {
        if (a.first.compare(0, 6, "param.") == 0) parameter[a.first.substr(6)] = a.second;
    }
    bedingung->setParameters(parameter);
    const FormatContext kontext(element.name);
    return bedingung->evaluate(state_.get(), &kontext);
}

bool Druck::bereite(const Element& wurzel, const std::string& konfiguration, int& rc) {
    state_ = new FormatState();
    service_ = new DataSetServiceKAVODataImpl(daten_);
    state_->registerService(DataSetServiceKAVODataImpl::getDataSetServiceName(), service_.get());
    BaseIntrusivePtr<FormatStateVariables> global;
    state_->getVariables(FormatState::SCOPE_GLOBAL, global);
    const auto* options = daten_->getOptions();
    global->setIntVariable(getKAVOPRINT2_CONTEXT_PRINT_MODE(), options != nullptr && options->isVorschau() ? 1 : 2);
    global->setStringVariable("kavo.betriebsmodus", konfiguration == "server" ? "1" : "2");
    global->setStringVariable("kavo.print.kavoPrintVersion", PDF_ENGINE_VERSION);
    if (const Element* variablen = kind(wurzel, "variablen")) {
        for (const Element& v : variablen->kinder) global->setStringVariable(v.attr("name"), v.attr("wert"));
    }
    const Element* konfig = kind(wurzel, "konfiguration", "name", konfiguration);
    if (konfig == nullptr) {
        logZeile(4, "Die Druckvorlage hat keine Konfiguration " + konfiguration);
        rc = PRINT_RC_VORLAGE_UNGUELTIG;
        return false;
    }
    for (const Element& komponente : konfig->kinder) {
        BaseIntrusivePtr<IteratorAttendant> attendant = factory_->create<IteratorAttendant>(komponente.attr("klasse"));
        if (!attendant) {
            logZeile(4, "Komponente " + komponente.attr("klasse") + " kann nicht erzeugt werden");
            rc = PRINT_RC_KLASSE_UNBEKANNT;
            return false;
        }
        attendant->setComponentName(komponente.attr("klasse"));
        for (const Element& v : komponente.kinder) attendant->setConfigurationValue(v.attr("name"), v.attr("wert"));
        attendant->initialize();
        attendants_.push_back(attendant);
    }
    if (const Element* fixation = kind(wurzel, "fixation")) {
        fixation_ = factory_->create<FormatFixationExternalClass>(fixation->attr("klasse"));
        if (!fixation_) {
            logZeile(4, "Fixierung " + fixation->attr("klasse") + " kann nicht erzeugt werden");
            rc = PRINT_RC_KLASSE_UNBEKANNT;
            return false;
        }
        SimplyTypedMap parameter, exporte;
        for (const Element& v : fixation->kinder) {
            if (v.name == "variable") parameter.setStringVariable(v.attr("name"), v.attr("wert"));
        }
        fixation_->evaluate(state_.get(), {}, &parameter, &exporte);
        for (const auto& e : exporte.getValues()) global->setStringVariable(e.first, e.second);
        for (const Element& v : fixation->kinder) {
            if (v.name == "export" && !exporte.hasVariable(v.attr("name"))) {
                global->setStringVariable(v.attr("name"), "");
            }
        }
    }
    return true;
}

int Druck::laufe(const Element& wurzel, const std::string& konfiguration) {
    int rc = 0;
    if (!bereite(wurzel, konfiguration, rc)) return rc;
    pdf_ = HPDF_New(&haruFehler, &status_);
    if (pdf_ == nullptr) return PRINT_RC_PDF_FEHLER;
    HPDF_SetCompressionMode(pdf_, HPDF_COMP_ALL);
    normal_ = HPDF_GetFont(pdf_, "Helvetica", "WinAnsiEncoding");
    fett_ = HPDF_GetFont(pdf_, "Helvetica-Bold", "WinAnsiEncoding");
    state_->openContext();
    for (const auto& a : attendants_) a->beginDocument(state_.get());
    if (const Element* d = kind(wurzel, "dokument")) dokument(*d);
    for (const auto& a : attendants_) a->endDocument(state_.get());
    state_->closeContext();
    if (fixation_) fixation_->finalize(state_.get());
    if (seiten_.empty()) neueSeite();
    fusszeilen();
    return status_ == 0 ? 0 : PRINT_RC_PDF_FEHLER;
}

void Druck::dokument(const Element& element) {
    for (const Element& k : element.kinder) {
        if (!bedingungErfuellt(k)) continue;
        if (k.name == "seite") {
            neueSeite();
        } else if (k.name == "text") {
            textZeilen(ersetzeVariablen(k.text), k.attr("fett") == "ja", schriftgroesse(k), RAND, RECHTS - RAND);
        } else if (k.name == "leerzeile") {
            brauchePlatz(8);
            y_ -= 8;
        } else if (k.name == "formular") {
            formular(k);
        }
    }
}

void Druck::formular(const Element& element) {
    const std::string prefix = "/" + element.attr("name") + "/";
    std::set<long> instanzen;
    for (const auto& feld : service_->getDataFields()) {
        if (feld->getKennung().compare(0, prefix.size(), prefix) == 0 && !feld->getIndices().empty()) {
            instanzen.insert(feld->getIndices().front());
        }
    }
    vorlagen_.push_back(std::make_unique<Vorlage>(element.attr("name")));
    for (const long nummer : instanzen) {
        neueSeite();
        kopf_ = element.attr("titel");
        state_->openContext();
        const BaseIntrusivePtr<Instanz> instanz(new Instanz(vorlagen_.back().get()));
        for (const auto& a : attendants_) a->beginTemplateInstance(state_.get(), instanz.get(), static_cast<int>(nummer));
        std::string titel = element.attr("titel");
        if (instanzen.size() > 1 || nummer > 1) titel += " - " + element.attr("instanztext", "Nr.") + " " + std::to_string(nummer);
        textZeilen(titel, true, 13, RAND, RECHTS - RAND);
        brauchePlatz(6);
        y_ -= 6;
        for (const Element& k : element.kinder) {
            if (!bedingungErfuellt(k)) continue;
            if (k.name == "abschnitt") {
                abschnitt(k, nummer);
            } else if (k.name == "text") {
                textZeilen(ersetzeVariablen(k.text), k.attr("fett") == "ja", schriftgroesse(k), RAND, RECHTS - RAND);
            }
        }
        for (const auto& a : attendants_) a->endTemplateInstance(state_.get(), instanz.get(), static_cast<int>(nummer));
        state_->closeContext();
    }
}

void Druck::abschnitt(const Element& element, long instanz) {
    // The section's fields present in this form instance, by sub-area, row
    // and their place in the template.
    struct Eintrag {
        int usb;
        long zeile;
        std::size_t position;
        const Element* feldElement;
        DataField* feld;
    };
    std::map<std::string, std::size_t> positionen;
    for (std::size_t i = 0; i < element.kinder.size(); ++i) {
        if (element.kinder[i].name == "feld") positionen.emplace(element.kinder[i].attr("pfad"), i);
    }
    std::vector<Eintrag> eintraege;
    std::set<long> zeilen;
    for (const auto& feld : service_->getDataFields()) {
        const auto it = positionen.find(feld->getKennung());
        if (it == positionen.end() || feld->getIndices().empty() || feld->getIndices().front() != instanz) continue;
        const long zeile = feld->getIndices().back();
        eintraege.push_back({feld->getUntersachbereich(), zeile, it->second, &element.kinder[it->second], feld.get()});
        zeilen.insert(zeile);
    }
    if (eintraege.empty()) return;
    std::stable_sort(eintraege.begin(), eintraege.end(), [](const Eintrag& a, const Eintrag& b) {
        if (a.usb != b.usb) return a.usb < b.usb;
        if (a.zeile != b.zeile) return a.zeile < b.zeile;
        return a.position < b.position;
    });
    state_->openContext();
    brauchePlatz(30);
    y_ -= 6;
    textZeilen(element.attr("titel"), true, 10.5f, RAND, RECHTS - RAND);
    for (const auto& a : attendants_) a->beginIteration(state_.get(), nullptr);
    int usb = -2;
    long zeile = 1;
    for (const Eintrag& e : eintraege) {
        if (e.usb != usb) {
            usb = e.usb;
            zeile = 1;
            if (usb != -2) {
                for (const auto& a : attendants_) a->beginUntersachbereich(state_.get(), nullptr, usb);
                for (const auto& a : attendants_) a->beginMzi(state_.get(), nullptr, 1);
                textZeilen(element.attr("usbtitel", "Unterbereich") + " " + std::to_string(usb), true, 9, RAND + 10,
                           RECHTS - RAND);
            }
        }
        if (e.zeile != zeile) {
            zeile = e.zeile;
            for (const auto& a : attendants_) a->beginMzi(state_.get(), nullptr, static_cast<int>(zeile));
        }
        druckeFeld(*e.feldElement, e.feld, zeilen.size() > 1 ? " (Zeile " + std::to_string(e.zeile) + ")" : "");
    }
    for (const auto& a : attendants_) a->endIteration(state_.get(), nullptr);
    state_->closeContext();
}

void Druck::druckeFeld(const Element& feldElement, DataField* feld, const std::string& zeilenText) {
    state_->openContext();
    service_->setCurrentDataField(feld);
    for (const auto& a : attendants_) a->beginDataField(state_.get(), nullptr, feld);
    if (bedingungErfuellt(feldElement)) {
        float platz = 0;
        std::string abstand;
        BaseIntrusivePtr<FormatStateVariables> hier = lokal();
        if (hier->hasOwnVariable("haru.platzDavor") && hier->getStringVariable("haru.platzDavor", abstand)) {
            platz = std::min(20.0f, std::max(0.0f, static_cast<float>(std::atof(abstand.c_str()))));
        }
        const std::string wert = winAnsi(variable(getPrintOutput_VAR_FIELD_VALUE()));
        const std::string kz = hier->hasOwnVariable(getPrintOutput_VAR_FIELD_KZ())
                                   ? winAnsi(variable(getPrintOutput_VAR_FIELD_KZ()))
                                   : std::string();
        const std::vector<std::string> label =
            umbrechen(winAnsi(feldElement.attr("text") + zeilenText), SPALTE_KZ - RAND - 8, false, 9);
        const bool rechtsbuendig = feld->getFeldformat() == "Zahl" || feld->getFeldformat().compare(0, 9, "GeldBetra") == 0;
        const std::vector<std::string> werte =
            rechtsbuendig ? std::vector<std::string>{wert} : umbrechen(wert, RECHTS - SPALTE_WERT, false, 9);
        const std::size_t zeilen = std::max(label.size(), werte.size());
        brauchePlatz(platz + 11.0f * static_cast<float>(zeilen));
        y_ -= platz;
        for (std::size_t i = 0; i < zeilen; ++i) {
            y_ -= 11;
            if (i < label.size()) schreibe(RAND, y_, label[i], false, 9);
            if (i == 0 && !kz.empty()) schreibe(SPALTE_KZ, y_, kz, true, 8);
            if (i < werte.size()) {
                const float x = rechtsbuendig ? RECHTS - breite(werte[i], false, 9) : SPALTE_WERT;
                schreibe(x, y_, werte[i], false, 9);
            }
        }
    }
    for (const auto& a : attendants_) a->endDataField(state_.get(), nullptr, feld);
    service_->setCurrentDataField(nullptr);
    state_->closeContext();
}

std::string Druck::winAnsi(const std::string& utf8) {
    int ersetzt = 0;
    std::string text = toWinAnsi(utf8, ersetzt);
    if (ersetzt > 0) {
        logZeile(3, std::to_string(ersetzt) + " Zeichen ausserhalb der Schriftkodierung werden als ? gedruckt: " + utf8);
    }
    return text;
}

void Druck::neueSeite() {
    HPDF_Page seite = HPDF_AddPage(pdf_);
    HPDF_Page_SetSize(seite, HPDF_PAGE_SIZE_A4, HPDF_PAGE_PORTRAIT);
    seiten_.push_back(seite);
    aktuelle_ = seite;
    y_ = SEITE_HOEHE - RAND;
    const std::string hinweis = winAnsi(variable("export.druckmodus.hinweis"));
    const std::string steuernummer = winAnsi(variable("steuernummer_oder_ordnungsbegriff_seite2ff"));
    schreibe(RAND, y_, steuernummer, false, 8);
    if (!hinweis.empty()) schreibe(RECHTS - breite(hinweis, true, 10), y_, hinweis, true, 10);
    y_ -= 18;
}

void Druck::brauchePlatz(float hoehe) {
    if (seiten_.empty() || y_ - hoehe < UNTEN) {
        neueSeite();
        if (!kopf_.empty()) {
            textZeilen(kopf_ + " (Fortsetzung)", true, 9, RAND, RECHTS - RAND);
        }
    }
}

float Druck::breite(const std::string& text, bool fett, float groesse) {
    if (aktuelle_ == nullptr) return 0;
    HPDF_Page_SetFontAndSize(aktuelle_, fett ? fett_ : normal_, groesse);
    return HPDF_Page_TextWidth(aktuelle_, text.c_str());
}

void Druck::schreibe(float x, float y, const std::string& text, bool fett, float groesse) {
    if (text.empty() || aktuelle_ == nullptr) return;
    HPDF_Page seite = aktuelle_;
    HPDF_Page_BeginText(seite);
    HPDF_Page_SetFontAndSize(seite, fett ? fett_ : normal_, groesse);
    HPDF_Page_TextOut(seite, x, y, text.c_str());
    HPDF_Page_EndText(seite);
}

std::vector<std::string> Druck::umbrechen(const std::string& text, float maxBreite, bool fett, float groesse) {
    std::vector<std::string> zeilen;
    std::istringstream woerter(text);
    std::string wort, zeile;
    while (woerter >> wort) {
        const std::string versuch = zeile.empty() ? wort : zeile + " " + wort;
        if (!zeile.empty() && breite(versuch, fett, groesse) > maxBreite) {
            zeilen.push_back(zeile);
            zeile = wort;
        } else {
            zeile = versuch;
        }
    }
    if (!zeile.empty() || zeilen.empty()) zeilen.push_back(zeile);
    return zeilen;
}

void Druck::textZeilen(const std::string& utf8, bool fett, float groesse, float x, float maxBreite) {
    std::istringstream absaetze(utf8);
    std::string absatz;
    while (std::getline(absaetze, absatz)) {
        const std::size_t anfang = absatz.find_first_not_of(" \t\r");
        if (anfang == std::string::npos) continue;
        for (const std::string& zeile : umbrechen(winAnsi(absatz.substr(anfang)), maxBreite, fett, groesse)) {
            brauchePlatz(groesse + 3);
            y_ -= groesse + 3;
            schreibe(x, y_, zeile, fett, groesse);
        }
    }
}

void Druck::fusszeilen() {
    const std::string version = winAnsi(variable("export.meta.programmversion"));
    const std::string fuss = winAnsi(variable("export.meta.fusstext"));
    for (std::size_t i = 0; i < seiten_.size(); ++i) {
        aktuelle_ = seiten_[i];
        HPDF_Page_SetLineWidth(aktuelle_, 0.5f);
        HPDF_Page_MoveTo(aktuelle_, RAND, UNTEN - 14);
        HPDF_Page_LineTo(aktuelle_, RECHTS, UNTEN - 14);
        HPDF_Page_Stroke(aktuelle_);
        const std::string nummer = "Seite " + std::to_string(i + 1) + " von " + std::to_string(seiten_.size());
        schreibe(RAND, UNTEN - 26, version, false, 7);
        if (!fuss.empty()) schreibe(RAND, UNTEN - 35, fuss, false, 7);
        schreibe(RECHTS - breite(nummer, false, 7), UNTEN - 26, nummer, false, 7);
    }
}

// A temporary file beside the target, renamed over it once complete.
int speichere(HPDF_Doc pdf, const std::string& ziel) {
    if (ziel.empty()) {
        logZeile(4, "Kein Dateiname fuer das PDF angegeben");
        return PRINT_RC_PDF_FEHLER;
    }
    std::string muster = ziel + ".tmp-XXXXXX";
    const int fd = mkstemp(&muster[0]);
    if (fd < 0) {
        logZeile(4, "Temporaere Datei fuer " + ziel + " kann nicht angelegt werden");
        return PRINT_RC_PDF_FEHLER;
    }
    // mkstemp makes the file private; the PDF gets the rights a new file of
    // the user gets.
    const mode_t maske = umask(0);
    umask(maske);
    fchmod(fd, 0666 & ~maske);
    close(fd);
    if (HPDF_SaveToFile(pdf, muster.c_str()) != HPDF_OK || std::rename(muster.c_str(), ziel.c_str()) != 0) {
        std::remove(muster.c_str());
        logZeile(4, "PDF " + ziel + " kann nicht geschrieben werden");
        return PRINT_RC_PDF_FEHLER;
    }
    return 0;
}

int Druck::speichern(const std::string& ziel) { return speichere(pdf_, ziel); }

}  // namespace

PdfPrintEngine::PdfPrintEngine(const std::string& konfiguration) : konfiguration_(konfiguration) {}
PdfPrintEngine::~PdfPrintEngine() = default;

int PdfPrintEngine::createPdf(plugin2::iface::IProcessingRequest*, plugin2::iface::IPrintDaten* printDaten,
                              ObjectFactory* factory, const std::string& pageDescription, bool, int, int) {
    Element wurzel;
    if (printDaten == nullptr || factory == nullptr || !leseVorlage(pageDescription, wurzel)) {
        logZeile(4, "Die Druckvorlage ist leer oder kein lesbares XML der Form kavoprint");
        return PRINT_RC_VORLAGE_UNGUELTIG;
    }
    Druck druck(printDaten, factory);
    const int rc = druck.laufe(wurzel, konfiguration_);
    if (rc != 0) return rc;
    const int gespeichert = druck.speichern(printDaten->getPdfDateiname());
    if (gespeichert == 0) geschrieben_.push_back(printDaten->getPdfDateiname());
    return gespeichert;
}

}  // namespace kavo::print2
