#pragma once
// The options of one processing or print request, owned by the request. The
// plug-in reads them and sets the receiver of the transfer; it never deletes
// them. Texts are returned by value.

#include <string>

namespace kavo::plugin2::iface {

class IProcessingOptions {
public:
    virtual ~IProcessingOptions() = default;

    // Data kind of the request, for example "GewSt" or "GewStDueQPX".
    virtual std::string getDatenart() const = 0;

    // Which findings the result document lists.
    virtual bool isFehlerListe() const = 0;
    virtual bool isHinweisListe() const = 0;
    // Whether a finding-free result document carries the Telenummer and the
    // Ordnungsbegriff.
    virtual bool isErfolgMitTelenummer() const = 0;
    virtual bool isErfolgMitOrdnungsbegriff() const = 0;

    // A test case rather than a real case.
    virtual bool isTestfall() const = 0;
    // Only the first page is to be printed.
    virtual bool isErsteSeiteDruck() const = 0;
    // The declaration is sent signed (authenticated).
    virtual bool isSigniert() const = 0;

    // The request asks for PDF output, and the PDF file path ("%t" stands for
    // a data block's ticket).
    virtual bool isDruck() const = 0;
    virtual std::string getPdfDateiname() const = 0;

    virtual std::string getHerstellerId() const = 0;
    // The sending mode, for example "send-NoSig".
    virtual std::string getVersandart() const = 0;

    // Receiver of the transfer: its kind ("F" tax office, "L" Land) and value.
    virtual void setEmpfaengerArt(const std::string& art) = 0;
    virtual void setEmpfaenger(const std::string& empfaenger) = 0;
    virtual std::string getEmpfaengerArt() const = 0;
    virtual std::string getEmpfaenger() const = 0;

    // Print run.
    virtual std::string getTestmerker() const = 0;
    virtual std::string getHashcode() const = 0;
    // YYYYMMDDhhmmss, empty when not yet sent.
    virtual std::string getUebermittlungszeitpunkt() const = 0;
    virtual bool isVorschau() const = 0;
    virtual std::string getFusstext() const = 0;
    // The printed document carries no document type.
    virtual bool isOhneDokumenttyp() const = 0;
};

}  // namespace kavo::plugin2::iface
