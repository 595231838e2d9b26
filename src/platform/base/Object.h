#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <string>

#include "platform/base/LifeAllocator.h"
#include "platform/base/ObjectMemory.h"

namespace Platform {

// Shared by an object and every reference to it; tells a reference whether the object still lives.
struct ObjectLife {
    bool alive = true;
};

// Base of everything the engine can destroy: scene objects and their components. References that
// may outlive the object hold a Ref and test it before use.
class Object {
public:
    Object() {
        std::shared_ptr<ObjectLife> life = std::allocate_shared<ObjectLife>(LifeAllocator<ObjectLife>());
        m_Life = life.get();
        m_LifeView = std::move(life);
    }
    virtual ~Object() { m_Life->alive = false; }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Objects are made and go in play; their memory is recycled by size (ObjectMemory).
    static void* operator new(std::size_t size) { return ObjectMemory::Take(size); }
    static void operator delete(void* memory, std::size_t size) noexcept { ObjectMemory::Give(memory, size); }
    // A class aligned more strictly than the blocks (16 bytes) takes the heap's aligned memory.
    static void* operator new(std::size_t size, std::align_val_t align) {
        return ::operator new(size, align);
    }
    // (The unsized global form: clang declares the sized ones only with -fsized-deallocation.)
    static void operator delete(void* memory, std::size_t, std::align_val_t align) noexcept {
        ::operator delete(memory, align);
    }

    bool IsAlive() const { return m_Life->alive; }
    const std::shared_ptr<const ObjectLife>& Life() const { return m_LifeView; }

protected:
    // Marks the object dead at once; the memory goes at the engine's end-of-frame point.
    void MarkDead() { m_Life->alive = false; }

private:
    // The life m_LifeView shares, which only the object itself marks.
    ObjectLife* m_Life = nullptr;
    std::shared_ptr<const ObjectLife> m_LifeView;
};

// A non-owning link to an engine object that knows when the object has been destroyed.
template <typename T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : m_Object(object), m_Life(object ? object->Life() : nullptr) {}
    template <typename U> Ref(const Ref<U>& other) : m_Object(other.Raw()), m_Life(other.LifeToken()) {}

    // The object, or null once it is gone.
    T* Get() const { return m_Life && m_Life->alive ? m_Object : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& other) const { return m_Object == other.m_Object; }
    bool operator==(const T* other) const { return Get() == other; }

    T* Raw() const { return m_Object; }
    const std::shared_ptr<const ObjectLife>& LifeToken() const { return m_Life; }
    void Reset() {
        m_Object = nullptr;
        m_Life.reset();
    }

private:
    T* m_Object = nullptr;
    std::shared_ptr<const ObjectLife> m_Life;
};

} // namespace Platform
