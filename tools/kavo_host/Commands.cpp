#include "Commands.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <system_error>
#include <vector>

#include "DeclarationHead.h"
#include "EnvelopeSchema.h"
#include "FindingList.h"
#include "OutputTargets.h"
#include "PdfEngine.h"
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
    const bool standardInput = path == STANDARD_STREAM;
    std::FILE* file = standardInput ? stdin : std::fopen(path.c_str(), "rb");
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
    if (!standardInput) std::fclose(file);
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

// Where the lines about one file go. The report is what a person reads on
// standard output; when standard output carries only a document (-o -) or a
// summary there is none, and a failure goes to standard error with the file
// it belongs to.
class FileReport {
public:
    // The report of every command without -o - or --summary.
    explicit FileReport(std::ostream& report) : report_(&report) {}
    // No report; failures to `failures`.
    FileReport(std::ostream& failures, const std::string& path)
        : failures_(&failures), prefix_("kavo-host: " + displayName(path) + ": ") {}

    bool hasReport() const { return report_ != nullptr; }
    std::ostream* report() const { return report_; }

    void line(const std::string& text) const {
        if (report_ != nullptr) *report_ << printable(text) << '\n';
    }
    // A line of the report, or of the failures when there is no report.
    void failure(const std::string& text) const {
        if (report_ != nullptr) {
            *report_ << printable(text) << '\n';
        } else {
            *failures_ << prefix_ << printable(text) << '\n';
        }
    }

    static std::string displayName(const std::string& path) {
        return path == STANDARD_STREAM ? std::string("standard input") : printable(path);
    }

private:
    std::ostream* report_ = nullptr;
    std::ostream* failures_ = nullptr;
    std::string prefix_;
};

// One declaration file read into a request with the service: the read line,
// or the failure; false when there is nothing to go on with. `readCode` is
// the read's result code (untouched when the file cannot be read).
bool readDeclaration(HostSession& session, const Invocation& invocation, iface::ITamrinDataProcessingService& service,
                     const std::string& path, standin::ProcessingRequest& request, const FileReport& report,
                     int* readCode = nullptr,
                     const std::function<bool(const std::string&, InputFormat)>& admitText = nullptr) {
    std::string text;
    std::string error;
    if (!readFile(path, text, error)) {
        report.failure("Cannot read the file: " + error);
        return false;
    }
    const InputFormat format = invocation.format == InputFormat::Auto ? detectInputFormat(text) : invocation.format;
    if (admitText && !admitText(text, format)) return false;
    request.setDatenText(text);
    iface::IHostServices* services = &session.environment().hostServices();
    const int rc =
        format == InputFormat::Nds ? service.readNds(&request, services) : service.readZws(&request, services);
    if (readCode != nullptr) *readCode = rc;
    const std::string readLine = std::string("Read as ") + formatName(format) + ": " + resultCodeText(session, rc);
    if (rc != iface::RC_OK) {
        report.failure(readLine);
        report.line("Result code: " + resultCodeText(session, rc));
        return false;
    }
    report.line(readLine);
    return true;
}

