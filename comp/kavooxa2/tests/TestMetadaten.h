// A small metadata of a data kind for the tests of the reader and the writer.
// It answers exactly the queries these make of the rule set's metadata:
//   data kind: getWertParams("MetaFeld", {Kennzahl or path}) -> const IMetaFeld*
//              (null when unknown); getWert("ContainerListe") ->
//              std::vector<const IMetaContainer*> (the forms in order)
//   field:     "PfadName" (text), "FormatKennzeichen" (text), "TransientField" (bool),
//              "EingefuegtKennzeichen" (text; no value when empty)
//   container: "Name" (text)
// A key outside these raises std::runtime_error, as the real metadata does.
// A field may lack any of its three values, to show what the callers do then.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <boost/any.hpp>

#include "tamrinrules/base/MetaInterfaces.h"

namespace kavo::oxa2::test {

struct TestFeld {
    std::string nr;
    std::string pfad;  // empty: the field has no "PfadName"
    std::string formatKennzeichen = "C";
    bool mitFormat = true;
    int transient = 0;  // -1: no "TransientField"
    std::string eingefuegtKennzeichen = std::string();
};

class TestEntitaet {
public:
    const boost::any& wert(const std::string& key) const;
    void setze(const std::string& key, const boost::any& wert);

private:
    std::map<std::string, boost::any> werte_;
    std::set<std::string> schluessel_;
    friend class TestMetaFeld;
    friend class TestMetaContainer;
    friend class TestMetadaten;
};

class TestMetaFeld : public tamrinrules_37_0::IMetaFeld {
public:
    explicit TestMetaFeld(const TestFeld& feld);
    const std::set<std::string>& getSchluessel() const override { return entitaet_.schluessel_; }
    const std::string& getName() const override { return name_; }
    const boost::any& getWert(const std::string& key) const override { return entitaet_.wert(key); }
    const std::string& getKz(const std::vector<long>&, const std::string&) const override { return leer_; }
    boost::any getWertParams(const std::string& key, const std::vector<boost::any>&) const override {
        return entitaet_.wert(key);
    }
    const std::pair<std::string, std::string>& getSbKz(const std::vector<long>&, const std::string&) const override {
        return leeresPaar_;
    }
    std::string konvertiereInIntern(const std::string& wert, const tamrinrules_37_0::DarstellungsInformation&, bool,
                                    const tamrinrules_37_0::IDefdatenSteuernummer*) const override {
        return wert;
    }

private:
    TestEntitaet entitaet_;
    std::string name_;
    std::string leer_;
    std::pair<std::string, std::string> leeresPaar_;
};

class TestMetaContainer : public tamrinrules_37_0::IMetaContainer {
public:
    explicit TestMetaContainer(const std::string& name);
    const std::set<std::string>& getSchluessel() const override { return entitaet_.schluessel_; }
    const std::string& getName() const override { return name_; }
    const boost::any& getWert(const std::string& key) const override { return entitaet_.wert(key); }

private:
    TestEntitaet entitaet_;
    std::string name_;
};

class TestMetadaten : public tamrinrules_37_0::IMetaDatenartVZApp {
public:
    TestMetadaten(const std::vector<std::string>& formulare, const std::vector<TestFeld>& felder);

    // The forms of the GewSt 2018 declaration in table order and the fields
    // of tests/data/gewst_felder.tsv (nr, container, format mark, transient).
    static const TestMetadaten& gewSt2018();

    const std::set<std::string>& getSchluessel() const override { return entitaet_.schluessel_; }
    const std::string& getName() const override { return name_; }
    const boost::any& getWert(const std::string& key) const override { return entitaet_.wert(key); }
    boost::any getWertParams(const std::string& key, const std::vector<boost::any>& params) const override;

private:
    TestEntitaet entitaet_;
    std::string name_;
    std::vector<std::unique_ptr<TestMetaContainer>> container_;
    std::vector<std::unique_ptr<TestMetaFeld>> felder_;
    std::map<std::string, const TestMetaFeld*> nachNr_;
    std::map<std::string, const TestMetaFeld*> nachPfad_;
};

}  // namespace kavo::oxa2::test
