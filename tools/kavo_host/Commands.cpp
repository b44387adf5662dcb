#include "Commands.h"

#include "PdfPrintEngine.h"

#include <zlib.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <ostream>
#include <system_error>
#include <vector>

#include "DeclarationHead.h"
#include "OutputTargets.h"
#include "kavoapi/HostErrorCodes.h"
#include "kavoapi/IPluginRegistry.h"
#include "kavoapi/SettingKeys.h"
#include "standin/Printable.h"
#include "standin/ProcessingObjects.h"

namespace kavo::cli {

using plugin2::standin::printable;

namespace {

namespace iface = kavo::plugin2::iface;
namespace standin = kavo::plugin2::standin;

// The keys a processing-information service answers; the interface has no
// way to list them.
const char* const PROCESSING_INFO_KEYS[] = {
    "verfahren",
    "datenArt",
    "allowNonAuthenticatedTransmission",
    "allowAuthenticatedTransmission",
    "allowPrinting",
    "allowFirstPagePrinting",
    "forcePrintForSendNoSig",
    "transformNutzdaten",
    "allowTransportSchluessel",
    "isBetaVersion",
};

// A schema larger than this is no schema of an envelope but a broken answer.
constexpr int MAX_SCHEMA_SIZE = 64 * 1024 * 1024;

// A code without a text of its own gets the host's text for an unknown
// number, so that no code is printed bare.
std::string resultCodeText(HostSession& session, int code) {
    if (code == iface::RC_OK) return "0";
    std::string text;
    session.environment().messageTexts().getText(text, code);
    return std::to_string(code) + " (" + text + ")";
}

void printText(std::ostream& out, const std::string& text) {
    if (text.empty()) return;
    out << text;
    if (text.back() != '\n') out << '\n';
}

bool readFile(const std::string& path, std::string& content, std::string& error) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        error = std::strerror(errno);
        return false;
    }
    content.clear();
    char buffer[65536];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) content.append(buffer, n);
    const bool failed = std::ferror(file) != 0;
    const int readErrno = errno;
    std::fclose(file);
    if (failed) {
        error = std::strerror(readErrno);
        return false;
    }
    return true;
}

bool isNameChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
           c == '.';
}

// A file name the host may write in a directory it chose: letters, digits,
// '-', '_' and '.', not starting with '.'.
bool isPlainFileName(const std::string& name) {
    if (name.empty() || name[0] == '.') return false;
    for (char c : name) {
        if (!isNameChar(c)) return false;
    }
    return true;
}

const char* formatName(InputFormat format) { return format == InputFormat::Nds ? "NDS" : "ZWS"; }

const char* serviceTypeName(int type) {
    switch (type) {
        case iface::SERVICE_SELECT_LIST:
            return "select list";
        case iface::SERVICE_DATA_PROCESSING:
            return "data processing";
        case iface::SERVICE_PROCESSING_INFO:
            return "processing information";
        case iface::SERVICE_SCHEMA_RESOLVER:
            return "schema resolver";
        default:
            return "unknown service";
    }
}

// The data kind of a request of `dataType`, as its processing-information
// service names it.
bool dataKindOf(HostSession& session, const std::string& dataType, std::string& dataKind, std::string& error) {
    std::unique_ptr<iface::IProcessingInfoService> info(session.loader().createProcessingInfoService(dataType));
    if (info == nullptr) {
        error = session.loader().lastError();
        return false;
    }
    if (!info->getProperty("datenArt", dataKind)) {
        error = "the processing-information service of " + dataType + " names no datenArt";
        return false;
    }
    return true;
}

