#pragma once
// The base of every object of the print framework and of the print classes a
// plug-in hands to it: a virtual destructor, a text dump for diagnostics and
// an intrusive reference count. BaseIntrusivePtr<T> holds one reference; the
// release of the last reference deletes the object. A new object starts with
// no reference, so the first pointer that takes it owns it.
//
// ObjectFactory creates the plug-in's print classes by name: a plug-in
// registers one ObjectAllocator<T> per class name (the factory keeps and
// deletes the allocators), the framework asks for an instance by the name a
// print template gives. One factory serves one print run. A new factory
// knows the framework's own conditions already (Variablenvergleich.h).
//
// The count is not synchronised: an object and its pointers belong to one
// print run on one thread.

#include <map>
#include <memory>
#include <string>
#include <utility>

namespace kavo::print2 {

class BaseObject {
public:
    BaseObject() = default;
    BaseObject(const BaseObject&) : references_(0) {}
    BaseObject& operator=(const BaseObject&) { return *this; }
    virtual ~BaseObject();

    // The class's own account of itself; the base gives the address.
    virtual std::string dump() const;

    void addReference() const { ++references_; }
    // Deletes the object when the last reference goes.
    void releaseReference() const;
    long getReferenceCount() const { return references_; }

private:
    mutable long references_ = 0;
};

template <typename T>
class BaseIntrusivePtr {
public:
    BaseIntrusivePtr() = default;
    BaseIntrusivePtr(T* object) : object_(object) {  // NOLINT: takes a reference like a raw pointer
        if (object_ != nullptr) object_->addReference();
    }
    BaseIntrusivePtr(const BaseIntrusivePtr& other) : BaseIntrusivePtr(other.object_) {}
    template <typename U>
    BaseIntrusivePtr(const BaseIntrusivePtr<U>& other) : BaseIntrusivePtr(other.get()) {}
    BaseIntrusivePtr(BaseIntrusivePtr&& other) noexcept : object_(other.object_) { other.object_ = nullptr; }
    ~BaseIntrusivePtr() { reset(); }

    BaseIntrusivePtr& operator=(BaseIntrusivePtr other) noexcept {
        std::swap(object_, other.object_);
        return *this;
    }

    void reset() {
        T* alt = object_;
        object_ = nullptr;
        if (alt != nullptr) alt->releaseReference();
    }
    T* get() const { return object_; }
    T* operator->() const { return object_; }
    T& operator*() const { return *object_; }
    explicit operator bool() const { return object_ != nullptr; }

private:
    T* object_ = nullptr;
};

// Makes one kind of object for the factory.
class ObjectAllocatorBase {
public:
    virtual ~ObjectAllocatorBase() = default;
    virtual BaseObject* newInstance() const = 0;
};

template <typename T>
class ObjectAllocator : public ObjectAllocatorBase {
public:
    BaseObject* newInstance() const override { return new T(); }
};

class ObjectFactory {
public:
    ObjectFactory();
    ~ObjectFactory();
    ObjectFactory(const ObjectFactory&) = delete;
    ObjectFactory& operator=(const ObjectFactory&) = delete;

    // Takes the allocator; a second registration of a name replaces the first.
    void registerClass(const std::string& className, ObjectAllocatorBase* allocator);
    bool isRegistered(const std::string& className) const;
    // A new object of the class, or an empty pointer for a name nobody
    // registered.
    BaseIntrusivePtr<BaseObject> createObject(const std::string& className) const;

    // The object as a T; empty when the name is unknown or the object is of
    // another kind (the object is then released at once).
    template <typename T>
    BaseIntrusivePtr<T> create(const std::string& className) const {
        BaseIntrusivePtr<BaseObject> objekt = createObject(className);
        return BaseIntrusivePtr<T>(dynamic_cast<T*>(objekt.get()));
    }

private:
    std::map<std::string, std::unique_ptr<ObjectAllocatorBase>> allocators_;
};

}  // namespace kavo::print2
