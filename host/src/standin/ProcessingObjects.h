#pragma once
// The stand-in host's request and options of one processing or print call.
// The program that drives the host fills them with the setters and reads back
// what the plug-in handed over. Not thread-safe: one call uses them at a time.

#include <memory>
#include <string>

#include "kavoapi/INutzdaten.h"
#include "kavoapi/IProcessingOptions.h"
#include "kavoapi/IProcessingRequest.h"

namespace kavo::plugin2::standin {

// Every switch off and every text empty, except the two finding lists, which
// are on.
class ProcessingOptions : public iface::IProcessingOptions {
public:
    std::string getDatenart() const override { return datenart; }
    bool isFehlerListe() const override { return fehlerListe; }
    bool isHinweisListe() const override { return hinweisListe; }
    bool isErfolgMitTelenummer() const override { return erfolgMitTelenummer; }
    bool isErfolgMitOrdnungsbegriff() const override { return erfolgMitOrdnungsbegriff; }
    bool isTestfall() const override { return testfall; }
    bool isErsteSeiteDruck() const override { return ersteSeiteDruck; }
    bool isSigniert() const override { return signiert; }
    bool isDruck() const override { return druck; }
    std::string getPdfDateiname() const override { return pdfDateiname; }
    std::string getHerstellerId() const override { return herstellerId; }
    std::string getVersandart() const override { return versandart; }
    void setEmpfaengerArt(const std::string& art) override { empfaengerArt = art; }
    void setEmpfaenger(const std::string& wert) override { empfaenger = wert; }
    std::string getEmpfaengerArt() const override { return empfaengerArt; }
    std::string getEmpfaenger() const override { return empfaenger; }
    std::string getTestmerker() const override { return testmerker; }
    std::string getHashcode() const override { return hashcode; }
    std::string getUebermittlungszeitpunkt() const override { return uebermittlungszeitpunkt; }
    bool isVorschau() const override { return vorschau; }
    std::string getFusstext() const override { return fusstext; }
    bool isOhneDokumenttyp() const override { return ohneDokumenttyp; }

    std::string datenart;
    bool fehlerListe = true;
    bool hinweisListe = true;
    bool erfolgMitTelenummer = false;
    bool erfolgMitOrdnungsbegriff = false;
    bool testfall = false;
    bool ersteSeiteDruck = false;
    bool signiert = false;
    bool druck = false;
    std::string pdfDateiname;
    std::string herstellerId;
    std::string versandart;
    std::string empfaengerArt;
    std::string empfaenger;
    std::string testmerker;
    std::string hashcode;
    std::string uebermittlungszeitpunkt;
    bool vorschau = false;
    std::string fusstext;
    bool ohneDokumenttyp = false;
};

// Owns its options and the data list the plug-in sets; the list is deleted
// with the request, so a request must die before the plug-in module that made
// the list is unloaded.
class ProcessingRequest : public iface::IProcessingRequest {
public:
    ProcessingRequest() = default;
    explicit ProcessingRequest(std::string datenText);
    ~ProcessingRequest() override;
    ProcessingRequest(const ProcessingRequest&) = delete;
    ProcessingRequest& operator=(const ProcessingRequest&) = delete;

    iface::IProcessingOptions* getOptions() override { return &options_; }
    const std::string& getDatenText() const override { return datenText_; }
    iface::INutzdaten* getNutzdaten() override { return nutzdaten_.get(); }
    void setNutzdaten(iface::INutzdaten* nutzdaten) override;
    void setQuellBereich(const iface::CharRange* bereich) override;
    void setNdsText(const std::string& text) override;

    ProcessingOptions& options() { return options_; }
    void setDatenText(const std::string& text);
    void setDatenText(std::string&& text);

    // Whether the plug-in set a range, and whether that range lies inside the
    // text. The bytes of a range inside the text, copied out; empty otherwise.
    bool hasQuellBereich() const { return hasQuellBereich_; }
    bool isQuellBereichGueltig() const { return quellBereichGueltig_; }
    std::string getQuellBereichText() const;
    // Offset of the range in the text (0 unless the range is inside).
    std::size_t getQuellBereichOffset() const { return quellOffset_; }

    bool hasNdsText() const { return hasNdsText_; }
    const std::string& getNdsText() const { return ndsText_; }

    // Deletes the data list now (before the plug-in is unloaded).
    void clearNutzdaten();

private:
    std::string datenText_;
    ProcessingOptions options_;
    std::unique_ptr<iface::INutzdaten> nutzdaten_;
    bool hasQuellBereich_ = false;
    bool quellBereichGueltig_ = false;
    std::size_t quellOffset_ = 0;
    std::size_t quellLaenge_ = 0;
    bool hasNdsText_ = false;
    std::string ndsText_;
};

}  // namespace kavo::plugin2::standin
