// The select-list service: the value lists of the open enumeration fields
// (field type "NichtAbgeschlosseneEnumeration") of a data kind, read from the
// rule set's metadata and appended to the host's text as the document
//
//   <?xml version="1.0" encoding="UTF-8"?>
//   <KavoGetAuswahlListen xmlns="urn:kavoapi:1.0/KavoGetAuswahlListen">
//   	<AuswahlListe>
//   		<Feldkennung>4000501</Feldkennung>
//   		<ListenElement>22</ListenElement>
//   	</AuswahlListe>
//   </KavoGetAuswahlListen>
//
// getSelectList(feldId, ausgabe): one field (feldId = its number) or, for an
// empty feldId, every field of every container, depth-first (a container's
// own fields before those of its sub-containers); lists ordered by field
// name, the first list of a name wins. With unique field names the name is
// the field's "Name", otherwise its "PfadName".
//
// Results: 0 when this call appended a document; 610001008 when it found no
// list (a field the metadata does not know, no open enumeration) and the
// host's text is left as it was, even when it held text before; 610001032
// when a field has no name (the lists found before it are still written) or
// when anything throws (logged at level 4, nothing appended).
//
// The service owns the host context; the metadata belongs to the rule set and
// is only read, so calls on different services may run at once.
#pragma once

#include <memory>
#include <string>

#include "kavoapi/ISelectListService.h"
#include "kavooxa2/BasePluginService.h"
#include "tamrinrules/base/ITRValidator.h"
#include "tamrinrules/base/MetaInterfaces.h"

namespace kavo::oxa2 {

// The namespace of the select-list document: the base of the plug-in's XML
// documents, "1.0", "/" and the root element's name.
extern const char* const SELECT_LIST_NAMESPACE;

class SelectListWriter;

class SelectListService : public BasePluginService<kavo::plugin2::iface::ISelectListService> {
public:
    // Reads the metadata from the validator once, here; the validator must
    // outlive the service.
    SelectListService(tamrinrules_37_0::ITRValidator& validator,
                      std::unique_ptr<kavo::plugin2::iface::IPluginContext> context);

    int getSelectList(const std::string& feldId, std::string& ausgabe) override;

private:
    int collect(const std::string& feldId, SelectListWriter& writer) const;

    const tamrinrules_37_0::IMetaDatenartVZApp* metadaten_;
};

}  // namespace kavo::oxa2
