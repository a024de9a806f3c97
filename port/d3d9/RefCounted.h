// Internal: the reference count every interface of the stand-in carries.
#pragma once

#include <atomic>

namespace d3d9soft {

template <class Interface>
class RefCounted : public Interface {
public:
    uint32_t AddRef() override { return ++m_refs; }
    uint32_t Release() override {
        uint32_t left = --m_refs;
        if (left == 0) delete this;
        return left;
    }

private:
    std::atomic<uint32_t> m_refs{1};
};

// Holds one reference and gives it back.
template <class Interface>
class Ref {
public:
    Ref() = default;
    explicit Ref(Interface* adopted) : m_p(adopted) {}
    Ref(const Ref& other) : m_p(other.m_p) { if (m_p) m_p->AddRef(); }
    Ref& operator=(Ref other) { std::swap(m_p, other.m_p); return *this; }
    ~Ref() { if (m_p) m_p->Release(); }
    Interface* get() const { return m_p; }
    Interface* operator->() const { return m_p; }

private:
    Interface* m_p = nullptr;
};

}  // namespace d3d9soft