// One declaration file read into a request with the service: the header
// line, the read line; false when there is nothing to go on with.
bool readDeclaration(HostSession& session, const Invocation& invocation, iface::ITamrinDataProcessingService& service,
                     const std::string& path, standin::ProcessingRequest& request, std::ostream& out) {
    std::string text;
    std::string error;
    if (!readFile(path, text, error)) {
        out << "Cannot read the file: " << printable(error) << '\n';
        return false;
    }
    request.setDatenText(text);
    const InputFormat format = invocation.format == InputFormat::Auto ? detectInputFormat(text) : invocation.format;
    iface::IHostServices* services = &session.environment().hostServices();
    const int rc =
        format == InputFormat::Nds ? service.readNds(&request, services) : service.readZws(&request, services);
    out << "Read as " << formatName(format) << ": " << resultCodeText(session, rc) << '\n';
    if (rc != iface::RC_OK) {
        out << "Result code: " << resultCodeText(session, rc) << '\n';
        return false;
    }
    return true;
}

// The data-processing service of the invocation's data type and the data
// kind its requests carry; null after a line on `err`.
std::unique_ptr<iface::ITamrinDataProcessingService> checkingService(HostSession& session, const Invocation& invocation,
                                                                     std::string& dataKind, std::ostream& err) {
    std::string error;
    if (!dataKindOf(session, invocation.dataType, dataKind, error)) {
        err << "kavo-host: " << printable(error) << '\n';
        return nullptr;
    }
    std::unique_ptr<iface::ITamrinDataProcessingService> service(
        session.loader().createDataProcessingService(invocation.dataType));
    if (service == nullptr) err << "kavo-host: " << session.loader().lastError() << '\n';
    return service;
}

// The request options that check and print take from the command line.
void setRequestOptions(const Invocation& invocation, const std::string& dataKind, standin::ProcessingOptions& options) {
    options.datenart = dataKind;
    options.testfall = invocation.testCase;
    options.signiert = invocation.signedTransmission;
    options.erfolgMitTelenummer = invocation.successData;
    options.erfolgMitOrdnungsbegriff = invocation.successData;
    options.herstellerId = invocation.manufacturerId;
    options.versandart = invocation.sendMode;
}

template <class Each>
ExitStatus forEachFile(const Invocation& invocation, std::ostream& out, Each each) {
    ExitStatus status = EXIT_STATUS_SUCCESS;
    bool first = true;
    for (const std::string& path : invocation.arguments) {
        if (!first) out << '\n';
        first = false;
        out << "==> " << printable(path) << " <==\n";
        status = worseExitStatus(status, each(path));
    }
    return status;
}

// The files a call must not write over: the declarations (for the commands
// that read them), the settings file, the plug-in module, the log file and a
// print template given as a file.
OutputTargets outputTargetsOf(HostSession& session, const Invocation& invocation, bool declarations) {
    OutputTargets targets;
    if (declarations) {
        for (const std::string& path : invocation.arguments) targets.addInput(path);
    }
    targets.addInput(invocation.settingsFile);
    targets.addInput(session.pluginPath());
    const standin::Settings& settings = session.environment().settings();
    for (const char* key : {standin::HOST_KEY_LOG_DATEI, iface::settingkeys::DRUCKVORLAGE}) {
        std::string value;
        std::error_code ec;
        if (settings.getString(key, value) == iface::SETTING_OK && std::filesystem::is_regular_file(value, ec)) {
            targets.addInput(value);
        }
    }
    return targets;
}

// The output name of a declaration file in a directory: its name without
// ".xml", and `extension`.
std::string outputNameIn(const std::string& directory, const std::string& path, const char* extension) {
    std::filesystem::path name = std::filesystem::path(path).filename();
    if (name.extension() == ".xml") name.replace_extension();
    name += extension;
    return directory.empty() ? name.string() : (std::filesystem::path(directory) / name).string();
}

}  // namespace

