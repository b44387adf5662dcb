// A print state over one declaration, for the tests of the print classes:
// the stand-in host (its logger records), a declaration of the real rule set
// with the Vorsatz of the sample, its print data, the data-set service in a
// format state, and the fixation and export maps.
//
// Fields are set with setze(Kennzahl, value[, row]) before the print data are
// made (baue()), since the data-set service builds its fields from them;
// drucke() then prints one of them through an iterator attendant. The tests
// of the frame's print classes and of the declaration's own ones use it.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kavo_20_2018/TRValidator_kavo_20_2018.h"
#include "kavooxa2/OXAErklDaten.h"
#include "kavooxa2/print/PrintDaten.h"
#include "kavooxa2/testhilfen/HostUmgebung.h"
#include "print2/DataField.h"
#include "print2/DataSetService.h"
#include "print2/FormatState.h"
#include "print2/IteratorAttendant.h"
#include "print2/SimplyTypedMap.h"
#include "standin/ProcessingObjects.h"

namespace kavo::oxa2::test {

class DruckUmgebung : public HostUmgebung {
protected:
    void SetUp() override {
        HostUmgebung::SetUp();
        neueErklaerung();
    }

    // A fresh declaration with the sample's Vorsatz, fresh options and an
    // empty export map.
    void neueErklaerung() {
        erkl = OXAErklDaten();
        options = plugin2::standin::ProcessingOptions();
        exportMap = print2::SimplyTypedMap();
        erkl.setStNr("9181081508155");
        erkl.setOrdNrArt("S");
        erkl.setZeitraum("2018");
        erkl.setUnterfallart("20");
        erkl.setEmpfaengerId("F");
        erkl.setEmpfaenger("9181");
        options.datenart = "GewSt";
    }

    void TearDown() override {
        state.reset();
        service.reset();
        printDaten.reset();
        HostUmgebung::TearDown();
    }

    // The rule set's validator, whose metadata the print classes read; one
    // for the process, as the plug-in holds one.
    static kavo_20_2018::TRValidator_kavo_20_2018* regelwerk() {
        static kavo_20_2018::TRValidator_kavo_20_2018 validator;
        return &validator;
    }

    std::string pfad(const std::string& kennzahl) { return getPfadName(kennzahl, *regelwerk()->getMetaDatenart()); }

    void setze(const std::string& kennzahl, const std::string& wert, long zeile = 1) {
        erkl.setWert(OXAIdentifier(pfad(kennzahl), std::vector<long>{1, zeile}), wert);
    }

    // Print data, service and state over the declaration as it is now.
    void baue() {
        printDaten = std::make_unique<PrintDaten>(&erkl, 0, 1, regelwerk(), &options, "out.pdf", &host.hostServices());
        service = new print2::DataSetServiceKAVODataImpl(printDaten.get());
        state = new print2::FormatState();
        state->registerService(print2::DataSetServiceKAVODataImpl::getDataSetServiceName(), service.get());
    }

    print2::BaseIntrusivePtr<print2::DataField> feld(const std::string& kennzahl) {
        print2::BaseIntrusivePtr<print2::DataField> gefunden;
        service->findDataField(kennzahl, gefunden);
        return gefunden;
    }

    // Prints the field in a context of its own, as the engine does; the
    // variables of that context come back.
    std::map<std::string, std::string> drucke(print2::IteratorAttendant& attendant, const std::string& kennzahl,
                                              const std::vector<std::string>& namen) {
        print2::BaseIntrusivePtr<print2::DataField> f = feld(kennzahl);
        EXPECT_TRUE(f) << kennzahl;
        state->openContext();
        service->setCurrentDataField(f.get());
        attendant.beginDataField(state.get(), nullptr, f.get());
        std::map<std::string, std::string> werte;
        for (const std::string& name : namen) {
            std::string text;
            if (lokal()->hasOwnVariable(name) && lokal()->getStringVariable(name, text)) werte[name] = text;
        }
        attendant.endDataField(state.get(), nullptr, f.get());
        state->closeContext();
        return werte;
    }

    print2::BaseIntrusivePtr<print2::FormatStateVariables> global() {
        print2::BaseIntrusivePtr<print2::FormatStateVariables> variablen;
        state->getVariables(1, variablen);
        return variablen;
    }

    print2::BaseIntrusivePtr<print2::FormatStateVariables> lokal() {
        print2::BaseIntrusivePtr<print2::FormatStateVariables> variablen;
        state->getVariables(2, variablen);
        return variablen;
    }

    // The text of a variable of a store or a map; "<fehlt>" when it is absent.
    template <typename Speicher>
    static std::string wert(const Speicher& speicher, const std::string& name) {
        std::string text;
        return speicher.getStringVariable(name, text) ? text : "<fehlt>";
    }
    std::string exp(const std::string& name) const { return wert(exportMap, name); }
    std::string glob(const std::string& name) { return wert(*global(), name); }

    OXAErklDaten erkl;
    plugin2::standin::ProcessingOptions options;
    std::unique_ptr<PrintDaten> printDaten;
    print2::BaseIntrusivePtr<print2::DataSetServiceKAVODataImpl> service;
    print2::BaseIntrusivePtr<print2::FormatState> state;
    print2::SimplyTypedMap fixation;
    print2::SimplyTypedMap exportMap;
};

}  // namespace kavo::oxa2::test
