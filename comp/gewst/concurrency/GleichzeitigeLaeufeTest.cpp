// The plug-in under concurrent use, as a host with several worker threads
// uses it: the module is loaded and initialised once, then 16 threads start
// together on the first check (so that the validator, its metadata and the
// XML parser are built under contention) and each reads, processes, writes
// back and prints its own declaration through its own services. Each
// thread's result must be the one a single thread gives for the same
// declaration. Run under ThreadSanitizer in CI (KAVO_TSAN, label
// concurrency).

#include <dlfcn.h>

#include <atomic>
#include <condition_variable>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "kavoapi/HostErrorCodes.h"
#include "kavoapi/IPluginRegistry.h"
#include "kavoapi/PluginEntryPoints.h"
#include "standin/HostEnvironment.h"
#include "standin/PluginLoader.h"
#include "standin/ProcessingObjects.h"

namespace {

namespace iface = kavo::plugin2::iface;
using kavo::plugin2::standin::HostEnvironment;
using kavo::plugin2::standin::PluginLoader;
using kavo::plugin2::standin::ProcessingRequest;

constexpr int THREADS = 16;

std::string datei(const std::string& name) {
    std::ifstream in(std::string(KAVO_EXAMPLES_DIR) + "/" + name, std::ios::binary);
    EXPECT_TRUE(in.good()) << name;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string ersetzt(std::string text, const std::string& alt, const std::string& neu) {
    const std::string::size_type p = text.find(alt);
    EXPECT_NE(std::string::npos, p) << alt;
    if (p != std::string::npos) text.replace(p, alt.size(), neu);
    return text;
}

struct Fall {
    std::string name;
    std::string datentyp;
    bool nds;
    std::string text;
};

// Clean, faulty (a letter in an amount) and broken-off declarations in
// both forms, for both data types.
std::vector<Fall> faelle() {
    std::vector<Fall> liste;
    for (const char* datentyp : {"GewSt_2018", "GewStDueQPX_2018"}) {
        for (bool nds : {false, true}) {
            const std::string sauber = datei(nds ? "gewst2018_nds.xml" : "gewst2018_zws.xml");
            const std::string form = nds ? " NDS" : " ZWS";
            liste.push_back({std::string(datentyp) + form + " sauber", datentyp, nds, sauber});
            liste.push_back({std::string(datentyp) + form + " Formfehler", datentyp, nds,
                             ersetzt(sauber, "wert=\"185000\"", "wert=\"18500O\"")});
            liste.push_back(
                {std::string(datentyp) + form + " abgebrochen", datentyp, nds, sauber.substr(0, sauber.size() / 2)});
        }
    }
    return liste;
}

// The Telenummer is drawn anew for every run; the NDS text carries it in the
// Vorsatz and in its field.
std::string ohneTelenummer(std::string nds) {
    const std::string auf = "<TeleNummer>";
    const std::string::size_type p = nds.find(auf);
    if (p == std::string::npos) return nds;
    const std::string::size_type ende = nds.find("</TeleNummer>", p);
    if (ende == std::string::npos) return nds;
    const std::string wert = nds.substr(p + auf.size(), ende - p - auf.size());
    for (const std::string& alt : {auf + wert + "<", "wert=\"" + wert + "\""}) {
        const std::string neu = alt[0] == '<' ? auf + "*<" : "wert=\"*\"";
        for (std::string::size_type q = nds.find(alt); q != std::string::npos; q = nds.find(alt, q + neu.size())) {
            nds.replace(q, alt.size(), neu);
        }
    }
    return nds;
}

// What a thread saw of one declaration.
struct Lauf {
    std::string datenart;
    int lesen = -1;
    int verarbeiten = -1;
    std::string ergebnis;
    std::string freitext;
    int ndsSchreiben = -1;
    std::string nds;
    int drucken = -1;
};

void erwarteGleich(const Lauf& erwartet, const Lauf& lauf) {
    EXPECT_EQ(erwartet.datenart, lauf.datenart);
    EXPECT_EQ(erwartet.lesen, lauf.lesen);
    EXPECT_EQ(erwartet.verarbeiten, lauf.verarbeiten);
    EXPECT_EQ(erwartet.ergebnis, lauf.ergebnis);
    EXPECT_EQ(erwartet.freitext, lauf.freitext);
    EXPECT_EQ(erwartet.ndsSchreiben, lauf.ndsSchreiben);
    EXPECT_EQ(erwartet.nds, lauf.nds);
    EXPECT_EQ(erwartet.drucken, lauf.drucken);
}

class GleichzeitigeLaeufe : public ::testing::Test {
protected:
    GleichzeitigeLaeufe() : loader(host) {
        host.logger().logToNowhere();
        host.settings().set("schema.version", "11");
        host.install();
    }

    void SetUp() override {
        ASSERT_TRUE(loader.open(KAVO_PLUGIN_MODULE)) << loader.lastError();
        ASSERT_TRUE(loader.initialize()) << loader.lastError();
        // The loader serves one thread at a time; the threads call the
        // getter exports the plug-in registered themselves, as a host does.
        handle = dlopen(KAVO_PLUGIN_MODULE, RTLD_NOW | RTLD_NOLOAD);
        ASSERT_NE(nullptr, handle);
    }

    void TearDown() override {
        if (handle != nullptr) dlclose(handle);
        loader.close();
    }

    template <class Getter>
    Getter getter(int serviceType, const std::string& datentyp) {
        const auto* registrierung = loader.registry().find(serviceType, datentyp);
        if (registrierung == nullptr) return nullptr;
        return reinterpret_cast<Getter>(dlsym(handle, registrierung->getterName.c_str()));
    }

    // One declaration through services of its own.
    Lauf laufe(const Fall& fall, iface::ProcessingInfoServiceGetter info,
               iface::DataProcessingServiceGetter verarbeitung) {
        std::unique_ptr<iface::ITamrinDataProcessingService> service(verarbeitung(host.createContext()));
        if (service == nullptr) return Lauf();
        return laufe(fall, info, *service);
    }

    // One declaration through the given data-processing service.
    Lauf laufe(const Fall& fall, iface::ProcessingInfoServiceGetter info,
               iface::ITamrinDataProcessingService& service) {
        Lauf lauf;
        std::unique_ptr<iface::IProcessingInfoService> infoService(info(host.createContext()));
        if (infoService == nullptr) return lauf;
        infoService->getProperty("datenArt", lauf.datenart);

        ProcessingRequest request(fall.text);
        request.options().datenart = lauf.datenart;
        iface::IHostServices* dienste = &host.hostServices();
        lauf.lesen = fall.nds ? service.readNds(&request, dienste) : service.readZws(&request, dienste);
        if (lauf.lesen == iface::RC_OK) {
            lauf.verarbeiten = service.process(&request, dienste, &host.messageTexts(), lauf.ergebnis, lauf.freitext);
            lauf.ndsSchreiben = service.writeNds(&request, dienste, &host.messageTexts());
            lauf.nds = ohneTelenummer(request.getNdsText());
            lauf.drucken = service.print(&request, dienste, nullptr);
        }
        request.clearNutzdaten();
        return lauf;
    }

    HostEnvironment host;
    PluginLoader loader;
    void* handle = nullptr;
};

TEST_F(GleichzeitigeLaeufe, SechzehnThreadsGebenJeDasErgebnisEinesEinzelnenLaufs) {
    const std::vector<Fall> alle = faelle();
    struct Getter {
        iface::ProcessingInfoServiceGetter info;
        iface::DataProcessingServiceGetter verarbeitung;
    };
    std::vector<Getter> getterJeFall;
    for (const Fall& fall : alle) {
        getterJeFall.push_back(
            {getter<iface::ProcessingInfoServiceGetter>(iface::SERVICE_PROCESSING_INFO, fall.datentyp),
             getter<iface::DataProcessingServiceGetter>(iface::SERVICE_DATA_PROCESSING, fall.datentyp)});
        ASSERT_NE(nullptr, getterJeFall.back().info) << fall.name;
        ASSERT_NE(nullptr, getterJeFall.back().verarbeitung) << fall.name;
    }

    std::vector<Lauf> gleichzeitig(THREADS);
    std::mutex mutex;
    std::condition_variable start;
    bool los = false;
    int bereit = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; ++t) {
        threads.emplace_back([&, t] {
            const std::size_t f = static_cast<std::size_t>(t) % alle.size();
            {
                std::unique_lock<std::mutex> lock(mutex);
                ++bereit;
                start.wait(lock, [&] { return los; });
            }
            gleichzeitig[static_cast<std::size_t>(t)] =
                laufe(alle[f], getterJeFall[f].info, getterJeFall[f].verarbeitung);
        });
    }
    for (;;) {
        std::lock_guard<std::mutex> lock(mutex);
        if (bereit == THREADS) {
            los = true;
            break;
        }
    }
    start.notify_all();
    for (std::thread& thread : threads) thread.join();

    // Now the plug-in is warm: one thread, one declaration after the other.
    for (int t = 0; t < THREADS; ++t) {
        const std::size_t f = static_cast<std::size_t>(t) % alle.size();
        SCOPED_TRACE("thread " + std::to_string(t) + ": " + alle[f].name);
        const Lauf einzeln = laufe(alle[f], getterJeFall[f].info, getterJeFall[f].verarbeitung);
        erwarteGleich(einzeln, gleichzeitig[static_cast<std::size_t>(t)]);
        EXPECT_FALSE(einzeln.datenart.empty());
    }
    // The faulty declarations must really differ from the clean ones, or the
    // comparison shows nothing.
    EXPECT_EQ(iface::RC_OK, gleichzeitig[0].verarbeiten) << gleichzeitig[0].ergebnis;
    EXPECT_EQ(iface::RC_FEHLER_GEFUNDEN, gleichzeitig[1].verarbeiten) << gleichzeitig[1].ergebnis;
    EXPECT_NE(iface::RC_OK, gleichzeitig[2].lesen);
}

// A host may also call one service from several threads at once: each call
// keeps to its own request, and what the service keeps between calls is
// lent to one call at a time.
TEST_F(GleichzeitigeLaeufe, EinDienstFuerAchtThreadsGibtJedemSeinErgebnis) {
    const std::vector<Fall> alle = faelle();
    const std::string datentyp = "GewSt_2018";
    const auto info = getter<iface::ProcessingInfoServiceGetter>(iface::SERVICE_PROCESSING_INFO, datentyp);
    const auto verarbeitung = getter<iface::DataProcessingServiceGetter>(iface::SERVICE_DATA_PROCESSING, datentyp);
    ASSERT_NE(nullptr, info);
    ASSERT_NE(nullptr, verarbeitung);
    std::unique_ptr<iface::ITamrinDataProcessingService> service(verarbeitung(host.createContext()));
    ASSERT_NE(nullptr, service);
    std::vector<Fall> faelleDesTyps;
    for (const Fall& fall : alle) {
        if (fall.datentyp == datentyp) faelleDesTyps.push_back(fall);
    }
    std::vector<Lauf> einzeln;
    for (const Fall& fall : faelleDesTyps) einzeln.push_back(laufe(fall, info, *service));

    constexpr int ACHT = 8;
    constexpr int RUNDEN = 3;
    std::vector<std::vector<Lauf>> gleichzeitig(ACHT);
    std::atomic<int> bereit{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < ACHT; ++t) {
        threads.emplace_back([&, t] {
            ++bereit;
            while (bereit.load() < ACHT) std::this_thread::yield();
            for (int r = 0; r < RUNDEN; ++r) {
                const Fall& fall = faelleDesTyps[static_cast<std::size_t>(t + r) % faelleDesTyps.size()];
                gleichzeitig[static_cast<std::size_t>(t)].push_back(laufe(fall, info, *service));
            }
        });
    }
    for (std::thread& thread : threads) thread.join();

    for (int t = 0; t < ACHT; ++t) {
        for (int r = 0; r < RUNDEN; ++r) {
            const std::size_t f = static_cast<std::size_t>(t + r) % faelleDesTyps.size();
            SCOPED_TRACE("thread " + std::to_string(t) + ", round " + std::to_string(r) + ": " + faelleDesTyps[f].name);
            erwarteGleich(einzeln[f], gleichzeitig[static_cast<std::size_t>(t)][static_cast<std::size_t>(r)]);
        }
    }
}

}  // namespace