ExitStatus runCheck(HostSession& session, const Invocation& invocation, std::ostream& out, std::ostream& err) {
    std::string dataKind;
    std::unique_ptr<iface::ITamrinDataProcessingService> service = checkingService(session, invocation, dataKind, err);
    if (service == nullptr) return EXIT_STATUS_FAILURE;
    return forEachFile(invocation, out, [&](const std::string& path) {
        standin::ProcessingRequest request;
        standin::ProcessingOptions& options = request.options();
        setRequestOptions(invocation, dataKind, options);
        if (!readDeclaration(session, invocation, *service, path, request, out)) return EXIT_STATUS_FAILURE;

        std::string ergebnis;
        std::string freitext;
        const int rc = service->process(&request, &session.environment().hostServices(),
                                        &session.environment().messageTexts(), ergebnis, freitext);
        request.clearNutzdaten();
        printText(out, ergebnis);
        if (!options.empfaengerArt.empty() || !options.empfaenger.empty()) {
            out << "Receiver: " << options.empfaengerArt;
            if (!options.empfaenger.empty()) out << ' ' << options.empfaenger;
            out << '\n';
        }
        if (!freitext.empty()) out << "Free text: " << freitext << '\n';
        out << "Result code: " << resultCodeText(session, rc) << '\n';
        return exitStatusForResultCode(rc);
    });
}

ExitStatus runPrint(HostSession& session, const Invocation& invocation, std::ostream& out, std::ostream& err) {
    std::string dataKind;
    std::unique_ptr<iface::ITamrinDataProcessingService> service = checkingService(session, invocation, dataKind, err);
    if (service == nullptr) return EXIT_STATUS_FAILURE;
    OutputTargets targets = outputTargetsOf(session, invocation, true);
    return forEachFile(invocation, out, [&](const std::string& path) {
        const std::string target = invocation.outputFile.empty()
                                       ? outputNameIn(invocation.outputDirectory, path, ".pdf")
                                       : invocation.outputFile;
        // Judged here, before anything is read or printed, so that the print
        // engine is never asked to write where it must not.
        std::string error;
        if (!targets.admit(target, error)) {
            out << "Cannot write: " << printable(error) << '\n';
            out << "Result code: " << resultCodeText(session, iface::RC_PDF_NICHT_BESCHREIBBAR) << '\n';
            return EXIT_STATUS_FAILURE;
        }
        standin::ProcessingRequest request;
        standin::ProcessingOptions& options = request.options();
        setRequestOptions(invocation, dataKind, options);
        options.druck = true;
        options.pdfDateiname = target;
        options.vorschau = invocation.preview;
        options.uebermittlungszeitpunkt = invocation.transmissionTime;
        if (!readDeclaration(session, invocation, *service, path, request, out)) return EXIT_STATUS_FAILURE;
        // The print marks a test case by the marker: the declaration's, or
        // one that counts as a test case when --test-case says it is one.
        options.testmerker = readDeclarationHead(request.getDatenText()).testmerker;
        if (invocation.testCase &&
            (options.testmerker.empty() || options.testmerker == "0" || options.testmerker == "000000000")) {
            options.testmerker = "1";
        }

        std::string ergebnis;
        std::string freitext;
        const int check = service->process(&request, &session.environment().hostServices(),
                                           &session.environment().messageTexts(), ergebnis, freitext);
        out << "Check: " << resultCodeText(session, check) << '\n';
        if (check != iface::RC_OK && check != iface::RC_HINWEISE_GEFUNDEN) {
            if (check == iface::RC_FEHLER_GEFUNDEN) printText(out, ergebnis);
            request.clearNutzdaten();
            return exitStatusForResultCode(check);
        }
        kavo::print2::PdfPrintEngine engine;
        const int rc = service->print(&request, &session.environment().hostServices(), &engine);
        request.clearNutzdaten();
        for (const std::string& written : engine.getWrittenFiles()) {
            targets.written(written);
            out << "Written: " << printable(written) << '\n';
        }
        out << "Result code: " << resultCodeText(session, rc) << '\n';
        return rc == iface::RC_OK ? EXIT_STATUS_SUCCESS : EXIT_STATUS_FAILURE;
    });
}

