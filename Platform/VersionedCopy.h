// The copy rule of the SDK's versioned records. Every record starts with its byte size dwSize,
// set by whoever provides the record; a field is copied only when both records' sizes reach
// the field's end, so hosts built against an older, shorter record keep working and no byte
// beyond what a record claims is ever read or written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

// Zero-fills the destination array, then copies the source text up to its NUL and at most
// destinationLength - 1 bytes, never reading past sourceLength bytes.
inline void CopyRecordText(char* destination, size_t destinationLength, const char* source,
                           size_t sourceLength) {
    if (destinationLength == 0) return;
    std::memset(destination, 0, destinationLength);
    const size_t limit = destinationLength - 1 < sourceLength ? destinationLength - 1 : sourceLength;
    const void* nul = std::memchr(source, '\0', limit);
    const size_t count = nul ? static_cast<size_t>(static_cast<const char*>(nul) - source) : limit;
    std::memcpy(destination, source, count);
}

// Visits the fields of one record type in their declared order. Each call copies one field
// when both records cover it. Nested versioned records move the bounds of every later field by
// the difference between their own dwSize on that side and their full size.
template <class T>
class CVersionedCopy {
public:
    CVersionedCopy(const T* source, T* destination)
        : m_source(source), m_destination(destination),
          m_sourceSize(source ? source->dwSize : 0), m_destinationSize(destination ? destination->dwSize : 0) {}

    // False when a record is missing or either dwSize is 0: such a copy touches nothing.
    bool Active() const { return m_source && m_destination && m_sourceSize != 0 && m_destinationSize != 0; }

    // A number, enumeration, flag, pointer, fixed array of numbers or opaque block.
    template <class F>
    bool Value(F T::*member) {
        const size_t offset = Offset(member);
        if (!Covers(offset + sizeof(F))) return false;
        // The length is named apart: for a pointer field the compiler would take sizeof(F) in
        // the call for a mistaken length.
        const size_t length = sizeof(F);
        std::memcpy(reinterpret_cast<char*>(m_destination) + offset,
                    reinterpret_cast<const char*>(m_source) + offset, length);
        return true;
    }

    // A fixed char array holding NUL-terminated text.
    template <size_t N>
    bool Text(char (T::*member)[N]) {
        if (!Covers(Offset(member) + N)) return false;
        CopyRecordText(m_destination->*member, N, m_source->*member, N);
        return true;
    }

    // A fixed table of NUL-terminated texts, copied name by name when both records cover the
    // whole table.
    template <size_t R, size_t N>
    bool TextTable(char (T::*member)[R][N]) {
        if (!Covers(Offset(member) + R * N)) return false;
        for (size_t i = 0; i < R; ++i) CopyRecordText((m_destination->*member)[i], N, (m_source->*member)[i], N);
        return true;
    }

    // A nested versioned record, copied with its own copier when both outer records cover it as
    // its own dwSize says (its full size when that dwSize is 0).
    template <class N>
    bool Nested(N T::*member, void (*copier)(const N*, N*)) {
        if (!Active()) return false;
        const size_t offset = Offset(member);
        const int64_t sourceNested = NestedSize(m_sourceSize, m_sourceShift, offset,
                                                reinterpret_cast<const char*>(m_source));
        const int64_t destinationNested = NestedSize(m_destinationSize, m_destinationShift, offset,
                                                     reinterpret_cast<const char*>(m_destination));
        bool copied = false;
        if (sourceNested >= 0 && destinationNested >= 0 &&
            Reaches(m_sourceSize, m_sourceShift + static_cast<int64_t>(offset) + sourceNested) &&
            Reaches(m_destinationSize, m_destinationShift + static_cast<int64_t>(offset) + destinationNested)) {
            copier(&(m_source->*member), &(m_destination->*member));
            copied = true;
        }
        Shift(m_sourceShift, sourceNested, sizeof(N));
        Shift(m_destinationShift, destinationNested, sizeof(N));
        return copied;
    }

    // True when both records reach `end` bytes (an end offset in the full record).
    bool Covers(size_t end) const {
        return Active() && Reaches(m_sourceSize, m_sourceShift + static_cast<int64_t>(end)) &&
               Reaches(m_destinationSize, m_destinationShift + static_cast<int64_t>(end));
    }

    template <class F>
    size_t Offset(F T::*member) const {
        // Only addresses are formed here; no byte of either record is read.
        const T* base = m_destination ? m_destination : m_source;
        return base ? static_cast<size_t>(reinterpret_cast<const char*>(&(base->*member)) -
                                          reinterpret_cast<const char*>(base))
                    : 0;
    }

private:
    static constexpr int64_t kBeyond = INT64_MAX / 4;

    static bool Reaches(uint32_t size, int64_t bound) { return bound <= static_cast<int64_t>(size); }

    // The nested record's dwSize on one side, its full size when 0, or -1 when the outer record
    // does not even reach the nested dwSize word (then nothing later is covered either).
    static int64_t NestedSize(uint32_t outerSize, int64_t shift, size_t offset, const char* record) {
        if (!Reaches(outerSize, shift + static_cast<int64_t>(offset + sizeof(uint32_t)))) return -1;
        uint32_t nested = 0;
        std::memcpy(&nested, record + offset, sizeof(nested));
        return nested;
    }

    static void Shift(int64_t& shift, int64_t nestedSize, size_t fullSize) {
        if (nestedSize < 0) {
            shift = kBeyond;
        } else if (shift != kBeyond) {
            shift += (nestedSize == 0 ? static_cast<int64_t>(fullSize) : nestedSize) - static_cast<int64_t>(fullSize);
        }
    }

    const T* m_source;
    T* m_destination;
    uint32_t m_sourceSize;
    uint32_t m_destinationSize;
    int64_t m_sourceShift = 0;
    int64_t m_destinationShift = 0;
};

// Element `index` of a list in a host buffer: the stride is the dwSize of the buffer's first
// element, so the host sets the same dwSize in every element.
template <class E>
E* HostListElement(void* buffer, uint32_t index) {
    uint32_t stride = 0;
    std::memcpy(&stride, buffer, sizeof(stride));
    return reinterpret_cast<E*>(static_cast<char*>(buffer) + static_cast<size_t>(stride) * index);
}
template <class E>
const E* HostListElement(const void* buffer, uint32_t index) {
    return HostListElement<E>(const_cast<void*>(buffer), index);
}

// Copies `count` elements between two host lists, each side with its own stride, each element
// by the element's copier (which checks that element's own dwSize).
template <class E>
void CopyHostList(const void* source, void* destination, uint32_t count, void (*copier)(const E*, E*)) {
    if (!source || !destination) return;
    for (uint32_t i = 0; i < count; ++i)
        copier(HostListElement<E>(source, i), HostListElement<E>(destination, i));
}
