/*
 * Counts references, creates objects by class name and carries error positions for the print
 * framework. An object deletes itself when its last reference goes, and the factory turns a
 * registered name into a new object held by a counting pointer. Exceptions and the map of named
 * texts are implemented here too.
 */
#include "print2/BaseObject.h"

#include <sstream>

#include "print2/PrintException.h"
#include "print2/SimplyTypedMap.h"
#include "print2/Variablenvergleich.h"

namespace kavo::print2 {

BaseObject::~BaseObject() = default;

std::string BaseObject::dump() const {
    std::ostringstream text;
    text << "BaseObject@" << static_cast<const void*>(this) << " refs=" << references_;
    return text.str();
}

// Deletes from inside a const method, so nothing may touch the object after a release that could
// be the last.
void BaseObject::releaseReference() const {
    if (--references_ <= 0) {
        delete this;
    }
}

// The framework's own conditions are there before the plug-in registers its
// classes; a plug-in class of the same name replaces them.
ObjectFactory::ObjectFactory() {
    using formatting::finder::Variablenvergleich;
    registerClass(Variablenvergleich::getClassName(), new ObjectAllocator<Variablenvergleich>());
}
ObjectFactory::~ObjectFactory() = default;

// Takes over the allocator. Registering a name again drops the former one. A null allocator stays
// in the table, so isRegistered says true while createObject gives an empty pointer.
void ObjectFactory::registerClass(const std::string& className, ObjectAllocatorBase* allocator) {
    allocators_[className].reset(allocator);
}

bool ObjectFactory::isRegistered(const std::string& className) const { return allocators_.count(className) != 0; }

BaseIntrusivePtr<BaseObject> ObjectFactory::createObject(const std::string& className) const {
    const auto it = allocators_.find(className);
    if (it == allocators_.end() || !it->second) {
        return BaseIntrusivePtr<BaseObject>();
    }
    return BaseIntrusivePtr<BaseObject>(it->second->newInstance());
}

PrintException::PrintException(const std::string& message, const std::string& sourcePath, int line)
    : message_(message), sourcePath_(sourcePath), line_(line) {
    std::ostringstream text;
    text << message_ << " (" << sourcePath_ << ":" << line_ << ")";
    // Built once here, because what() is noexcept and hands out a pointer into this member, valid
    // as long as the exception lives.
    what_ = text.str();
}

PrintException::~PrintException() = default;

const char* PrintException::what() const noexcept { return what_.c_str(); }

IllegalStateException::~IllegalStateException() = default;

bool SimplyTypedMap::getStringVariable(const std::string& name, std::string& value) const {
    const auto it = values_.find(name);
    if (it == values_.end()) return false;
    value = it->second;
    return true;
}

void SimplyTypedMap::setStringVariable(const std::string& name, const std::string& value) { values_[name] = value; }

}  // namespace kavo::print2
