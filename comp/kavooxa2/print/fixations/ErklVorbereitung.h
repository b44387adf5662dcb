// The general print preparation of a declaration: it runs BaseFixation2 and
// adds what every declaration of this plug-in prints: the issue date, the
// signature blocks 1030/1031, the manufacturer id, the tax number or order
// key lines, Telenummer and Vorgang, the assessment period, the telephone
// line of the Mitwirkung, the copyright and the PDF file name. The
// declaration's own fixation (GewStVorbereitung) makes one as a local object;
// no template names it.
//
// Dokumenttypen: the document types by position, 0 the empty text, 1 "FZD",
// 2 "FZDoMStB", 3 "KE", 4 "KEeU"; getDokumenttyp throws std::out_of_range
// beyond 4. Missing services, print data or variables are logged and
// skipped; the exceptions of BaseFixation2 pass.
#pragma once

#include <list>
#include <string>

#include "kavoapi/IPrintDaten.h"
#include "print2/FormatFixationExternalClass.h"

namespace kavo::print2 {

class ErklVorbereitung : public FormatFixationExternalClass {
public:
    using Service = BaseIntrusivePtr<DataSetServiceKAVODataImpl>;

    ~ErklVorbereitung() override;

    void evaluate(FormatState* state, std::list<std::string> parameters, SimplyTypedMap* fixationVariables,
                  SimplyTypedMap* exportVariables) override;
    void finalize(FormatState* state) override;

    static const std::string& getDokumenttyp(std::size_t position);
    // Positions 1, 2 and 4: the types whose signature block is split into
    // sentences and whose Mitwirkung goes to the ".ende" variables.
    static bool istFZDoderKEeU(const std::string& typ);

    std::string bestimmeDokumenttyp(const std::string& kennzahl, int jahr, const Service& service,
                                    SimplyTypedMap* fixationVariables, SimplyTypedMap* exportVariables);
    void exportHerstellerId(const kavo::plugin2::iface::IPrintDaten* printDaten, SimplyTypedMap* fixationVariables,
                            SimplyTypedMap* exportVariables);
    bool exportSteuernummerOderOrdnungsbegriff(const Service& service,
                                               const kavo::plugin2::iface::IPrintDaten* printDaten,
                                               SimplyTypedMap* fixationVariables, SimplyTypedMap* exportVariables);
    void exportMitwirkungTelefon(const Service& service, SimplyTypedMap* fixationVariables,
                                 SimplyTypedMap* exportVariables);
    // A period shorter than two characters keeps its whole text as short form.
    void exportZeitraum(const std::string& zeitraum, SimplyTypedMap* exportVariables);
    void exportAusgabedatei(const kavo::plugin2::iface::IProcessingOptions* options,
                            const kavo::plugin2::iface::INutzdatenblock* erklaerung, SimplyTypedMap* exportVariables);
    bool getDataFieldValue(FormatState* state, const std::string& name, std::string& wert) const;
};

}  // namespace kavo::print2
