#pragma once

// Small free functions over the metadata view of a run, shared by the
// runtime, the field metadata and the formal field checks. Each takes the
// view (never null) as its last argument. They add no failure of their own
// beyond the range error of getMaxIndex; the view's own exceptions pass
// through. Safe on any thread, as the view is.

#include <string>

#include "tamrinrules/base/MetaInterfaces.h"

namespace tamrinrules_37_0 {

// The number of entries of the field's maximum indices.
int getAnzahlIndizes(const std::string& uniqueName, const IMetaDataValidierung* meta);

// The field's maximum index at a position; a position outside the field's
// index count raises std::out_of_range.
long getMaxIndex(const std::string& uniqueName, int position, const IMetaDataValidierung* meta);

// The maximum sub-area number of the field's form; a text beginning with "/"
// is a path and first mapped to its unique name. -2 when the form has none.
int getMaxUsbFuerFeld(const std::string& pfadOderName, const IMetaDataValidierung* meta);

// A copy of the view's unique name of a path.
std::string getUniqueName(const std::string& pfad, const IMetaDataValidierung* meta);

// The VZ for VZ-based data kinds, else the application version.
std::string getVersionsKennung(const IMetaDataValidierung* meta);

// The text of an enumeration value within a category, from the field's
// format ("EnumerationCategoryValues": value -> category name -> text); a
// static empty text when the field has no format or the value or the
// category is unknown. The reference stays valid as long as the format.
const std::string& getEnumerationCategoryValue(const std::string& uniqueName, const std::string& kategorie,
                                               const std::string& wert, const IMetaDataValidierung* meta);

// Whether the data kind has sub-area index fields.
bool hatListeEintraege(const IMetaDataValidierung* meta);

// Whether the path names a field.
bool isFeldDefiniert(const std::string& pfad, const IMetaDataValidierung* meta);

// Copies of the entity's texts "DVLNamespace", "eXMLRootElementName" and
// "eXMLSchemaSpecificationVersion"; the empty text when the entity holds no
// value. A key the entity does not know raises its own exception.
std::string getDVLNamespace(const IMetaEntity* entity);
std::string getXMLRootElementName(const IMetaEntity* entity);
std::string getXMLSchemaSpecificationVersion(const IMetaEntity* entity);

}  // namespace tamrinrules_37_0
