#pragma once
// The commands of kavo-host, each run against a loaded HostSession. Reports
// go to `out`, complaints that are not part of a report (a file that cannot
// be opened, a service the plug-in cannot make) to `err`; the plug-in's own
// log lines go wherever the host's logger writes. Each returns the exit
// status of the call (ExitStatus.h).
//
// Every service, request and data list a command makes is deleted before it
// returns. Nothing throws but std::bad_alloc.

#include <iosfwd>
#include <string>

#include "CommandLine.h"
#include "ExitStatus.h"
#include "HostSession.h"

namespace kavo::cli {

// The versions of kavo-host and of the loaded plug-in module.
ExitStatus runVersion(HostSession& session, const Invocation& invocation, std::ostream& out, std::ostream& err);
ExitStatus runCheck(HostSession& session, const Invocation& invocation, std::ostream& out, std::ostream& err);
ExitStatus runConvert(HostSession& session, const Invocation& invocation, std::ostream& out, std::ostream& err);
ExitStatus runServices(HostSession& session, const Invocation& invocation, std::ostream& out, std::ostream& err);
ExitStatus runSelectList(HostSession& session, const Invocation& invocation, std::ostream& out, std::ostream& err);
ExitStatus runPrint(HostSession& session, const Invocation& invocation, std::ostream& out, std::ostream& err);
ExitStatus runSchema(HostSession& session, const Invocation& invocation, std::ostream& out, std::ostream& err);

// The form of a declaration as readDeclarationHead (DeclarationHead.h) tells
// it: the element structure decides, decoded as the reader will see it.
InputFormat detectInputFormat(const std::string& text);

}  // namespace kavo::cli
