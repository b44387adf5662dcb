/*
 * Implements the call-counting plan and the wrappers that consult it. Each wrapper method first
 * reports to the plan and only then forwards to the wrapped object, so a call that throws never
 * reaches that object and leaves output parameters untouched. Wrappers that share a plan share its
 * counter, which makes the n-th call a position in the whole sequence, not per object. Only the
 * two create methods use the plan's answer; the others pass false, for which the answer is always
 * false.
 */
#include "standin/FaultInjection.h"

namespace kavo::plugin2::standin {

// Disarms before the counter restarts; otherwise a target left over from an earlier arm() could be
// hit while merely counting.
void FaultPlan::count() {
    armed_.store(false);
    calls_.store(0);
    active_.store(true);
}

// Sets kind and target before armed_, since call() reads them only after seeing armed_ set.
// Numbering starts at 1, so a target of 0 is not hit.
void FaultPlan::arm(long n, FaultKind kind) {
    kind_.store(kind);
    target_.store(n);
    calls_.store(0);
    armed_.store(true);
    active_.store(true);
}

// Leaves the counter alone, so calls() can still be read afterwards; count() and arm() are what
// reset it.
void FaultPlan::disarm() {
    active_.store(false);
    armed_.store(false);
}

bool FaultPlan::call(bool answersObject) {
    // The atomic increment gives concurrent callers distinct numbers, so only one of them can
    // equal the target. After arm(3, kind), calls 1 and 2 pass, the third is the one to fail and
    // the fourth passes again.
    const long nummer = ++calls_;
    if (!armed_.load() || nummer != target_.load()) return false;
    if (kind_.load() == FaultKind::Throw) throw HostFault(nummer);
    // Kind Null has no effect when the n-th call answers no object; the fault is then used up and
    // does not move on to the next factory call.
    return answersObject;
}

// The method is const but still advances the counter, which works because plan_ is a reference to
// a non-const plan.
int FaultySettings::getInt(const std::string& key, int& value) const {
    plan_.call(false);
    return inner_.getInt(key, value);
}

int FaultySettings::getBool(const std::string& key, bool& value) const {
    plan_.call(false);
    return inner_.getBool(key, value);
}

int FaultySettings::getString(const std::string& key, std::string& value) const {
    plan_.call(false);
    return inner_.getString(key, value);
}

void FaultyLogger::log(int level, const std::string& text) {
    plan_.call(false);
    inner_.log(level, text);
}

bool FaultyMessageTexts::getText(std::string& text, int nummer) const {
    plan_.call(false);
    return inner_.getText(text, nummer);
}

iface::IHostFormatierung* FaultyHostServices::createFormatierung(int landNummer) const {
    // On a null answer the inner factory is not called, so no object is created that nobody would
    // delete. A real object is passed on unwrapped, and calls made on it are not counted here.
    return plan_.call(true) ? nullptr : inner_.createFormatierung(landNummer);
}

bool FaultyHostServices::isGueltigeFinanzamtsnummer(int finanzamtNummer) const {
    plan_.call(false);
    return inner_.isGueltigeFinanzamtsnummer(finanzamtNummer);
}

iface::IHostPruefziffernverfahren* FaultyHostServices::createPruefziffernverfahren(int landNummer, int finanzamtNummer,
                                                                                   int bezirkNummer) const {
    return plan_.call(true) ? nullptr : inner_.createPruefziffernverfahren(landNummer, finanzamtNummer, bezirkNummer);
}

int FaultyHostServices::getFinanzamtAdresse(const std::string& finanzamtNummer, std::string& name1, std::string& name2,
                                            std::string& strasse, std::string& plz, std::string& ort,
                                            int adressArt) const {
    plan_.call(false);
    return inner_.getFinanzamtAdresse(finanzamtNummer, name1, name2, strasse, plz, ort, adressArt);
}

std::string FaultyHostServices::getEmpfaengerFuerLand(int landNummer) const {
    plan_.call(false);
    return inner_.getEmpfaengerFuerLand(landNummer);
}

std::vector<std::pair<std::string, std::string>> FaultyHostServices::getNegativmuster(int landNummer) const {
    plan_.call(false);
    return inner_.getNegativmuster(landNummer);
}

bool FaultyHostServices::isLaenderkuerzelBekannt(const std::string& laenderkuerzel) const {
    plan_.call(false);
    return inner_.isLaenderkuerzelBekannt(laenderkuerzel);
}

int FaultyHostServices::getDrucksteuernummer(const std::string& steuernummer, std::string& druckform) const {
    plan_.call(false);
    return inner_.getDrucksteuernummer(steuernummer, druckform);
}

std::set<std::string> FaultyHostServices::getTelenummerAusschluesse() const {
    plan_.call(false);
    return inner_.getTelenummerAusschluesse();
}

// From here on the wrappers own their inner object and dereference it without a check, so they
// must be constructed with a non-null pointer.
void FaultyFilePath::setPath(const std::string& path) {
    plan_.call(false);
    inner_->setPath(path);
}

std::string FaultyFilePath::getPath() const {
    plan_.call(false);
    return inner_->getPath();
}

void FaultyFilePath::split(std::string& directory, std::string& basisname, std::string& erweiterung) const {
    plan_.call(false);
    inner_->split(directory, basisname, erweiterung);
}

void FaultyFilePath::setBasisname(const std::string& basisname) {
    plan_.call(false);
    inner_->setBasisname(basisname);
}

void FaultyFilePath::setErweiterung(const std::string& erweiterung) {
    plan_.call(false);
    inner_->setErweiterung(erweiterung);
}

void FaultyFileSystemObject::setPath(const std::string& path) {
    plan_.call(false);
    inner_->setPath(path);
}

std::string FaultyFileSystemObject::getPath() const {
    plan_.call(false);
    return inner_->getPath();
}

int FaultyFileSystemObject::getKind() const {
    plan_.call(false);
    return inner_->getKind();
}

bool FaultyFileSystemObject::access(int mode) const {
    plan_.call(false);
    return inner_->access(mode);
}

// An injected throw comes before the file system is touched: no file has been created, and in
// remove() nothing has been deleted.
bool FaultyFileSystemObject::create() {
    plan_.call(false);
    return inner_->create();
}

bool FaultyFileSystemObject::remove(bool recursive) {
    plan_.call(false);
    return inner_->remove(recursive);
}

bool FaultyFileSystemObject::readAll(std::string& content) const {
    plan_.call(false);
    return inner_->readAll(content);
}

void FaultyProgressReporter::reportProgress(int phase, int current, int total) {
    plan_.call(false);
    inner_->reportProgress(phase, current, total);
}

}  // namespace kavo::plugin2::standin
