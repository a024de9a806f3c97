/*
 * Builds reference-counted byte buffers: Create makes the object, fills it by copying or adopting
 * memory, and hands it out inside a CByteBufferRef, which adds and drops references and deletes
 * the buffer when the count reaches zero.
 */
#include "ByteBuffer.h"

#include <cstring>
#include <new>
#include <utility>

CByteBufferRef CByteBuffer::Create(int32_t length, void* data, bool copy) {
    if (length <= 0) return {};
    // Owned by nobody until the reference below takes it.
    CByteBufferRef buffer(new (std::nothrow) CByteBuffer());
    if (!buffer) return {};
    const bool filled = copy ? buffer->Copy(length, data) : buffer->Adopt(length, data);
    return filled ? buffer : CByteBufferRef();
}

CByteBufferRef CByteBuffer::CreateCopy(int32_t length, const void* data) {
    return Create(length, const_cast<void*>(data), true);
}

bool CByteBuffer::Copy(int32_t length, const void* data) {
    m_data.reset();
    m_length = static_cast<uint32_t>(length);
    // Without data the length is recorded but no storage is made.
    if (!data) return true;
    // One byte more so that a text can be used as it is.
    m_data.reset(static_cast<unsigned char*>(std::malloc(static_cast<size_t>(length) + 1)));
    if (!m_data) {
        m_length = 0;
        return false;
    }
    memcpy(m_data.get(), data, static_cast<size_t>(length));
    m_data.get()[length] = 0;
    return true;
}

bool CByteBuffer::Adopt(int32_t length, void* data) {
    m_data.reset();
    m_length = static_cast<uint32_t>(length);
    // Adopted memory is later freed with std::free by the deleter; without data, zeroed memory of
    // the given length is allocated instead.
    m_data.reset(static_cast<unsigned char*>(data ? data : std::calloc(static_cast<size_t>(length), 1)));
    if (!m_data) {
        m_length = 0;
        return false;
    }
    return true;
}

CByteBufferRef::CByteBufferRef(CByteBuffer* buffer) : m_buffer(buffer) {
    if (m_buffer) m_buffer->Counter().AddRef();
}

CByteBufferRef::CByteBufferRef(const CByteBufferRef& other) : CByteBufferRef(other.m_buffer) {}

CByteBufferRef::CByteBufferRef(CByteBufferRef&& other) noexcept : m_buffer(std::exchange(other.m_buffer, nullptr)) {}

// Taking the argument by value makes self-assignment harmless: the previously held buffer is
// released when `other` goes out of scope.
CByteBufferRef& CByteBufferRef::operator=(CByteBufferRef other) noexcept {
    std::swap(m_buffer, other.m_buffer);
    return *this;
}

CByteBufferRef::~CByteBufferRef() {
    if (m_buffer && m_buffer->Counter().Release()) delete m_buffer;
}
