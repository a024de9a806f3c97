// Storage for process-wide state that is built on first use and deliberately never destroyed:
// threads that outlive main (a host that exits without clean-up) may still use it while the
// exit handlers run, so its destructor must not run under them.
#pragma once

#include <new>

template <class T>
class CNeverDestroyed {
public:
    CNeverDestroyed() { new (m_storage) T(); }
    CNeverDestroyed(const CNeverDestroyed&) = delete;
    CNeverDestroyed& operator=(const CNeverDestroyed&) = delete;
    T& Get() { return *std::launder(reinterpret_cast<T*>(m_storage)); }

private:
    alignas(T) unsigned char m_storage[sizeof(T)];
};