ExitStatus runConvert(HostSession& session, const Invocation& invocation, std::ostream& out, std::ostream& err) {
    std::unique_ptr<iface::ITamrinDataProcessingService> service(
        session.loader().createDataProcessingService(invocation.dataType));
    if (service == nullptr) {
        err << "kavo-host: " << session.loader().lastError() << '\n';
        return EXIT_STATUS_FAILURE;
    }
    OutputTargets targets = outputTargetsOf(session, invocation, true);
    return forEachFile(invocation, out, [&](const std::string& path) {
        std::string target = invocation.outputFile;
        if (target.empty() && !invocation.outputDirectory.empty()) {
            target = outputNameIn(invocation.outputDirectory, path, ".nds.xml");
        }
        std::string error;
        if (!target.empty() && !targets.admit(target, error)) {
            out << "Cannot write: " << printable(error) << '\n';
            return EXIT_STATUS_FAILURE;
        }
        standin::ProcessingRequest request;
        if (!readDeclaration(session, invocation, *service, path, request, out)) return EXIT_STATUS_FAILURE;
        const int rc =
            service->writeNds(&request, &session.environment().hostServices(), &session.environment().messageTexts());
        request.clearNutzdaten();
        if (rc == iface::RC_OK) {
            if (target.empty()) {
                printText(out, request.getNdsText());
            } else if (targets.write(target, request.getNdsText(), error)) {
                out << "Written: " << printable(target) << '\n';
            } else {
                // The conversion succeeded, the call did not: no result code
                // of the plug-in may make it look otherwise.
                out << "Cannot write: " << printable(error) << '\n';
                return EXIT_STATUS_FAILURE;
            }
        }
        out << "Result code: " << resultCodeText(session, rc) << '\n';
        return rc == iface::RC_OK ? EXIT_STATUS_SUCCESS : EXIT_STATUS_FAILURE;
    });
}

ExitStatus runServices(HostSession& session, const Invocation&, std::ostream& out, std::ostream&) {
    const standin::PluginRegistry& registry = session.loader().registry();
    out << "Plug-in module: " << session.pluginPath() << '\n';
    if (registry.versionCalls() == 0) {
        out << "Versions: not given\n";
    } else {
        out << "Versions: product \"" << registry.productVersion() << "\", file \"" << registry.fileVersion()
            << "\", host interface \"" << registry.hostApiVersion() << "\"\n";
    }
    out << "Plug-in types:";
    for (int type : session.pluginTypes()) out << ' ' << type;
    out << '\n';

    out << "Registered services:\n";
    std::vector<std::string> infoTypes;
    int number = 0;
    for (const standin::ServiceRegistration& r : registry.registrations()) {
        out << "  " << ++number << ". " << serviceTypeName(r.serviceType) << " (type " << r.serviceType << ") for "
            << r.dataType << ": " << r.getterName << '\n';
        for (const auto& property : r.properties) {
            out << "       " << property.first << " = " << property.second << '\n';
        }
        if (r.serviceType == iface::SERVICE_PROCESSING_INFO) infoTypes.push_back(r.dataType);
    }

    ExitStatus status = EXIT_STATUS_SUCCESS;
    for (const std::string& dataType : infoTypes) {
        out << "Processing information of " << dataType << ":\n";
        std::unique_ptr<iface::IProcessingInfoService> info(session.loader().createProcessingInfoService(dataType));
        if (info == nullptr) {
            out << "  not available: " << session.loader().lastError() << '\n';
            status = EXIT_STATUS_FAILURE;
            continue;
        }
        for (const char* key : PROCESSING_INFO_KEYS) {
            std::string value;
            if (info->getProperty(key, value)) out << "  " << key << " = " << value << '\n';
        }
    }
    return status;
}

