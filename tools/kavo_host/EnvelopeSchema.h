#pragma once
// The XML Schema of the transfer envelope as a host puts it together: the
// plug-in's root schema, the files it includes that the plug-in carries
// (bare names, beside it) and the base schemas the host carries itself
// (../basis/NAME, the transfer header and the data-block header), and a
// validator of declarations against that set with Xerces-C.
//
// Declarations are outside input: the validator refuses a document type
// declaration, resolves no entity but the schema files of the set and opens
// no file. Not thread-safe; one validator per call. Nothing throws but
// std::bad_alloc.

#include <memory>
#include <string>
#include <vector>

#include "kavoapi/ISchemaResolverService.h"

namespace kavo::cli {

// One file of the set; `location` is relative to the folder of the root
// schema, as the including file names it ("zws_000002_11.xsd",
// "../basis/tamrin11_transferheader.xsd"); the root's location is its name.
struct SchemaFile {
    std::string location;
    std::string content;
};

// The base schemas the stand-in host carries: (file name, content).
const std::vector<SchemaFile>& hostBaseSchemas();

// The inflated file `name` of the plug-in's resolver; false with `error`
// when it does not carry it or its answer is unusable.
bool inflatedSchema(plugin2::iface::ISchemaResolverService& service, const std::string& name, std::string& content,
                    std::string& error);

// The root schema `rootName` and every file it includes, directly or not,
// root first. False with `error` when a file names one that neither the
// plug-in nor the host carries.
bool collectEnvelopeSchema(plugin2::iface::ISchemaResolverService& service, const std::string& rootName,
                           std::vector<SchemaFile>& files, std::string& error);

struct SchemaViolation {
    unsigned long long line;  // 0 when the parser names none
    unsigned long long column;
    std::string message;
};

class EnvelopeValidator {
public:
    EnvelopeValidator();
    ~EnvelopeValidator();
    EnvelopeValidator(const EnvelopeValidator&) = delete;
    EnvelopeValidator& operator=(const EnvelopeValidator&) = delete;

    // Compiles the set (root first); false with the schema's own messages in
    // `error`.
    bool load(const std::vector<SchemaFile>& files, std::string& error);

    // The violations of `document` against the loaded schema, in document
    // order; none when it is valid. A document that is not well-formed gets
    // the parser's message as its one violation.
    std::vector<SchemaViolation> validate(const std::string& document);

private:
    struct Parser;
    std::unique_ptr<Parser> parser_;
};

}  // namespace kavo::cli
