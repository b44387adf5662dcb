#pragma once
// The framework's own condition "Variablenvergleich": a template element
// that depends on the texts of print variables, not on a plug-in class.
// Every factory knows it under that name (ObjectFactory registers it).
//
// Parameters (attributes param.NAME of the element):
//   variablen  names of print variables, separated by ","
//   werte      the texts they must read, separated by "," and in the same
//              order (an empty piece, or an empty list for one name: the
//              empty text)
//   negiert    "ja" in any letter case turns the answer round
// The condition holds when every named variable exists in the current
// context (or a context around it, or the document) and reads exactly its
// text. No names, or lists of different length, never hold; "negiert" turns
// those round as well.
//
//   <text bedingung="Variablenvergleich" param.variablen="export.dokument.typ,export.druckmodus"
//         param.werte="KE,LIVE">...</text>

#include <string>

#include "print2/FormatConditionalAssignmentPredicate.h"

namespace kavo::print2::formatting::finder {

class Variablenvergleich : public FormatConditionalAssignmentPredicate {
public:
    static const std::string& getClassName();

    ~Variablenvergleich() override;
    bool evaluate(FormatState* state, const FormatContext* context) override;
};

}  // namespace kavo::print2::formatting::finder
