// The fixation class the print template names for this declaration: before
// the pages are laid out it exports the plug-in's name and version, the
// document type of the signature block, the Mitwirkung fields, the signature
// line with place and date, and, through ErklVorbereitung and BaseFixation2,
// every general print variable.
//
// Created by the framework through the object factory. A Zeitraum that is no
// whole number is logged (level 4) and counts as the year 0: no document type
// is determined and the rest still prints. The PrintExceptions of
// BaseFixation2 pass to the framework.
#pragma once

#include <list>
#include <string>

#include "print2/FormatFixationExternalClass.h"

namespace kavo::gewst {

// The plug-in's name as the print shows it.
extern const char* const PLUGIN_NAME;  // "kavoplugin_gewst2018"

class GewStVorbereitung : public kavo::print2::FormatFixationExternalClass {
public:
    ~GewStVorbereitung() override;

    void evaluate(kavo::print2::FormatState* state, std::list<std::string> parameters,
                  kavo::print2::SimplyTypedMap* fixationVariables,
                  kavo::print2::SimplyTypedMap* exportVariables) override;
    void finalize(kavo::print2::FormatState* state) override;
};

}  // namespace kavo::gewst