// Whether the data type may be printed, as its processing-information
// service answers "allowPrinting"; a line on `err` when not. A data type
// that does not answer may not be printed either.
bool printingAllowed(HostSession& session, const std::string& dataType, std::ostream& err) {
    std::unique_ptr<iface::IProcessingInfoService> info(session.loader().createProcessingInfoService(dataType));
    if (info == nullptr) {
        err << "kavo-host: " << session.loader().lastError() << '\n';
        return false;
    }
    std::string allowed;
    if (info->getProperty("allowPrinting", allowed) && allowed == "true") return true;
    err << "kavo-host: " << dataType << " may not be printed: its processing information answers allowPrinting = "
        << (allowed.empty() ? std::string("nothing") : allowed) << '\n';
    return false;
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

// Runs `each` for every file with the report of that file: under a
// "==> FILE <==" line on `out`, or, when `quiet`, with no report and the
// failures on `err`.
template <class Each>
ExitStatus forEachFile(const Invocation& invocation, std::ostream& out, std::ostream& err, bool quiet, Each each) {
    ExitStatus status = EXIT_STATUS_SUCCESS;
    bool first = true;
    for (const std::string& path : invocation.arguments) {
        if (quiet) {
            status = worseExitStatus(status, each(path, FileReport(err, path)));
            continue;
        }
        if (!first) out << '\n';
        first = false;
        out << "==> " << FileReport::displayName(path) << " <==\n";
        status = worseExitStatus(status, each(path, FileReport(out)));
    }
    return status;
}

// The files a call must not write over: the declarations (for the commands
// that read them), the settings file, the plug-in module, the log file and a
// print template given as a file.
OutputTargets outputTargetsOf(HostSession& session, const Invocation& invocation, bool declarations) {
    OutputTargets targets;
    if (declarations) {
        for (const std::string& path : invocation.arguments) {
            if (path != STANDARD_STREAM) targets.addInput(path);
        }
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

// A user who names out/x.pdf expects out/ to be made: the folders of a
// target that are missing are made before the target is judged.
bool makeFoldersOf(const std::string& target, std::string& error) {
    const std::filesystem::path folder = std::filesystem::path(target).parent_path();
    std::error_code ec;
    if (folder.empty() || std::filesystem::is_directory(folder, ec)) return true;
    std::filesystem::create_directories(folder, ec);
    if (!ec && !std::filesystem::is_directory(folder, ec)) ec = std::make_error_code(std::errc::not_a_directory);
    if (!ec) return true;
    error = target + ": the folder " + folder.string() + " cannot be made: " + ec.message();
    return false;
}

// `OutputTargets::admit` after the missing folders are made.
bool admitTarget(const OutputTargets& targets, const std::string& target, std::string& error) {
    return makeFoldersOf(target, error) && targets.admit(target, error);
}

// The number of elements `name` (no prefix, as the plug-in writes them) in
// a result document. A text cannot hold '<' unescaped, so every "<name"
// followed by the end of a name starts such an element.
unsigned countElements(const std::string& document, const std::string& name) {
    unsigned count = 0;
    const std::string open = "<" + name;
    for (std::string::size_type p = document.find(open); p != std::string::npos; p = document.find(open, p + 1)) {
        const std::string::size_type end = p + open.size();
        if (end < document.size() && std::string_view(" \t\r\n/>").find(document[end]) != std::string_view::npos) {
            ++count;
        }
    }
    return count;
}

// The summary line of one checked file: the file, the read's result code,
// the run's result code, the numbers of errors and hints in the result
// document, separated by tabs; "-" for what the file did not get to.
std::string summaryLine(const std::string& path, const int* readCode, const int* runCode, const std::string& document) {
    const auto code = [](const int* c) { return c == nullptr ? std::string("-") : std::to_string(*c); };
    std::string line = path + '\t' + code(readCode) + '\t' + code(runCode) + '\t';
    if (runCode == nullptr) return line + "-\t-";
    return line + std::to_string(countElements(document, "FehlerRegelpruefung")) + '\t' +
           std::to_string(countElements(document, "Hinweis"));
}

// The validator of the envelope schema that the data type's resolver names
// as its root, with the host's base schemas; false after a line on `err`.
bool loadEnvelopeValidator(HostSession& session, const Invocation& invocation, EnvelopeValidator& validator,
                           std::ostream& err) {
    std::unique_ptr<iface::ISchemaResolverService> service(
        session.loader().createSchemaResolverService(invocation.dataType));
    if (service == nullptr) {
        err << "kavo-host: --validate: " << session.loader().lastError() << '\n';
        return false;
    }
    std::string root;
    if (!service->getRootSchema(root)) {
        err << "kavo-host: --validate: no root schema for the configured schema version\n";
        return false;
    }
    if (root.compare(0, 2, "./") == 0) root.erase(0, 2);
    std::vector<SchemaFile> files;
    std::string error;
    if (!collectEnvelopeSchema(*service, root, files, error) || !validator.load(files, error)) {
        err << "kavo-host: --validate: " << error << '\n';
        return false;
    }
    return true;
}

// The schema's verdict on one declaration's text: a "Schema:" line for a
// valid one, one per violation (with line and column) for an invalid one,
// which is then not read. The root schema is that of the ZWS form; a
// declaration read as NDS is not judged by it.
bool validateEnvelope(EnvelopeValidator& validator, const std::string& text, InputFormat format,
                      const FileReport& report, std::size_t& violations) {
    if (format == InputFormat::Nds) {
        report.line("Schema: not validated, the root schema is that of the ZWS form");
        return true;
    }
    const std::vector<SchemaViolation> found = validator.validate(text);
    violations = found.size();
    if (found.empty()) {
        report.line("Schema: valid");
        return true;
    }
    for (const SchemaViolation& v : found) {
        report.failure("Schema: line " + std::to_string(v.line) + ", column " + std::to_string(v.column) + ": " +
                       v.message);
    }
    report.line("Result code: -, the declaration is not valid against the schema");
    return false;
}

// What the check of one file came to, for its summary line.
struct CheckedFile {
    bool read = false;
    int readCode = 0;
    int runCode = 0;
    std::size_t violations = 0;  // of the schema, with --validate
    std::string ergebnis;
};

// The check of one file with its report; see runCheck.
class FileCheck {
public:
    FileCheck(HostSession& session, const Invocation& invocation, iface::ITamrinDataProcessingService& service,
              const std::string& dataKind, OutputTargets& targets, EnvelopeValidator* validator, std::ostream& out)
        : session_(session),
          invocation_(invocation),
          service_(service),
          dataKind_(dataKind),
          targets_(targets),
          validator_(validator),
          out_(out) {}

    ExitStatus run(const std::string& path, const FileReport& report, CheckedFile& checked) {
        const bool documentOnly = invocation_.outputFile == STANDARD_STREAM;
        std::string target;
        if (!documentOnly && (!invocation_.outputFile.empty() || !invocation_.outputDirectory.empty())) {
            target = invocation_.outputFile.empty() ? outputNameIn(invocation_.outputDirectory, path, ".result.xml")
                                                    : invocation_.outputFile;
            std::string error;
            if (!admitTarget(targets_, target, error)) {
                report.failure("Cannot write: " + error);
                return EXIT_STATUS_FAILURE;
            }
        }
        standin::ProcessingRequest request;
        standin::ProcessingOptions& options = request.options();
        setRequestOptions(invocation_, dataKind_, options);
        const auto validate = [&](const std::string& text, InputFormat format) {
            return validator_ == nullptr || validateEnvelope(*validator_, text, format, report, checked.violations);
        };
        checked.read =
            readDeclaration(session_, invocation_, service_, path, request, report, &checked.readCode, validate);
        if (checked.violations > 0) return EXIT_STATUS_ERRORS;
        if (!checked.read) return EXIT_STATUS_FAILURE;

        std::string freitext;
        checked.runCode = service_.process(&request, &session_.environment().hostServices(),
                                           &session_.environment().messageTexts(), checked.ergebnis, freitext);
        request.clearNutzdaten();
        if (documentOnly) {
            printText(out_, checked.ergebnis);
        } else if (!target.empty() && !checked.ergebnis.empty()) {
            std::string error;
            if (!targets_.write(target, checked.ergebnis, error)) {
                report.failure("Cannot write: " + error);
                return EXIT_STATUS_FAILURE;
            }
            report.line("Written: " + target);
        } else if (std::ostream* shown = report.report()) {
            printText(*shown, checked.ergebnis);
        }
        if (std::ostream* shown = report.report()) *shown << readableFindings(checked.ergebnis);
        if (!options.empfaengerArt.empty() || !options.empfaenger.empty()) {
            report.line("Receiver: " + options.empfaengerArt +
                        (options.empfaenger.empty() ? std::string() : " " + options.empfaenger));
        }
        if (!freitext.empty()) report.line("Free text: " + freitext);
        const ExitStatus status = exitStatusForResultCode(checked.runCode);
        if (status == EXIT_STATUS_FAILURE) {
            report.failure("Result code: " + resultCodeText(session_, checked.runCode));
        } else {
            report.line("Result code: " + resultCodeText(session_, checked.runCode));
        }
        return status;
    }

private:
    HostSession& session_;
    const Invocation& invocation_;
    iface::ITamrinDataProcessingService& service_;
    const std::string& dataKind_;
    OutputTargets& targets_;
    EnvelopeValidator* validator_;
    std::ostream& out_;
};

}  // namespace

ExitStatus runCheck(HostSession& session, const Invocation& invocation, std::ostream& out, std::ostream& err) {
    std::string dataKind;
    std::unique_ptr<iface::ITamrinDataProcessingService> service = checkingService(session, invocation, dataKind, err);
    if (service == nullptr) return EXIT_STATUS_FAILURE;
    EnvelopeValidator validator;
    if (invocation.validate && !loadEnvelopeValidator(session, invocation, validator, err)) return EXIT_STATUS_FAILURE;
    OutputTargets targets = outputTargetsOf(session, invocation, true);
    FileCheck check(session, invocation, *service, dataKind, targets, invocation.validate ? &validator : nullptr, out);
    const bool quiet = invocation.outputFile == STANDARD_STREAM || invocation.summary;
    return forEachFile(invocation, out, err, quiet, [&](const std::string& path, const FileReport& report) {
        CheckedFile checked;
        const ExitStatus status = check.run(path, report, checked);
        if (!invocation.summary) return status;
        if (checked.violations > 0) {
            out << path << "\t-\t-\t" << checked.violations << "\t0\n";
        } else {
            out << summaryLine(path, checked.read || checked.readCode != 0 ? &checked.readCode : nullptr,
                               checked.read ? &checked.runCode : nullptr, checked.ergebnis)
                << '\n';
        }
        return status;
    });
}

ExitStatus runPrint(HostSession& session, const Invocation& invocation, std::ostream& out, std::ostream& err) {
    std::string dataKind;
    std::unique_ptr<iface::ITamrinDataProcessingService> service = checkingService(session, invocation, dataKind, err);
    if (service == nullptr) return EXIT_STATUS_FAILURE;
    if (!printingAllowed(session, invocation.dataType, err)) return EXIT_STATUS_FAILURE;
    PdfEngine pdfEngine;
    std::string loadError;
    if (!pdfEngine.load(loadError)) {
        err << "kavo-host: the PDF engine cannot be loaded: " << loadError << '\n';
        return EXIT_STATUS_FAILURE;
    }
    OutputTargets targets = outputTargetsOf(session, invocation, true);
    return forEachFile(invocation, out, err, false, [&](const std::string& path, const FileReport& report) {
        const std::string target = invocation.outputFile.empty()
                                       ? outputNameIn(invocation.outputDirectory, path, ".pdf")
                                       : invocation.outputFile;
        // Judged here, before anything is read or printed, so that the print
        // engine is never asked to write where it must not.
        std::string error;
        if (!admitTarget(targets, target, error)) {
            report.failure("Cannot write: " + error);
            report.line("Result code: " + resultCodeText(session, iface::RC_PDF_NICHT_BESCHREIBBAR));
            return EXIT_STATUS_FAILURE;
        }
        standin::ProcessingRequest request;
        standin::ProcessingOptions& options = request.options();
        setRequestOptions(invocation, dataKind, options);
        options.druck = true;
        options.pdfDateiname = target;
        options.vorschau = invocation.preview;
        options.uebermittlungszeitpunkt = invocation.transmissionTime;
        if (!readDeclaration(session, invocation, *service, path, request, report)) return EXIT_STATUS_FAILURE;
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
        report.line("Check: " + resultCodeText(session, check));
        // Hints are shown as errors are: the print goes on, but the user
        // sees what the check found.
        if (check == iface::RC_FEHLER_GEFUNDEN || check == iface::RC_HINWEISE_GEFUNDEN) printText(out, ergebnis);
        if (check != iface::RC_OK && check != iface::RC_HINWEISE_GEFUNDEN) {
            request.clearNutzdaten();
            return exitStatusForResultCode(check);
        }
        const std::unique_ptr<kavo::print2::PdfPrintEngine> engine = pdfEngine.create();
        const int rc = service->print(&request, &session.environment().hostServices(), engine.get());
        request.clearNutzdaten();
        for (const std::string& written : engine->getWrittenFiles()) {
            targets.written(written);
            report.line("Written: " + written);
        }
        report.line("Result code: " + resultCodeText(session, rc));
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
    const bool ndsOnly = invocation.outputFile == STANDARD_STREAM;
    return forEachFile(invocation, out, err, ndsOnly, [&](const std::string& path, const FileReport& report) {
        std::string target = ndsOnly ? std::string() : invocation.outputFile;
        if (target.empty() && !invocation.outputDirectory.empty()) {
            target = outputNameIn(invocation.outputDirectory, path, ".nds.xml");
        }
        std::string error;
        if (!target.empty() && !admitTarget(targets, target, error)) {
            report.failure("Cannot write: " + error);
            return EXIT_STATUS_FAILURE;
        }
        standin::ProcessingRequest request;
        if (!readDeclaration(session, invocation, *service, path, request, report)) return EXIT_STATUS_FAILURE;
        const int rc =
            service->writeNds(&request, &session.environment().hostServices(), &session.environment().messageTexts());
        request.clearNutzdaten();
        if (rc == iface::RC_OK) {
            if (ndsOnly) {
                printText(out, request.getNdsText());
            } else if (target.empty()) {
                printText(*report.report(), request.getNdsText());
            } else if (targets.write(target, request.getNdsText(), error)) {
                report.line("Written: " + target);
            } else {
                // The conversion succeeded, the call did not: no result code
                // of the plug-in may make it look otherwise.
                report.failure("Cannot write: " + error);
                return EXIT_STATUS_FAILURE;
            }
            report.line("Result code: " + resultCodeText(session, rc));
            return EXIT_STATUS_SUCCESS;
        }
        report.failure("Result code: " + resultCodeText(session, rc));
        return EXIT_STATUS_FAILURE;
    });
}

ExitStatus runVersion(HostSession& session, const Invocation&, std::ostream& out, std::ostream&) {
    const standin::PluginRegistry& registry = session.loader().registry();
    out << "kavo-host " << KAVO_HOST_VERSION << '\n';
    out << "Plug-in module: " << session.pluginPath() << '\n';
    if (registry.versionCalls() == 0) {
        out << "Plug-in versions: not given\n";
    } else {
        out << "Plug-in versions: product \"" << registry.productVersion() << "\", file \"" << registry.fileVersion()
            << "\", host interface \"" << registry.hostApiVersion() << "\"\n";
    }
    return EXIT_STATUS_SUCCESS;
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

    // The root schema is written with every file it includes where it names
    // them, so that the set compiles as it stands: the plug-in's files in a
    // folder named after the data type, the host's base schemas in basis/
    // beside it. -o names the one file written.
    const bool wholeSet = invocation.arguments.empty() && invocation.outputFile.empty();
    OutputTargets targets = outputTargetsOf(session, invocation, false);
    ExitStatus status = EXIT_STATUS_SUCCESS;
    for (const std::string& requested : names) {
        // The root schema is named relative to the schema directory; the
        // resolver knows its files by their bare names.
        const std::string name = requested.compare(0, 2, "./") == 0 ? requested.substr(2) : requested;
        std::vector<SchemaFile> files(1);
        std::string error;
        if (wholeSet ? !collectEnvelopeSchema(*service, name, files, error)
                     : !inflatedSchema(*service, name, files.front().content, error)) {
            out << printable(error) << '\n';
            status = EXIT_STATUS_FAILURE;
            continue;
        }
        files.front().location = name;
        if (invocation.outputFile.empty() && !isPlainFileName(name)) {
            out << "Schema file " << printable(name) << ": not a plain file name, not written\n";
            status = EXIT_STATUS_FAILURE;
            continue;
        }
        const std::filesystem::path directory(invocation.outputDirectory.empty() ? "." : invocation.outputDirectory);
        const std::filesystem::path first = !invocation.outputFile.empty()
                                                ? std::filesystem::path(invocation.outputFile)
                                            : wholeSet ? directory / invocation.dataType / name
                                                       : directory / name;
        for (const SchemaFile& file : files) {
            const std::string target =
                wholeSet ? (first.parent_path() / file.location).lexically_normal().string() : first.string();
            if (!makeFoldersOf(target, error) || !targets.write(target, file.content, error)) {
                out << "Schema file " << printable(file.location) << " not written: " << printable(error) << '\n';
                status = EXIT_STATUS_FAILURE;
                continue;
            }
            out << "Schema file " << printable(file.location) << ": written to " << printable(target) << " ("
                << file.content.size() << " bytes)\n";
        }
    }
    return status;
}

}  // namespace kavo::cli
