// One process-wide instance of T, made on first use and destroyed when the library unloads.
#pragma once

namespace vidrak {

template <class T>
class Singleton {
public:
    virtual ~Singleton() = default;
    static T& Instance() {
        static T instance;
        return instance;
    }
};

}  // namespace vidrak
