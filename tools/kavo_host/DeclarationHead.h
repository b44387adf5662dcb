#pragma once
// What kavo-host itself takes from a declaration before the plug-in reads
// it: the form of its data and the test marker of its transfer header. Both
// are taken from the document as an XML parser sees it, decoded from
// whatever encoding it declares or begins with (UTF-8, UTF-16, UTF-32,
// EBCDIC), so that neither a comment, a CDATA section or an attribute value
// that looks like an element nor another encoding changes the answer.
//
// The parse resolves no entity and no DTD and stops as soon as the form is
// known. A document that is not well formed is read as far as it is; the
// plug-in's reader then reports it. Nothing throws but std::bad_alloc.

#include <string>

#include "CommandLine.h"

namespace kavo::cli {

struct DeclarationHead {
    // NDS when the first element of the declaration's data (the first child
    // of the Jahressteuererklaerung besides its Vorsatz, with or without a
    // namespace prefix) is a "Vordruck", ZWS otherwise.
    InputFormat format = InputFormat::Zws;
    // The text of the Testmerker of the TransferHeader under the root,
    // trimmed of blanks; empty when there is none.
    std::string testmerker;
};

DeclarationHead readDeclarationHead(const std::string& text);

}  // namespace kavo::cli
