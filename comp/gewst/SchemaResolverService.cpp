/*
 * Serves the two embedded envelope schemas by giving the base class a table that pairs each file
 * name with a function returning its stream. Only the choice of root schema depends on the host's
 * settings, and it is made anew on each call.
 */
#include "gewst/SchemaResolverService.h"

#include "gewst/SchemaDateien.h"
#include "kavooxa2/HostCallGuard.h"
#include "kavooxa2/TransferNamespace.h"

namespace kavo::gewst {

namespace {

constexpr int SCHEMA_VERSION_11 = 11;

// Returns the compressed bytes themselves, not a copy. The inflated size goes out first and the
// stream length second; both are int, so swapping them would go unnoticed by the compiler.
const unsigned char* ausgeben(const EingebetteteDatei& datei, int& entpackteGroesse, int& komprimierteLaenge) {
    entpackteGroesse = static_cast<int>(datei.entpackt);
    komprimierteLaenge = static_cast<int>(datei.komprimiert);
    return datei.daten;
}

const unsigned char* zwsExtern(int& entpackteGroesse, int& komprimierteLaenge) {
    return ausgeben(SCHEMA_ZWS_EXTERN, entpackteGroesse, komprimierteLaenge);
}

const unsigned char* zwsInhalt(int& entpackteGroesse, int& komprimierteLaenge) {
    return ausgeben(SCHEMA_ZWS_INHALT, entpackteGroesse, komprimierteLaenge);
}

// The names here carry no "./", unlike the one getRootSchema gives out.
const kavo::oxa2::SchemaEintrag SCHEMA_TABELLE[] = {
    {"tamrin11_zws_000002_extern.xsd", &zwsExtern},
    {"zws_000002_11.xsd", &zwsInhalt},
};
constexpr unsigned SCHEMA_ANZAHL = sizeof(SCHEMA_TABELLE) / sizeof(SCHEMA_TABELLE[0]);

}  // namespace

SchemaResolverService::SchemaResolverService(std::unique_ptr<kavo::plugin2::iface::IPluginContext> context)
    : BaseResolverService(std::move(context), SCHEMA_TABELLE, SCHEMA_ANZAHL) {}

bool SchemaResolverService::getRootSchema(std::string& name) {
    return kavo::oxa2::guardHostCall("kavo::gewst::SchemaResolverService::getRootSchema", false, [&] {
        // With any other version, name stays as the caller passed it.
        if (kavo::oxa2::readSchemaVersionSetting(context_) != SCHEMA_VERSION_11) return false;
        name = "./tamrin11_zws_000002_extern.xsd";
        return true;
    });
}

bool SchemaResolverService::isSchemaCached(const std::string&) { return false; }

std::string SchemaResolverService::getSchemaVersion() { return "000002"; }

}  // namespace kavo::gewst