ExitStatus runSelectList(HostSession& session, const Invocation& invocation, std::ostream& out, std::ostream& err) {
    std::unique_ptr<iface::ISelectListService> service(session.loader().createSelectListService(invocation.dataType));
    if (service == nullptr) {
        err << "kavo-host: " << session.loader().lastError() << '\n';
        return EXIT_STATUS_FAILURE;
    }
    std::vector<std::string> fields = invocation.arguments;
    if (fields.empty()) fields.push_back(std::string());
    ExitStatus status = EXIT_STATUS_SUCCESS;
    bool first = true;
    for (const std::string& field : fields) {
        if (!first) out << '\n';
        first = false;
        out << "==> " << (field.empty() ? std::string("all fields") : "field " + field) << " <==\n";
        std::string document;
        const int rc = service->getSelectList(field, document);
        printText(out, document);
        out << "Result code: " << resultCodeText(session, rc) << '\n';
        status = worseExitStatus(status, rc == iface::RC_OK ? EXIT_STATUS_SUCCESS : EXIT_STATUS_FAILURE);
    }
    return status;
}

ExitStatus runSchema(HostSession& session, const Invocation& invocation, std::ostream& out, std::ostream& err) {
    std::unique_ptr<iface::ISchemaResolverService> service(
        session.loader().createSchemaResolverService(invocation.dataType));
    if (service == nullptr) {
        err << "kavo-host: " << session.loader().lastError() << '\n';
        return EXIT_STATUS_FAILURE;
    }
    out << "Schema version: " << service->getSchemaVersion() << '\n';
    std::vector<std::string> names = invocation.arguments;
    if (names.empty()) {
        std::string root;
        if (!service->getRootSchema(root)) {
            out << "No root schema for the configured schema version\n";
            return EXIT_STATUS_FAILURE;
        }
        out << "Root schema: " << root << '\n';
        names.push_back(root);
    }

    OutputTargets targets = outputTargetsOf(session, invocation, false);
    ExitStatus status = EXIT_STATUS_SUCCESS;
    for (const std::string& requested : names) {
        // The root schema is named relative to the schema directory; the
        // resolver knows its files by their bare names.
        const std::string name = requested.compare(0, 2, "./") == 0 ? requested.substr(2) : requested;
        const unsigned char* data = nullptr;
        int inflatedSize = 0;
        int compressedLength = 0;
        if (!service->resolveSchema(name, data, inflatedSize, compressedLength)) {
            out << "No schema file " << printable(name) << '\n';
            status = EXIT_STATUS_FAILURE;
            continue;
        }
        if (data == nullptr || compressedLength <= 0 || inflatedSize < 0 || inflatedSize > MAX_SCHEMA_SIZE) {
            out << "Schema file " << printable(name) << ": unusable answer (" << compressedLength
                << " compressed bytes, " << inflatedSize << " inflated)\n";
            status = EXIT_STATUS_FAILURE;
            continue;
        }
        std::string content(static_cast<std::size_t>(inflatedSize), '\0');
        uLongf length = static_cast<uLongf>(inflatedSize);
        const int zrc =
            uncompress(reinterpret_cast<Bytef*>(content.data()), &length, data, static_cast<uLong>(compressedLength));
        if (zrc != Z_OK || length != static_cast<uLongf>(inflatedSize)) {
            out << "Schema file " << printable(name) << ": the compressed bytes do not inflate to " << inflatedSize
                << " bytes\n";
            status = EXIT_STATUS_FAILURE;
            continue;
        }
        if (invocation.outputFile.empty() && !isPlainFileName(name)) {
            out << "Schema file " << printable(name) << ": not a plain file name, not written\n";
            status = EXIT_STATUS_FAILURE;
            continue;
        }
        const std::string target =
            !invocation.outputFile.empty()
                ? invocation.outputFile
                : (std::filesystem::path(invocation.outputDirectory.empty() ? "." : invocation.outputDirectory) / name)
                      .string();
        std::string error;
        if (!targets.write(target, content, error)) {
            out << "Schema file " << printable(name) << " not written: " << printable(error) << '\n';
            status = EXIT_STATUS_FAILURE;
            continue;
        }
        out << "Schema file " << printable(name) << ": written to " << printable(target) << " (" << inflatedSize
            << " bytes)\n";
    }
    return status;
}

}  // namespace kavo::cli
