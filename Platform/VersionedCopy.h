// The copy rule of the SDK's versioned records. Every record starts with its byte size dwSize,
// set by whoever provides the record; a field is copied only when both records' sizes reach
// the field's end, so hosts built against an older, shorter record keep working and no byte
// beyond what a record claims is ever read or written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "Utf8Cut.h"

// Zero-fills the destination array, then copies the source text up to its NUL and at most
// destinationLength - 1 bytes, never reading past sourceLength bytes and never ending inside a
// UTF-8 character.
inline void CopyRecordText(char* destination, size_t destinationLength, const char* source,
                           size_t sourceLength) {
    if (destinationLength == 0) return;
    std::memset(destination, 0, destinationLength);
    const void* nul = std::memchr(source, '\0', sourceLength);
    const size_t textLength = nul ? static_cast<size_t>(static_cast<const char*>(nul) - source) : sourceLength;
    std::memcpy(destination, source, Utf8CutLength(source, textLength, destinationLength - 1));
}

// A text of the SDK's own (an answer's) into a fixed char array, cut like CopyRecordText.
template <size_t N>
void CopyTextField(char (&destination)[N], const std::string& text) {
    CopyRecordText(destination, N, text.c_str(), text.size());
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

// Copies one versioned item between two item slots of `sourceStride` and `destinationStride`
// bytes. The copy runs on local items whose dwSize is cut to the slot, so an item that claims
// more than its slot never makes the copier touch a byte outside it; each side keeps its own
// dwSize.
template <class E>
void CopyItemInSlots(const void* source, uint32_t sourceStride, void* destination, uint32_t destinationStride,
                     void (*copier)(const E*, E*)) {
    const size_t fromBytes = sourceStride < sizeof(E) ? sourceStride : sizeof(E);
    const size_t toBytes = destinationStride < sizeof(E) ? destinationStride : sizeof(E);
    E localFrom{};
    E localTo{};
    std::memcpy(&localFrom, source, fromBytes);
    std::memcpy(&localTo, destination, toBytes);
    if (localFrom.dwSize > fromBytes) localFrom.dwSize = static_cast<uint32_t>(fromBytes);
    const uint32_t ownSize = localTo.dwSize;
    if (localTo.dwSize > toBytes) localTo.dwSize = static_cast<uint32_t>(toBytes);
    copier(&localFrom, &localTo);
    localTo.dwSize = ownSize;
    std::memcpy(destination, &localTo, toBytes);
}

// A list of `capacity` versioned items inside a record, from `itemsOffset` on, each record with
// its own stride: the dwSize of its first item. Nothing is copied unless both records' dwSize
// hold all `capacity` items at their stride; each item goes by CopyItemInSlots.
template <class E>
bool CopyRecordItems(const void* source, uint32_t sourceSize, void* destination, uint32_t destinationSize,
                     size_t itemsOffset, uint32_t capacity, void (*copier)(const E*, E*)) {
    if (!source || !destination || capacity == 0) return false;
    const auto strideOf = [&](const void* record, uint32_t size) -> uint32_t {
        if (size < itemsOffset + sizeof(uint32_t)) return 0;
        uint32_t stride = 0;
        std::memcpy(&stride, static_cast<const char*>(record) + itemsOffset, sizeof stride);
        return stride != 0 && itemsOffset + uint64_t{capacity} * stride <= size ? stride : 0;
    };
    const uint32_t sourceStride = strideOf(source, sourceSize);
    const uint32_t destinationStride = strideOf(destination, destinationSize);
    if (sourceStride == 0 || destinationStride == 0) return false;
    for (uint32_t i = 0; i < capacity; ++i)
        CopyItemInSlots(static_cast<const char*>(source) + itemsOffset + size_t{sourceStride} * i, sourceStride,
                        static_cast<char*>(destination) + itemsOffset + size_t{destinationStride} * i,
                        destinationStride, copier);
    return true;
}
