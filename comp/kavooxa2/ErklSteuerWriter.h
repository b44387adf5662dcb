// Writes the single declaration of a request back as NDS XML (the shape the
// NDS handler reads): Nutzdatenblock with its NutzdatenHeader, then
// Nutzdaten > Jahressteuererklaerung (version "1") > Vorsatz and one Vordruck
// per form instance, each with one Feld per stored field occurrence and a Kz
// for the sub-area. Forms are ordered by sub-area (none first), then by their
// position in the metadata's container list, then by sequence number.
//
//   <Vordruck lfdNr="1" name="EMU_B">
//   	<Feld format="G" index="01" nr="4031730" wert="...">
//   		<Kz usb="1"/>
//   	</Feld>
//
// The container name map leaves out every container mapped to the empty
// text and renames those mapped to another text. Fields the metadata marks
// transient are not written. Of the Vorsatz values (StNr ... AbsOrt) exactly
// those the declaration holds are written, an empty one as an empty element,
// so that the NDS text reads back to the same values. Erstelldatum and
// Erstellzeit are written as the moment they read as together (YYYYMMDD,
// hhmmss; parseCompactDateTime, so what a short text leaves out is 0:
// "20190315" with the time "1030" is 10:30:00 of that day), as the time of
// writing when the declaration has no Erstelldatum. An Erstelldatum that
// cannot be read, or whose reading is not the given digits followed by those
// zeros ("2019-03-15", a time "10300x"), is a failure: the writer never
// writes a moment the declaration did not give.
//
// On purpose the written document is version "1" and carries no
// Rueckuebermittlung: it goes onward to the receiver, whereas the envelope
// check of version "2" is made for incoming declarations. Read back and
// checked as an incoming declaration it therefore draws 10432.
//
// Result codes: 0, the text handed to the request's NDS-text setter;
// 610001001 when the request carries no OXANutzdatenListe of exactly one
// block; 610301001 when a field cannot be written (unknown to the metadata,
// without the transient flag, not two indices) or the date is unusable.
// Every failure is logged at level 4 and leaves the request unchanged.
// Progress goes to the host as phase 20. Stateless; the declaration is only
// read.
#pragma once

#include <map>
#include <string>

#include "kavoapi/IPluginContext.h"
#include "kavoapi/IProcessingRequest.h"
#include "kavooxa2/OXADaten.h"
#include "tamrinrules/base/MetaInterfaces.h"
#include "util/xml/XmlStreamWriter.h"

namespace kavo::oxa2 {

class ErklSteuerWriter {
public:
    using ContainerNamen = std::map<std::string, std::string>;

    static int writeNds(kavo::plugin2::iface::IPluginContext* context,
                        kavo::plugin2::iface::IProcessingRequest& request,
                        const tamrinrules_37_0::IMetaDatenartVZApp& metadaten, const ContainerNamen& containerNamen);

    // The NutzdatenHeader of a block into an open writer; info is one more
    // Zusatz text (written only while the block has fewer than 10), empty for
    // none.
    static void writeNutzdatenHeader(kavo::plugin2::iface::IPluginContext* context, const OXADaten& block,
                                     util::xml::XmlStreamWriter& writer, const std::string& info);
};

}  // namespace kavo::oxa2
